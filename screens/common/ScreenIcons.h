#pragma once

#include <QIcon>

namespace mv {

// The pictures of the tool buttons that Qt's standard icons cannot tell apart: printing,
// saving as PDF or as an Excel workbook, deleting the selected rows and deleting all.
// Drawn here, so they need no icon theme. Every icon, drawn or standard, gets a
// disabled form that is plainly grey and faint.
class ScreenIcons {
public:
    // Numbers beside QStyle::StandardPixmap's, so a button takes either.
    enum Kind {
        First = 0x10000,
        Print = First,
        Pdf,
        Excel,
        DeleteSelected,
        DeleteAll,
    };

    static bool isOwn(int icon) { return icon >= First && icon <= DeleteAll; }
    static QIcon icon(Kind kind);
    // `icon` with a disabled form that differs from the enabled one at a glance.
    static QIcon withDisabledForm(const QIcon& icon, int size);
};

} // namespace mv
