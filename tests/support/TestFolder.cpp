/*
 * Builds a throwaway program folder per test. The constructor fills it according to Contents,
 * copying a catalogue database that templateDatabase() creates once per process and writing the
 * default settings. The other helpers read and write files relative to the folder root, creating
 * parent folders as needed. Settings text is stored with CR LF line ends, encoded through
 * toCp1254.
 */
#include "tests/support/TestFolder.h"

#include "store/DatabaseCreator.h"
#include "store/LogTable.h"
#include "values/Cp1254.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mv::test {

namespace {

// One empty catalogue database per test program, made on first use.
QString templateDatabase()
{
    // Both statics last until the program ends, so the first test that needs the template makes it
    // and every later test reuses it.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.path() + QStringLiteral("/Template.FDB");
        createCatalogueDatabase(path);
    }
    return path;
}

} // namespace

// Empty makes only the folder. WithDatabase adds Data.FDB. WithDatabaseAndSettings also adds
// Ini/GenelAyar.Ini from defaultSettingsFile().
TestFolder::TestFolder(Contents contents)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    if (contents != Empty)
        addDatabase();
    if (contents == WithDatabaseAndSettings) {
        QDir(path()).mkpath(QStringLiteral("Ini"));
        writeFile(QStringLiteral("Ini/GenelAyar.Ini"), defaultSettingsFile());
    }
}

void TestFolder::addDatabase()
{
    // QFile::copy does not overwrite an existing file. An earlier copy is therefore removed first,
    // so calling addDatabase again resets the database.
    QFile::remove(databasePath());
    if (!QFile::copy(templateDatabase(), databasePath()))
        throw std::runtime_error("cannot copy the template database");
    // Gives the owner read and write on the copy, so the database can be opened for writing
    // whatever permissions came with it.
    QFile(databasePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestFolder::writeSettings(const QString& content)
{
    QDir(path()).mkpath(QStringLiteral("Ini"));
    QString text = content;
    // Line ends are first folded to LF so text already in CR LF does not become CR CR LF. For
    // example, "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    writeFile(QStringLiteral("Ini/GenelAyar.Ini"), toCp1254(text));
}

void TestFolder::writeFile(const QString& relative, const QByteArray& bytes)
{
    const QString target = file(relative);
    // Parent folders are made first, so a nested relative path such as "Ini/x" works in a fresh
    // folder.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    // A short write fails the same way as a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + target.toStdString());
}

QByteArray TestFolder::readFile(const QString& relative) const
{
    QFile f(file(relative));
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestFolder::copyFixture(const QString& fixture, const QString& relative)
{
    QFile f(fixturePath(fixture));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + fixture.toStdString());
    writeFile(relative, f.readAll());
}

QByteArray defaultSettingsFile()
{
    return QByteArrayLiteral("[Genel]\r\n"
                             "LogIslem=E\r\n"
                             "Bildirim=E\r\n"
                             "DisVeriAyari=E\r\n"
                             "DisVeriSablon=000\r\n"
                             "TeraziSecim=H\r\n"
                             "DisVerideEskiSil=H\r\n"
                             "Kusurat=,\r\n"
                             "[UrunStandart]\r\n"
                             "Departman=20\r\n"
                             "RafOmru=0\r\n"
                             "Dara=0\r\n"
                             "BarkodTipi=7\r\n"
                             "Mesaj1=0\r\n"
                             "[OtoYukleme]\r\n"
                             "Baslatma=H\r\n"
                             "Periyodik=H\r\n"
                             "BaslatSure=00:05:00\r\n"
                             "PeriyodikSure=01:00:00\r\n");
}

QString fixturePath(const QString& name)
{
    // MORVANTA_SOURCE_DIR is a string macro from the build, joined to the literal at compile time.
    return QStringLiteral(MORVANTA_SOURCE_DIR "/tests/data/") + name;
}

QString binaryFolder()
{
    const QByteArray env = qgetenv("MORVANTA_BIN");
    // A non-empty MORVANTA_BIN wins over the folder of the running test program.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath();
}

} // namespace mv::test
