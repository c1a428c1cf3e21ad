// The reasons of failed file and system calls, as the user reads them: in Turkish,
// whichever wording the system or Qt gave them.

#include "settings/IniFile.h"
#include "settings/SettingsError.h"
#include "settings/SystemErrorText.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace mv;
using namespace mv::test;

namespace {

TEST(SystemErrorText, SystemReasonsAreTurkish)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {ENOENT, "Böyle bir dosya ya da dizin yok"},
        {EACCES, "Erişim izni yok"},
        {ENOSPC, "Aygıtta yer kalmadı"},
        {EROFS, "Salt okunur dosya sistemi"},
        {ECONNREFUSED, "Bağlantı reddedildi"},
    };
    for (const auto& c : cases) {
        const QString turkish = QString::fromUtf8(c.text);
        EXPECT_EQ(SystemErrorText::ofErrno(c.code), turkish) << c.code;
        // The C library's wording and Qt's wording of the same reason.
        EXPECT_EQ(SystemErrorText::fromSystemText(QString::fromLocal8Bit(std::strerror(c.code))), turkish) << c.code;
        EXPECT_EQ(SystemErrorText::fromSystemText(qt_error_string(c.code)), turkish) << c.code;
    }
    EXPECT_EQ(SystemErrorText::fromSystemText(QStringLiteral("Özel bir neden")), QStringLiteral("Özel bir neden"));
}

TEST(SystemErrorText, AFileThatCannotBeOpenedGivesItsReasonInTurkish)
{
    TestFolder folder;
    const QString missing = folder.file(QStringLiteral("yok/klasor/dosya.txt"));
    QFile reading(missing);
    ASSERT_FALSE(reading.open(QIODevice::ReadOnly));
    EXPECT_EQ(SystemErrorText::of(reading), QStringLiteral("Böyle bir dosya ya da dizin yok"));
    QSaveFile writing(missing);
    ASSERT_FALSE(writing.open(QIODevice::WriteOnly));
    EXPECT_FALSE(SystemErrorText::of(writing).isEmpty());
    EXPECT_FALSE(SystemErrorText::of(writing).contains(QStringLiteral("No such")));

    // As a settings file reports it: a file stands where its folder should be.
    folder.writeFile(QStringLiteral("Engel"), "bir dosya");
    IniFile ini(folder.file(QStringLiteral("Engel/GenelAyar.Ini")));
    ini.setValue(QStringLiteral("Genel"), QStringLiteral("LogIslem"), QStringLiteral("E"));
    try {
        ini.save();
        ADD_FAILURE() << "the write did not fail";
    } catch (const SettingsError& e) {
        EXPECT_TRUE(e.text().contains(SystemErrorText::ofErrno(ENOTDIR))) << e.what();
    }
}

} // namespace
