/*
 * Shows the program's message boxes and the save-file dialog with fixed captions and button texts.
 * Each text passes through boxText first, and every box except a non-waiting error runs modally,
 * returning once it is closed.
 */
#include "screens/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace mv {

QString boxText(const QString& text)
{
    QString t = text;
    // CRLF is replaced before a lone CR, so "a\r\nb" gets one line break, not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

bool QtDialogs::ask(QWidget* parent, const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption, boxText(text), QMessageBox::NoButton, parent);
    QPushButton* no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    QPushButton* yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    // No is both the default and the escape button, so Enter or Esc answers no; only a click on
    // yes returns true.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDialogs::notice(QWidget* parent, const QString& text, Icon icon)
{
    QMessageBox box(icon == Icon::Stop ? QMessageBox::Critical : QMessageBox::Information, QStringLiteral("UYARI !"),
                    boxText(text), QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box.exec();
}

void QtDialogs::warning(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("UYARI"), boxText(text), QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

void QtDialogs::error(QWidget* parent, const QString& text, bool wait)
{
    if (wait) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Morvanta"), boxText(text), QMessageBox::Ok, parent);
        box.exec();
        return;
    }
    // A modeless box that deletes itself on close and closes itself after UnattendedErrorMs, so
    // the caller does not block.
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Morvanta"), boxText(text), QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    // The box is the timer's context, so a box the user closes earlier also cancels the pending
    // close.
    QTimer::singleShot(UnattendedErrorMs, box, &QWidget::close);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, startPath, filter);
}

} // namespace mv
