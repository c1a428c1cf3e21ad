/*
 * Decides, before anything is sent, whether a changed-only loading can trust its memory. It
 * compares the scale's digest with the plan's expected one, and when they differ, or when the plan
 * asks for the directory outright, it reads the whole directory into `directory` for the caller.
 */
#include "scale/ScaleCheck.h"

#include "scale/ScaleReadBack.h"

namespace mv {

ScaleCheck::Result ScaleCheck::run(ScaleDriver& driver, const LoadPlan& plan,
                                   std::vector<ScaleDriver::PluEntry>& directory)
{
    // Cleared first so that entries from an earlier call never mix into this call's answer.
    directory.clear();
    if (!plan.checks())
        return Result::Unverified;
    // Plans that read the directory anyway skip the digest round trip.
    if (!plan.readsDirectory()) {
        PluDigest digest;
        const int asked = driver.readPluDigest(digest);
        if (ScaleReadBack::cannotRead(asked))
            return Result::Unverified;
        // A negative result that is not a read-back refusal means the scale stopped answering.
        if (asked < 0)
            return Result::Failed;
        if (digest == plan.expected())
            return Result::Matches;
    }
    // Reached on a digest mismatch, or straight away when the plan reads the directory.
    const int read = ScaleReadBack(driver).directory(directory);
    if (ScaleReadBack::cannotRead(read))
        return Result::Unverified;
    // A scale that answers the digest but not its directory cannot be put right.
    return read < 0 ? Result::Failed : Result::Differs;
}

} // namespace mv
