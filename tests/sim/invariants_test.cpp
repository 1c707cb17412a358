// The long-run checks of the run state: where the player may stand.
#include "sim/invariants.h"

#include <gtest/gtest.h>

#include <string>

#include "run/state.h"

// Four passes run through one InvariantWatch. The cases put the range at 128 to 612: an x outside
// it passes only at the x a pit fall left, both while in the pit and after the continue.
TEST(Invariants, PlayerXLeavesItsRangeOnlyWhereAPitFallPutIt) {
    struct Pass {
        float playerX;
        int inPit;
        bool ok;
    };
    const struct {
        const char* what;
        Pass passes[4];
    } cases[] = {
        {"a pit death right of 612, the continue, then the clamping step",
         {{600, 0, true}, {674.69f, 1, true}, {674.69f, 0, true}, {612, 0, true}}},
        {"a pit death left of 128", {{200, 0, true}, {110, 1, true}, {110, 0, true}, {128, 0, true}}},
        {"outside with no pit", {{300, 0, true}, {640, 0, false}, {0, 0, true}, {0, 0, true}}},
        {"moved on from the pit's x without coming back",
         {{674.69f, 1, true}, {674.69f, 0, true}, {660, 0, false}, {0, 0, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh run, in play, and a new watch, so no pit x is carried over from the case before.
        resetRun();
        titleScreen = 0;
        InvariantWatch watch;
        for (const Pass& p : c.passes) {
            playerX = p.playerX;
            inPit = p.inPit;
            std::string why;
            bool ok = checkInvariants(watch, why);
            EXPECT_EQ(ok, p.ok) << p.playerX << ": " << why;
            // Stop at the first refusal; the entries after an expected false are never checked.
            if (!ok) break;
        }
    }
    // Leave the run back on the title for the tests that follow.
    resetRun();
    titleScreen = 1;
}
