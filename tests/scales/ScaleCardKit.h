#pragma once

#include "tests/support/ScreenKit.h"

#include <QString>

namespace mv::test {

// Types into the scale card's fields (replacing what they hold) and picks the state.
inline void fillCard(QWidget* card, const QString& name, const QString& ip, int statePosition = 0)
{
    typeInto(card, QStringLiteral("CeTeraziAdi"), name);
    typeInto(card, QStringLiteral("CeTeraziIPNo"), ip);
    pickEntry(card, QStringLiteral("CbDurum"), statePosition);
}

} // namespace mv::test
