// The scale locks: a scale one loading holds is busy for every other loading at once,
// whichever connection or program asks, and free again once let go; a database made
// before the locks existed gets their table at the first take.

#include "store/Database.h"
#include "store/ScaleLockTable.h"
#include "store/ScaleLocks.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace mv;

namespace {

const QString kIp = QStringLiteral("192.168.1.21");
const QString kOther = QStringLiteral("192.168.1.22");

} // namespace

TEST(ScaleLocks, AScaleOneLoadingHoldsIsBusyForTheOthersUntilItLetsGo)
{
    const struct {
        const char* name;
        bool oldDatabase; // made before the lock table existed
        bool seenBefore;  // the scale has a row already (taken and let go once)
    } cases[] = {
        {"a scale locked for the first time", false, false},
        {"a scale locked before", false, true},
        {"a database without the lock table", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestFolder folder;
        Database db(folder.databasePath());
        if (c.oldDatabase) {
            db.run(QStringLiteral("DROP TABLE MV_TERAZI_KILIT"));
            db.commit();
        }
        if (c.seenBefore) {
            ScaleLocks once(db);
            ASSERT_TRUE(once.take(kIp));
        }
        Database other(folder.databasePath());
        {
            ScaleLocks nightly(db);
            ScaleLocks window(other);
            ASSERT_TRUE(nightly.take(kIp));
            EXPECT_TRUE(nightly.take(kIp)) << "a lock held is held";
            EXPECT_FALSE(window.take(kIp));
            EXPECT_FALSE(window.holds(kIp));
            EXPECT_TRUE(window.take(kOther)) << "another scale is free";
            nightly.release(kIp);
            EXPECT_TRUE(window.take(kIp));
            EXPECT_FALSE(nightly.take(kIp));
        }
        // Both let go as they end; the rows remain with the time each was last taken.
        ScaleLocks later(db);
        EXPECT_TRUE(later.take(kIp));
        EXPECT_TRUE(later.take(kOther));
        EXPECT_EQ(ScaleLockTable(other).all().size(), 2);
    }
}
