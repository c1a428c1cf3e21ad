/*
 * Applies the process-wide window settings: the default locale, the window icon, the field
 * selection, and Qt's Turkish translation, whose result apply() returns.
 */
#include "screens/common/WindowSetup.h"

#include "screens/common/FieldSelection.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace mv {

bool WindowSetup::apply(QString* problem)
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QApplication::setWindowIcon(programIcon());
    FieldSelection::install();
    return loadQtTranslation(problem);
}

bool WindowSetup::loadQtTranslation(QString* problem)
{
    // Without an application object there is nothing to install the translator into.
    if (!qApp)
        return false;
    // The translator is a named direct child of qApp; finding it by that name is how a second call
    // sees that the first one already loaded it.
    if (qApp->findChild<QTranslator*>(QStringLiteral("qtbase_tr"), Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(QStringLiteral("qtbase_tr"));
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    // The folders are tried in order; the first one that holds the file wins, and the rest are not
    // searched.
    for (const QString& folder : folders) {
        if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                             folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    // A translator that loaded nothing is deleted rather than left as a child, so the name lookup
    // above never finds an empty one.
    delete translator;
    if (problem)
        *problem = QStringLiteral("Qt'nin Türkçe metinleri (qtbase_tr.qm) bulunamadı: %1")
                       .arg(QDir::toNativeSeparators(folders.join(QStringLiteral(", "))));
    return false;
}

QIcon WindowSetup::programIcon()
{
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    // Each subfolder of the ":/icons" resource adds its picture as one size of the same icon; with
    // no such pictures the icon stays null and the theme icon of that name is used.
    for (const QString& size : sizes.entryList(QDir::Dirs))
        icon.addFile(sizes.filePath(size + QStringLiteral("/morvanta.png")));
    return icon.isNull() ? QIcon::fromTheme(QStringLiteral("morvanta")) : icon;
}

} // namespace mv
