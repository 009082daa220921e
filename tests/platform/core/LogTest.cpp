/*
 * Subscribes two keyed handlers to the log's message event, one recording and one throwing, and
 * checks that logging carries on. The harness keeps its own record of the log, which is checked as
 * well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

TEST(Log, MessageEventSeesEveryMessageAndSurvivesAFailingHandler) {
    kelmo::test::EngineHarness h;
    std::vector<std::string> seen;
    Log::messageReceived() += Delegate<void(const LogEntry&)>::Keyed(
        1, [&](const LogEntry& e) { seen.push_back(std::string(ToString(e.type)) + ":" + e.message); });
    // The exception must not reach the caller of Log::Warning, or the second message would never
    // be logged.
    Log::messageReceived() += Delegate<void(const LogEntry&)>::Keyed(
        2, [](const LogEntry&) { throw std::runtime_error("listener failed"); });
    Log::Warning("low water");
    Log::Error("hull breach");
    EXPECT_THAT(seen, testing::ElementsAre("Warning:low water", "Error:hull breach"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "hull breach"));

    // Key 1 alone identifies the recorder, so the list stays at two entries after the next
    // message.
    Log::messageReceived() -= Delegate<void(const LogEntry&)>::Keyed(1, [](const LogEntry&) {});
    Log::Info("calm");
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
