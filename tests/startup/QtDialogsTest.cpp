/*
 * Checks that QtDialogs opens its save and open boxes as a QFileDialog with the caption, accept
 * mode, folder and filters passed in, and hands back the chosen path on accept or an empty string
 * on cancel. Each whenModal handler is set up before the call whose box it inspects.
 */
#include "screens/common/QtDialogs.h"
#include "tests/support/ScreenKit.h"

#include <QDialog>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;

TEST(QtDialogs, FileBoxesOpenWithTheirCaptionPlaceAndFilterAndGiveThePathOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name holds Turkish letters, so the path must come back with them intact.
    const QString chosen = dir.filePath(QStringLiteral("ürünler.xls"));
    QtDialogs dialogs;

    whenModal([&](QDialog* dialog) {
        auto* box = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Kaydet"));
        EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptSave);
        // saveFile was given a full file path, and the box opens in that file's folder.
        EXPECT_EQ(box->directory().absolutePath(), dir.path());
        EXPECT_EQ(box->nameFilters(), QStringList{QStringLiteral("Excel Dosyası (*.xls)")});
        box->selectFile(chosen);
        dialog->accept(); // QFileDialog::accept takes the selected file
    });
    EXPECT_EQ(dialogs.saveFile(nullptr, QStringLiteral("Kaydet"), chosen, QStringLiteral("Excel Dosyası (*.xls)")),
              chosen);

    whenModal([&](QDialog* dialog) {
        auto* box = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Aç"));
        EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(box->nameFilters(),
                  (QStringList{QStringLiteral("Metin Dosyası (*.txt)"), QStringLiteral("Tüm Dosyalar (*)")}));
        // Cancelling the box gives an empty QString, not the starting folder.
        dialog->reject();
    });
    EXPECT_EQ(dialogs.openFile(nullptr, QStringLiteral("Aç"), dir.path(),
                               QStringLiteral("Metin Dosyası (*.txt);;Tüm Dosyalar (*)")),
              QString());
}
