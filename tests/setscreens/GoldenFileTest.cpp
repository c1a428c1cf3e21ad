// Golden files: every folder under tests/data/settingscreens is one case. Its `screen`
// names the window (TForm4 or TForm9); the files under `input` are laid into a program
// folder, the window is opened and saved without a change, and every file under
// `expected` must then be byte for byte as given. Input files without an expected one
// must be left untouched. Adding a case is adding a folder.

#include "screens/settings/ExtDataSettingsScreen.h"
#include "screens/settings/GeneralSettingsScreen.h"
#include "tests/setscreens/SettingsScreenKit.h"
#include "tests/support/AppFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace mv;
using namespace mv::test;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files under `folder`, as paths relative to it.
QStringList filesUnder(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

TEST(GoldenFiles, OpeningAndSavingEachCaseGivesItsExpectedFiles)
{
    const QString root = fixturePath(QStringLiteral("settingscreens"));
    const QStringList cases = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(cases.isEmpty()) << root.toStdString();
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = root + QLatin1Char('/') + name;
        AppFixture app;
        const QStringList inputs = filesUnder(folder + QStringLiteral("/input"));
        for (const QString& file : inputs)
            app.folder.writeFile(file, readBytes(folder + QStringLiteral("/input/") + file));

        const QString screen = QString::fromLatin1(readBytes(folder + QStringLiteral("/screen"))).trimmed();
        std::unique_ptr<QDialog> window;
        if (screen == QLatin1String("TForm4")) {
            auto s = std::make_unique<ExtDataSettingsScreen>(*app.ctx);
            s->open();
            window = std::move(s);
        } else if (screen == QLatin1String("TForm9")) {
            auto s = std::make_unique<GeneralSettingsScreen>(*app.ctx);
            s->open();
            window = std::move(s);
        } else {
            ADD_FAILURE() << "unknown screen " << screen.toStdString();
            continue;
        }
        window->show();
        clickButton(window.get(), QStringLiteral("BtnKaydet"));
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_TRUE(app.dialogs.shown().isEmpty()) << app.dialogs.shown().value(0).text.toStdString();

        const QStringList expected = filesUnder(folder + QStringLiteral("/expected"));
        EXPECT_FALSE(expected.isEmpty());
        for (const QString& file : expected) {
            const QByteArray want = readBytes(folder + QStringLiteral("/expected/") + file);
            const QByteArray got = app.folder.readFile(file);
            EXPECT_EQ(got, want) << file.toStdString() << " differs; written:\n" << fileText(got).toStdString();
        }
        for (const QString& file : inputs) {
            if (expected.contains(file))
                continue;
            EXPECT_EQ(app.folder.readFile(file), readBytes(folder + QStringLiteral("/input/") + file))
                << file.toStdString() << " changed";
        }
    }
}
