/*
 * Shows the program's message boxes and file boxes with Qt widgets. Each box is built on the stack
 * and run modally, except an error shown without waiting. Every text goes through boxText() first.
 * The two file choosers share one helper that differs only in its accept mode and file mode.
 */
#include "screens/common/QtDialogs.h"

#include "screens/common/FileListTexts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace mv {

QString boxText(const QString& text)
{
    QString t = text;
    // Carriage-return pairs are replaced before single carriage returns; the other order would
    // turn "\r\n" into two line feeds. For example, "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

bool QtDialogs::ask(QWidget* parent, const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption, boxText(text), QMessageBox::NoButton, parent);
    QPushButton* no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    QPushButton* yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    // The "Hayır" button is both the default and the escape button, so Enter and Esc answer no.
    // Only a click on "Evet" returns true.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDialogs::notice(QWidget* parent, const QString& text, Icon icon)
{
    // Icon::Stop gets the critical icon; every other icon gets the information icon.
    QMessageBox box(icon == Icon::Stop ? QMessageBox::Critical : QMessageBox::Information, QStringLiteral("UYARI !"),
                    boxText(text), QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box.exec();
}

void QtDialogs::warning(QWidget* parent, const QString& text)
{
    // Qt's own OK button, in the program's language.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("UYARI"), boxText(text), QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::plain(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Morvanta"), boxText(text), QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::error(QWidget* parent, const QString& text, bool wait)
{
    if (wait) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Morvanta"), boxText(text), QMessageBox::Ok, parent);
        box.exec();
        return;
    }
    // Without waiting, the box lives on the heap, is not modal and is deleted when it closes, so
    // the caller goes on at once. The timer uses the box as its context, so if the user closes the
    // box first, the timer's close is never called.
    auto* box =
        new QMessageBox(QMessageBox::Critical, QStringLiteral("Morvanta"), boxText(text), QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    QTimer::singleShot(UnattendedErrorMs, box, &QWidget::close);
}

namespace {

// Qt's own file box, in the program's language and locale, with its size, type and date
// columns wide enough for their Turkish titles and values.
QString chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                   QFileDialog::AcceptMode mode)
{
    QFileDialog box(parent, caption, QString(), filter);
    // Qt's own widget dialog is used instead of the platform's, so the proxy model and the column
    // settings below can reach its tree view.
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setProxyModel(new FileListTexts(&box));
    box.setAcceptMode(mode);
    // Saving accepts a name that does not exist yet; opening accepts only an existing file.
    box.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    box.setViewMode(QFileDialog::Detail);
    const QFileInfo place(start);
    // A folder opens as it is. A file path opens its folder with the name preselected:
    // "/data/out.pdf" opens /data with out.pdf chosen. An empty start leaves the dialog's own
    // default.
    if (place.isDir()) {
        box.setDirectory(start);
    } else if (!start.isEmpty()) {
        box.setDirectory(place.absolutePath());
        box.selectFile(place.fileName());
    }
    // The tree view is looked up by object name. If it is not found, the columns keep their
    // default widths. Otherwise the name column stretches and the others fit their contents.
    if (auto* files = box.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    box.resize(qMax(box.width(), 860), qMax(box.height(), 480));
    // Cancelling, or accepting with nothing selected, returns an empty string.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    return box.selectedFiles().constFirst();
}

} // namespace

QString QtDialogs::saveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return chooseFile(parent, caption, start, filter, QFileDialog::AcceptSave);
}

QString QtDialogs::openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return chooseFile(parent, caption, start, filter, QFileDialog::AcceptOpen);
}

} // namespace mv
