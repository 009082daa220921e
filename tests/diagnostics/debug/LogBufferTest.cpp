/*
 * Tests a ring of fixed size that stores text entries at three levels and drops the oldest to make
 * room. Entries go in through Log, LogWarning and LogError, and come back through ForEachEntry,
 * ToString or a dump to the engine log. Lengths count UTF-16 units, and an entry takes three units
 * more than its text. Most tests switch time stamps off, because a stamp is stored with the text
 * and uses up room.
 */
#include "diagnostics/debug/LogBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Time.h"
#include "platform/text/NumberText.h"
#include "tests/support/EngineHarness.h"

using platform::LogType;

namespace {

using Entries = std::vector<std::pair<char, std::string>>;

// Tags each text with a letter for its level. All three callbacks append to the same list, so the
// order across levels is kept and can be compared.
Entries Read(const LogBuffer& buffer) {
    Entries out;
    buffer.ForEachEntry([&](const std::string& t) { out.emplace_back('M', t); },
                        [&](const std::string& t) { out.emplace_back('W', t); },
                        [&](const std::string& t) { out.emplace_back('E', t); });
    return out;
}

// n must not be negative, since the cast would turn it into a huge length.
std::string Chars(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// `n` characters beyond U+FFFF: two UTF-16 units each.
std::string Fish(int n) {
    // Each of these characters is four bytes in the string, so 14 of them are 56 bytes but only 28
    // units. A ring that counted bytes would refuse them.
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "\U0001F41F";
    return out;
}

}  // namespace

TEST(LogBuffer, RingLengthIsAPowerOfTwo) {
    // ZERO still gives one unit, 2 to the power 0; the largest size here is 2 to the power 29.
    EXPECT_EQ(LogBuffer::GetBufferSizeInChars(LogBuffer::EBufferSize::ZERO), 1u);
    EXPECT_EQ(LogBuffer::GetBufferSizeInChars(LogBuffer::EBufferSize::TEST), 32u);
    EXPECT_EQ(LogBuffer::GetBufferSizeInChars(LogBuffer::EBufferSize::_1K), 1024u);
    EXPECT_EQ(LogBuffer::GetBufferSizeInChars(LogBuffer::EBufferSize::_1M), 1048576u);
    EXPECT_EQ(LogBuffer::GetBufferSizeInChars(LogBuffer::EBufferSize::_512M), 536870912u);
}

TEST(LogBuffer, KeepsTheNewestEntriesThatFit) {
    struct Case {
        std::string label;
        LogBuffer::EBufferSize size;
        std::vector<std::string> messages;
        Entries kept;
        // How many messages are turned away; each must log exactly one error.
        int refused;
    };
    const std::string ten1 = Chars('a', 10), ten2 = Chars('b', 10), ten3 = Chars('c', 10);
    // With three extra units per entry, 28 + 3 = 31 fits the 32-unit ring, while 29 + 3 = 32 is
    // one too many. Three texts of ten need 39, so the oldest goes and 26 units remain. The
    // 27-unit text takes 30, which leaves no room for either "one" or "two" at 6 units each. The
    // one-unit ring cannot hold even an empty text.
    const std::vector<Case> cases = {
        {"a one-unit ring refuses everything", LogBuffer::EBufferSize::ZERO, {"", "x"}, {}, 2},
        {"28 units fit a 32-unit ring",
         LogBuffer::EBufferSize::TEST,
         {Chars('x', 28)},
         {{'M', Chars('x', 28)}},
         0},
        {"29 units do not", LogBuffer::EBufferSize::TEST, {Chars('x', 29)}, {}, 1},
        {"a refused entry leaves the ring as it was",
         LogBuffer::EBufferSize::TEST,
         {"kept", Chars('x', 29)},
         {{'M', "kept"}},
         1},
        {"three of ten keep the last two",
         LogBuffer::EBufferSize::TEST,
         {ten1, ten2, ten3},
         {{'M', ten2}, {'M', ten3}},
         0},
        {"a big one pushes out all others",
         LogBuffer::EBufferSize::TEST,
         {"one", "two", Chars('z', 27)},
         {{'M', Chars('z', 27)}},
         0},
        // Characters beyond U+FFFF take two units: 14 of them are 28 units and fit, 15 do not.
        {"14 two-unit characters fit", LogBuffer::EBufferSize::TEST, {Fish(14)}, {{'M', Fish(14)}}, 0},
        {"15 do not", LogBuffer::EBufferSize::TEST, {Fish(15)}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case, so the errors of an earlier one are not counted again.
        kelmo::test::LogCapture log;
        LogBuffer buffer(c.size, false);
        for (const std::string& m : c.messages)
            buffer.Log(m);
        EXPECT_EQ(Read(buffer), c.kept);
        EXPECT_EQ(static_cast<int>(log.Count(LogType::Error)), c.refused);
        if (c.refused > 0) {
            EXPECT_TRUE(log.Contains(LogType::Error, "[LogBuffer] message too long"));
        }
    }
}

TEST(LogBuffer, EntriesAcrossTheEndOfTheRingReadBackWhole) {
    LogBuffer buffer(LogBuffer::EBufferSize::TEST, false);
    // Each 10-unit entry takes 13 units: the third runs from unit 26 past the end to unit 7.
    buffer.Log("0123456789");
    buffer.LogWarning("abcdefghij");
    // Only 6 units are left before the end of the ring, so the entry wraps over the start, where
    // the first one lay. That first entry is therefore gone when the buffer is read.
    buffer.LogError("ABCDEFGHIJ");
    EXPECT_EQ(Read(buffer), (Entries{{'W', "abcdefghij"}, {'E', "ABCDEFGHIJ"}}));
    // Keep going round: every later entry still reads back whole and in order.
    for (int i = 0; i < 20; ++i)
        buffer.Log("entry " + std::to_string(i));
    // Each of the last entries takes 8 + 3 = 11 units. Two need 22, but a third would bring the
    // total to 33, so "entry 17" has been dropped.
    EXPECT_EQ(Read(buffer), (Entries{{'M', "entry 18"}, {'M', "entry 19"}}));
}

TEST(LogBuffer, TimeStampsAndTextForm) {
    kelmo::test::EngineHarness h;
    // Moves the clock on first, so the stamps are taken from a running engine.
    h.Step(30);
    // Built with the number formatting of the platform instead of a literal. No step follows, so
    // all the entries below carry this same time.
    const std::string stamp = platform::ToText(platform::Time::realTime());
    LogBuffer buffer(LogBuffer::EBufferSize::_1K, true);
    buffer.Log("hello");
    buffer.LogWarning("careful");
    buffer.LogError("broken");
    EXPECT_EQ(Read(buffer), (Entries{{'M', "@" + stamp + ": hello"},
                                     {'W', "@" + stamp + ": careful"},
                                     {'E', "@" + stamp + ": broken"}}));
    // The text form marks warnings and errors in front of the stamp, leaves plain messages
    // unmarked and ends each entry with a newline.
    EXPECT_EQ(buffer.ToString(),
              "@" + stamp + ": hello\nWARN: @" + stamp + ": careful\nERROR: @" + stamp + ": broken\n");

    // The stamp counts towards the length: a 28-unit message no longer fits a 32-unit ring.
    LogBuffer small(LogBuffer::EBufferSize::TEST, true);
    small.Log(Chars('x', 28));
    EXPECT_TRUE(Read(small).empty());
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[LogBuffer] message too long"));
}

TEST(LogBuffer, DumpSendsEachEntryOnceAtItsLevelThenClears) {
    kelmo::test::EngineHarness h;
    LogBuffer buffer(LogBuffer::EBufferSize::_1K, false);
    // Fed from the engine log, as an owner would: the dump must not replay its own replays.
    const int listener = h.engine().log().AddListener([&buffer](const platform::LogEntry& e) {
        if (e.type == LogType::Warning)
            buffer.LogWarning(e.message);
        else if (e.type == LogType::Error)
            buffer.LogError(e.message);
        else
            buffer.Log(e.message);
    });
    buffer.Log("info");
    buffer.LogWarning("warn");
    buffer.LogError("error");
    // The capture has to start empty for the exact count of three below.
    h.log().Clear();

    // The listener is still attached here, so each replayed line is offered back to the buffer. If
    // it were taken in, "> info" would be found in the buffer after the clear.
    buffer.DumpToKelmoLog("> ", true);
    // The listener refers to buffer, which is destroyed before the harness, so it must not stay
    // registered.
    h.engine().log().RemoveListener(listener);
    const auto& entries = h.log().entries();
    ASSERT_EQ(entries.size(), 3u) << h.log().Dump();
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[0].message, "> info");
    EXPECT_EQ(entries[1].type, LogType::Warning);
    EXPECT_EQ(entries[1].message, "> warn");
    EXPECT_EQ(entries[2].type, LogType::Error);
    EXPECT_EQ(entries[2].message, "> error");
    EXPECT_TRUE(Read(buffer).empty());
    EXPECT_EQ(buffer.ToString(), "");

    // Without clearing, and without a prefix, the entries stay.
    buffer.Log("stays");
    h.log().Clear();
    // The defaults are no prefix and no clearing.
    buffer.DumpToKelmoLog();
    EXPECT_TRUE(h.log().Contains(LogType::Log, "stays"));
    EXPECT_EQ(Read(buffer), (Entries{{'M', "stays"}}));
}
