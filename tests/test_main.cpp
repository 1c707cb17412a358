// Shared test entry point: every test runs on the headless backend.
#include <gtest/gtest.h>

#include "platform/platform.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!platformInit(Backend::Headless)) {
        std::fprintf(stderr, "headless platform failed: %s\n", platformError().c_str());
        return 1;
    }
    int result = RUN_ALL_TESTS();
    platformShutdown();
    return result;
}
