/*
 * Tests the component that copies log messages into a text file, by reading the file's bytes back.
 * Waking keeps the old file as the previous run's copy and starts an empty one; each message is
 * then buffered and reaches the disk in the late frame, or at once after an exception. Quitting or
 * destroying adds a closing record and ends the copy. The order of logging, stepping and reading
 * therefore matters in each test.
 */
#include "diagnostics/debug/DebugLogSerializer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the \r\n line ends as they are. A file that can't be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // serializer wakes.
    std::ofstream(path, std::ios::binary) << text;
}

class DebugLogSerializerTest : public testing::Test {
public:
    // Must stay the first member: the two paths below are initialised from its data directory, and
    // members are set up in the order of declaration.
    kelmo::test::EngineHarness h;
    std::string path = h.dataDir() + "/KelmoLog.txt";
    std::string previousPath = h.dataDir() + "/KelmoLog.prev.txt";

    Ref<DebugLogSerializer> Add() {
        return SceneObject::Create("Services")->AddComponent<DebugLogSerializer>();
    }
};

TEST_F(DebugLogSerializerTest, RecordsHoldTheMessageAndTheSecondStackLine) {
    struct Case {
        std::string label;
        std::string message;
        std::string stack;
        LogType type;
        std::string bytes;
    };
    // A record is the message, then the second stack line if there is one, then an empty line.
    // "only\n" has nothing after its feed, so it adds no stack line.
    const std::vector<Case> cases = {
        {"three stack lines", "Hello", "first\nsecond\nthird\n", LogType::Log, "Hello\r\nsecond\r\n\r\n"},
        {"no stack", "Plain", "", LogType::Log, "Plain\r\n\r\n"},
        {"a stack without a line feed", "NoFeed", "single line", LogType::Warning, "NoFeed\r\n\r\n"},
        {"one stack line ended by a feed", "OneLine", "only\n", LogType::Error, "OneLine\r\n\r\n"},
        {"a second line without an end", "Last", "first\nsecond", LogType::Assert, "Last\r\nsecond\r\n\r\n"},
        {"UTF-8 as it is", "Fisch \xc3\xa4", "", LogType::Log, "Fisch \xc3\xa4\r\n\r\n"},
        {"an exception adds its marker", "Boom", "a\nb\n", LogType::Exception,
         "Boom\r\nb\r\n\r\nException detected! Flushing log file!\r\n\r\n"},
    };
    Ref<DebugLogSerializer> serializer = Add();
    ASSERT_TRUE(serializer->isFileOpen());
    EXPECT_EQ(DebugLogSerializer::_sLogFilePath(), path);
    EXPECT_TRUE(h.log().Contains(LogType::Log, "[DebugLogSerializer] Log file path: " + path));
    // Lets the first frame's focus marker be written now; otherwise it would mix into the bytes of
    // the first case.
    h.Step(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Remembers the length so that the comparison covers just what this case adds.
        const std::size_t before = ReadFile(path).size();
        serializer->OnLog(c.message, c.stack, c.type);
        // Records wait in the file's buffer until the late frame, except after an exception.
        if (c.type != LogType::Exception) {
            EXPECT_EQ(ReadFile(path).size(), before);
            h.Step(1);
        }
        EXPECT_EQ(ReadFile(path).substr(before), c.bytes);
    }
}

TEST_F(DebugLogSerializerTest, CopiesTheEngineLogFromAnEmptyFile) {
    ASSERT_TRUE(Add());
    EXPECT_EQ(ReadFile(path), "") << "the path line comes before the copy starts";
    Log::Warning("careful");
    h.Step(1);  // the first frame's focus report writes its marker
    EXPECT_EQ(ReadFile(path), "careful\r\n\r\nApplication was paused!\r\n\r\n");
    // Waking again starts the file from empty.
    ASSERT_TRUE(Add());
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(DebugLogSerializerTest, QuitWritesOneClosingRecord) {
    ASSERT_TRUE(Add());
    h.Step(1);
    // Quitting also takes the component down, which must not add a second record with the
    // [Destroy] reason.
    h.engine().Quit();
    const std::string text = ReadFile(path);
    const std::string closing = "External Message Handler destroyed [ApplicationQuit]\r\n\r\n";
    ASSERT_GE(text.size(), closing.size());
    EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
    EXPECT_EQ(text.find("[Destroy]"), std::string::npos);
    // find gives the first match. If that is also the one at the end of the file, there is no
    // other.
    EXPECT_EQ(text.find(closing), text.size() - closing.size()) << "one closing record";
}

TEST_F(DebugLogSerializerTest, DestroyClosesTheFileAndStopsListening) {
    Ref<DebugLogSerializer> serializer = Add();
    Log::Info("before");
    h.engine().Destroy(serializer);
    // Lets the destruction take effect before the next message, which must no longer reach the
    // file.
    h.Step(1);
    Log::Info("after");
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("before\r\n\r\n"), std::string::npos);
    const std::string closing = "External Message Handler destroyed [Destroy]\r\n\r\n";
    EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
    EXPECT_EQ(text.find("after"), std::string::npos);
}

TEST_F(DebugLogSerializerTest, TheCopyOfThePreviousRunIsKept) {
    WriteFile(previousPath, "older run");
    WriteFile(path, "last run");
    ASSERT_TRUE(Add());
    // The last run replaces the older one, so a single earlier run is kept.
    EXPECT_EQ(ReadFile(previousPath), "last run");
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(DebugLogSerializerTest, AFailedWriteStopsTheCopyAndWarnsOnceAtTheNextLateFrame) {
    Ref<DebugLogSerializer> serializer = Add();
    h.Step(1);
    // Files of this process may not grow past their current size plus a little.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Lowers just the soft limit. The hard one stays, so the old value can be set again
    // afterwards.
    limited.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(path) + 16);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Far more than the 16 bytes left, so the failure shows during this call and not first in a
    // late frame.
    Log::Info(std::string(100000, 'x'));
    EXPECT_FALSE(serializer->isFileOpen());
    EXPECT_FALSE(h.log().Contains(LogType::Warning, "[DebugLogSerializer]"))
        << "no logging inside the handler";
    // Two frames, to show that the warning comes in a late frame and isn't repeated in the next.
    h.Step(2);
    // Restored before the remaining checks, as the limit applies to the whole process and would
    // affect later file writes.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);

    EXPECT_EQ(h.log().Count(LogType::Warning), 1u) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[DebugLogSerializer] Writing the log file failed"));
    const std::size_t size = std::filesystem::file_size(path);
    Log::Info("later");
    h.Step(1);
    // The copy stays stopped although the limit is gone: a later message adds nothing.
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

// The calls differ in argument type and in the optional second argument, so this also checks that
// such calls compile.
TEST(NoDebugLogger, LogsNothing) {
    kelmo::test::EngineHarness h;
    NoDebugLogger::Log("a");
    NoDebugLogger::LogWarning(std::string("b"), nullptr);
    NoDebugLogger::LogError(42);
    EXPECT_TRUE(h.log().entries().empty());
}

}  // namespace
