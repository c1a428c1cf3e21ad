#pragma once

#include "scale/LoadPlan.h"
#include "scale/ScaleDriver.h"

#include <vector>

namespace mv {

// The check of a changed-only loading before anything is sent, on the thread that talks
// to the connected scale: its digest against the one its memory gives (one round trip),
// and when they differ its whole directory, for ScaleLoadMemory::replan on the thread that
// owns the database.
class ScaleCheck {
public:
    enum class Result {
        Matches,    // the scale holds what its memory says
        Differs,    // it does not: `directory` holds what it does hold
        Unverified, // the driver or the scale cannot read back: loaded as the memory says
        Failed,     // the scale failed to answer (its connection is closed)
    };

    static Result run(ScaleDriver& driver, const LoadPlan& plan, std::vector<ScaleDriver::PluEntry>& directory);
};

} // namespace mv
