#pragma once

#include <QIcon>
#include <QString>

namespace mv {

// What every program with windows sets up once, before its first window or box: the
// Turkish locale whatever the machine's (dates, numbers and sizes Qt writes, the order of
// texts), Qt's own texts in Turkish (the buttons of the standard boxes, the file boxes,
// the context menus of text fields), the program's icon on every window and the
// whole-text selection of a field that receives the focus.
class WindowSetup {
public:
    // Sets the locale, loads the translation and installs the field selection; returns
    // false with the reason in `problem` when Qt's Turkish texts could not be found (the
    // program goes on with Qt's English ones).
    static bool apply(QString* problem = nullptr);

    // Loads qtbase_tr.qm from Qt's translations folder or the "translations" folder
    // beside the program; loading it twice installs it once.
    static bool loadQtTranslation(QString* problem = nullptr);

    // The program's icon: the pictures the package installs (packaging/icons), built in;
    // the icon theme's "morvanta" in a build without them.
    static QIcon programIcon();
};

} // namespace mv
