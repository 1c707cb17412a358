/*
 * Passes as soon as the test binary builds and links with the platform header included.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

// Asserts nothing; it fails only if the build or link fails.
TEST(Build, Links) { SUCCEED(); }
