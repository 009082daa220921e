/*
 * Starts analytics three times under the harness and checks that each start is counted but only
 * one is logged.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/device/Analytics.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

TEST(Analytics, CountsStartsAndLogsOnlyTheFirst) {
    kelmo::test::EngineHarness h;
    EXPECT_EQ(Analytics::startCount(), 0);
    Analytics::Start();
    Analytics::Start();
    Analytics::Start();
    EXPECT_EQ(Analytics::startCount(), 3);
    int lines = 0;
    // Searches for part of the message, so other log lines don't affect the count.
    for (const LogEntry& entry : h.log().entries())
        lines += entry.message.find("Analytics started") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}
