#pragma once

#include <QString>

class QAbstractButton;

namespace mv {

// Whether a card adds a row or changes one, as its caller tells it: by the caption it
// gives the card's save button, "Kaydet" to add and "Değiştir" to change.
class CardMode {
public:
    static QString addCaption() { return QStringLiteral("Kaydet"); }
    static QString changeCaption() { return QStringLiteral("Değiştir"); }
    // True when `save` carries the add caption.
    static bool isAdd(const QAbstractButton* save);
};

} // namespace mv
