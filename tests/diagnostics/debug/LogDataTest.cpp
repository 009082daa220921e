/*
 * Tests a store with a fixed number of log lines that announces additions and removals through two
 * events. A message given to OnLog has to get past the pause flag and the filter; it then takes a
 * free line or, if there is none, the oldest one in use. A Recorder notes the text and address of
 * the line in each event, so the tests can check both the order of events and the reuse of
 * records. It sees only what happens after Watch is called.
 */
#include "diagnostics/debug/LogData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::LogType;

namespace {

// Copies the texts out from oldest to newest, because a line may be given a new message later.
std::vector<std::string> Messages(const LogData& data) {
    std::vector<std::string> out;
    for (const LogData::ILine& line : data)
        out.push_back(line._pFullMessage());
    return out;
}

struct Recorder {
    std::vector<std::string> events;
    // Addresses serve for comparison only. The line behind one may already hold another message,
    // which is why events copies the text at once.
    std::vector<const LogData::ILine*> lines;

    // The handlers capture this, so the recorder must stay where it is while data can still raise
    // events.
    void Watch(LogData& data) {
        data._pOnLineAdded += LogData::Handler::Keyed(1, [this](const LogData::ILine& line) {
            events.push_back("added " + line._pFullMessage());
            lines.push_back(&line);
        });
        data._pOnLineRemoved += LogData::Handler::Keyed(2, [this](const LogData::ILine& line) {
            events.push_back("removed " + line._pFullMessage());
            lines.push_back(&line);
        });
    }
};

}  // namespace

TEST(LogData, AFullStoreRecyclesItsOldestLine) {
    LogData data(2, 100);
    Recorder r;
    r.Watch(data);
    data.OnLog("first", "trace 1", LogType::Log);
    data.OnLog("second", "trace 2", LogType::Warning);
    data.OnLog("third", "trace 3", LogType::Error);

    // The removal is announced before the addition, while the line still holds "first"; once it is
    // reused, that text is gone.
    const std::vector<std::string> expected = {"added first", "added second", "removed first", "added third"};
    EXPECT_EQ(r.events, expected);
    EXPECT_EQ(r.lines[2], r.lines[0]) << "the oldest line is the one removed";
    EXPECT_EQ(r.lines[3], r.lines[0]) << "and the same record now holds the third message";
    EXPECT_EQ(Messages(data), (std::vector<std::string>{"second", "third"}));
    ASSERT_NE(data._pLastLine(), nullptr);
    EXPECT_EQ(data._pLastLine()->_pFullMessage(), "third");
    // Trace and type have to be replaced along with the message, or the recycled line would still
    // show "trace 1".
    EXPECT_EQ(data._pLastLine()->_pStackTrace(), "trace 3");
    EXPECT_EQ(data._pLastLine()->_pLogType(), LogType::Error);
}

TEST(LogData, ShortenedMessages) {
    struct Case {
        int partLength;
        std::string message;
        std::string part;
    };
    // With a limit of 3, "a" and the two-unit character fill it exactly. With 2, the cut would
    // fall inside that character, so only "a" is left.
    const std::vector<Case> cases = {
        {5, "eight ch", "eight"},
        {5, "five!", "five!"},
        {5, "", ""},
        {0, "any", ""},
        // Lengths count UTF-16 units, and a character is never cut in half.
        {3, "a\U0001F41Fbc", "a\U0001F41F"},
        {2, "a\U0001F41Fbc", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " / " + std::to_string(c.partLength));
        LogData data(1, c.partLength);
        data.OnLog(c.message, "", LogType::Log);
        ASSERT_NE(data._pLastLine(), nullptr);
        EXPECT_EQ(data._pLastLine()->_pPartMessage(), c.part);
        // Shortening affects only the part message; the full one stays whole.
        EXPECT_EQ(data._pLastLine()->_pFullMessage(), c.message);
    }
}

TEST(LogData, PauseAndFilterKeepMessagesOut) {
    LogData data(4, 10);
    Recorder r;
    r.Watch(data);
    data._pIsLoggingPaused(true);
    data.OnLog("while paused", "", LogType::Log);
    data._pIsLoggingPaused(false);
    // The filter returns true to let a message in, so only errors pass here.
    data._pLineFilter(
        [](std::string_view, std::string_view, LogType type) { return type == LogType::Error; });
    data.OnLog("filtered out", "", LogType::Warning);
    data.OnLog("kept", "", LogType::Error);
    // A null filter lets messages of every level through again.
    data._pLineFilter(nullptr);
    data.OnLog("no filter", "", LogType::Log);
    // Messages held off by the pause or the filter raise no event, and nothing is delivered late
    // when the pause ends.
    EXPECT_EQ(r.events, (std::vector<std::string>{"added kept", "added no filter"}));
    EXPECT_EQ(Messages(data), (std::vector<std::string>{"kept", "no filter"}));

    // With no lines at all there is not even an oldest one to recycle, so the message is dropped.
    LogData none(0, 10);
    none.OnLog("nowhere to go", "", LogType::Log);
    EXPECT_EQ(none._pLastLine(), nullptr);
}

TEST(LogData, ResetRemovesEveryLineOldestFirst) {
    LogData data(3, 10);
    data.OnLog("a", "", LogType::Log);
    data.OnLog("b", "", LogType::Log);
    // Attached after the two additions, so the recorder sees only the removals made by Reset.
    Recorder r;
    r.Watch(data);
    data.Reset();
    EXPECT_EQ(r.events, (std::vector<std::string>{"removed a", "removed b"}));
    EXPECT_EQ(data._pLastLine(), nullptr);
    EXPECT_TRUE(Messages(data).empty());
    // The lines go back to the pool: the store fills up again without recycling.
    data.OnLog("c", "", LogType::Log);
    data.OnLog("d", "", LogType::Log);
    data.OnLog("e", "", LogType::Log);
    EXPECT_EQ(Messages(data), (std::vector<std::string>{"c", "d", "e"}));
    // Two removals from Reset plus three additions make five.
    EXPECT_EQ(r.events.size(), 5u) << "no removal while free lines remain";
}
