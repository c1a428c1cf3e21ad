/*
 * Tells add from change by the save button's caption; null means change.
 */
#include "screens/common/CardMode.h"

#include <QAbstractButton>

namespace mv {

bool CardMode::isAdd(const QAbstractButton* save)
{
    return save && save->text() == addCaption();
}

} // namespace mv
