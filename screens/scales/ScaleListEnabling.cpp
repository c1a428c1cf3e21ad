/*
 * Updates the enabling flags from list and row events; a row whose state is "0" counts as active,
 * so only "Pasif" is offered for it.
 */
#include "screens/scales/ScaleListEnabling.h"

namespace mv {

void ScaleListEnabling::listed(int rows)
{
    if (rows == 0) {
        deleteAll = false;
        detail = false;
        remove = false;
        clear = false;
        readBack = false;
    } else {
        deleteAll = true;
    }
}

void ScaleListEnabling::rowClicked(const QString& state)
{
    const bool active = state == QLatin1String("0");
    popupActive = !active;
    popupPassive = active;
}

} // namespace mv
