// Turkish from the first box on, on a machine whose locale is English: the start-up
// warning's button and Qt's file box with its sizes, types and dates.

#include "app/Program.h"
#include "screens/common/FileListTexts.h"
#include "screens/common/QtDialogs.h"
#include "screens/common/WindowSetup.h"
#include "tests/support/TestFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace mv;
using namespace mv::test;

namespace {

// Runs `step` on the box that opens next, then closes it.
void whenBoxOpens(std::function<void(QDialog*)> step)
{
    // A zero-delay singleShot runs from the event loop, which turns next inside the modal box's
    // own loop. Arming it before the call that opens the box is what lets the step reach that box.
    QTimer::singleShot(0, [step = std::move(step)] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With no modal box the step cannot run; the failure is recorded and nothing is closed.
        if (!box) {
            ADD_FAILURE() << "no box is open";
            return;
        }
        step(box);
        // The step may have closed the box itself. Otherwise reject ends it, so the blocking call
        // in the test returns.
        if (box->isVisible())
            box->reject();
    });
}

} // namespace

// Runs first: the program loads nothing of its language before runWindowed.
TEST(Language, TheFirstBoxOfTheWindowHasTurkishButtons)
{
    // The test only shows something if the machine starts in another language; the last
    // expectation checks that the program switched the locale to Turkish.
    ASSERT_NE(QLocale().language(), QLocale::Turkish);
    TestFolder folder(TestFolder::Empty);
    // The folder holds settings but no database, so runWindowed stops at the warning box and
    // returns 1.
    folder.writeSettings(QStringLiteral("[Genel]\n"));
    ProgramOptions options;
    options.folder = folder.path();
    // The current folder is saved here and restored after runWindowed, so later tests start where
    // this one did.
    const QString previous = QDir::currentPath();

    QString text;
    QStringList buttons;
    whenBoxOpens([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_TRUE(box);
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
    });
    EXPECT_EQ(runWindowed(options), 1);
    QDir::setCurrent(previous);

    EXPECT_EQ(text, QStringLiteral("Veritabani Dosyasi Bulunamadi.\nProgram Sonlandirilacaktir."));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("Tamam")});
    EXPECT_EQ(QLocale().name(), QStringLiteral("tr_TR"));
}

TEST(Language, TheFileBoxWritesSizesTypesAndDatesInTurkish)
{
    // This test sets up the program language itself through WindowSetup instead of relying on the
    // previous test.
    ASSERT_TRUE(WindowSetup::apply());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("arşiv")));
    QFile file(dir.filePath(QStringLiteral("fiyatlar.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 180 bytes stays below a kilobyte, so the size is shown in bytes as "180 bayt".
    file.write(QByteArray(180, 'x'));
    file.close();

    QStringList folderRow;
    QStringList fileRow;
    QString header;
    whenBoxOpens([&](QDialog* dialog) {
        auto* box = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(box);
        auto* files = box->findChild<QFileSystemModel*>();
        QAbstractProxyModel* shown = box->proxyModel();
        ASSERT_TRUE(files && shown);
        const QModelIndex root = files->index(dir.path());
        // The list reads the folder on a thread of its own.
        QTRY_COMPARE_WITH_TIMEOUT(files->rowCount(root), 2, 10000);
        // Rows can appear before their file details. Waiting for the date column to fill makes the
        // cells read below complete.
        QTRY_VERIFY_WITH_TIMEOUT(!files->index(0, FileListTexts::Modified, root).data().toString().isEmpty(), 10000);
        for (int row = 0; row < 2; ++row) {
            QStringList cells;
            // Cells are read through the proxy, mapped with mapFromSource, because the box shows
            // the proxy's texts.
            for (int column = FileListTexts::Name; column <= FileListTexts::Modified; ++column)
                cells << shown->mapFromSource(files->index(row, column, root)).data().toString();
            (cells.first() == QStringLiteral("arşiv") ? folderRow : fileRow) = cells;
        }
        header = shown->headerData(FileListTexts::Size, Qt::Horizontal).toString();
    });
    // openFile blocks in the box's loop until the step above has run and the box has been
    // rejected.
    QtDialogs().openFile(nullptr, QStringLiteral("Aç"), dir.path(), QStringLiteral("Tüm Dosyalar (*)"));

    ASSERT_EQ(fileRow.size(), 4);
    ASSERT_EQ(folderRow.size(), 4);
    EXPECT_EQ(header, QStringLiteral("Boyut"));
    EXPECT_EQ(fileRow[FileListTexts::Size], QStringLiteral("180 bayt"));
    EXPECT_EQ(folderRow[FileListTexts::Type], QStringLiteral("Klasör"));
    // Two-digit day and month and a four-digit year separated by points, then hours and minutes.
    const QRegularExpression turkishDate(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"));
    EXPECT_TRUE(turkishDate.match(fileRow[FileListTexts::Modified]).hasMatch()) << fileRow.join(u'|').toStdString();
    EXPECT_TRUE(turkishDate.match(folderRow[FileListTexts::Modified]).hasMatch()) << folderRow.join(u'|').toStdString();
}
