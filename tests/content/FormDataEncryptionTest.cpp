/*
 * Checks the scrambling of form entries by three routes: an object that works through a request
 * and reports completion, static calls that change a vector in place, and the same calls with a
 * name under which the marked entries are packed into one. Entries whose third field is false must
 * come through each route readable. Scrambled values are checked by decrypting them, not against
 * fixed text. The first route gets an engine harness, because its long texts finish only as frames
 * are stepped.
 */
#include "content/FormDataEncryption.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/BasicEncryption.h"
#include "platform/core/Errors.h"
#include "tests/support/EngineHarness.h"

namespace {

using kelmo::test::EngineHarness;

std::shared_ptr<DownloadRequest> RequestWith(std::vector<FormDataEntry> entries) {
    auto request = std::make_shared<DownloadRequest>();
    request->formData = std::move(entries);
    return request;
}

TEST(FormDataEncryption, ShortTextsAtOnceLongOnesOverFrames) {
    EngineHarness h;
    // The two lengths sit on either side of the limit: at 200 characters completion is reported
    // before the constructor returns, at 201 only in a later frame.
    for (const std::size_t length : {std::size_t{200}, std::size_t{201}}) {
        auto request = RequestWith({{"plain", "kept", false}, {"", std::string(length, 'v')}, {"id", ""}});
        int completions = 0;
        FormDataEncryption run(
            request, FormDataEncryption::DOnComplete::Keyed(1, [&](DownloadRequest&) { ++completions; }));
        EXPECT_EQ(completions, length <= 200 ? 1 : 0) << length;
        // The cap of 30 frames turns a run that never completes into a failed assertion instead of
        // an endless loop.
        for (int i = 0; i < 30 && completions == 0; ++i)
            h.Step();
        ASSERT_EQ(completions, 1) << length;
        const auto& entries = request->formData;
        EXPECT_EQ(entries[0].key, "plain");
        EXPECT_EQ(entries[0].value, "kept");
        EXPECT_EQ(entries[1].key, "");  // an empty text scrambles to "" and the chain goes on
        EXPECT_EQ(BasicEncryption::DecryptImmediateFast(entries[1].value), std::string(length, 'v'));
        EXPECT_EQ(BasicEncryption::DecryptImmediateFast(entries[2].key), "id");
        EXPECT_EQ(entries[2].value, "");
    }
    // With no entry marked there is nothing to scramble, yet completion must still be reported,
    // before the constructor returns.
    int none = 0;
    FormDataEncryption nothingMarked(
        RequestWith({{"a", "b", false}}),
        FormDataEncryption::DOnComplete::Keyed(2, [&](DownloadRequest&) { ++none; }));
    EXPECT_EQ(none, 1);
    EXPECT_EQ(h.log().Count(platform::LogType::Error), 0u) << h.log().Dump();
}

TEST(FormDataEncryption, EntriesScrambleAndUnscrambleInPlace) {
    std::vector<FormDataEntry> entries = {{"name", "Sea Dog"}, {"plain", "kept", false}, {"", ""}};
    FormDataEncryption::EncryptImmediate(entries);
    EXPECT_NE(entries[0].key, "name");
    EXPECT_EQ(entries[1].value, "kept");
    FormDataEncryption::DecryptImmediate(entries);
    EXPECT_EQ(entries[0].key, "name");
    EXPECT_EQ(entries[0].value, "Sea Dog");
    EXPECT_EQ(entries[1].key, "plain");
    EXPECT_EQ(entries[2].key, "");

    // The entry is marked by default, so its key is taken for scrambled text; one that cannot be
    // decoded must throw.
    std::vector<FormDataEntry> junk = {{"qqqq", "x"}};
    EXPECT_THROW(FormDataEncryption::DecryptImmediate(junk), platform::FormatError);
}

TEST(FormDataEncryption, PackedEntriesRoundTrip) {
    // The texts contain the separators & and =, so joining them unescaped would split them wrongly
    // on the way back.
    std::vector<FormDataEntry> entries = {
        {"a&b", "1=2"}, {"plain", "kept", false}, {"k=v", "x&y"}, {"empty", ""}, {"space", "a b%"}};
    FormDataEncryption::EncryptImmediate(entries, std::nullopt, std::string("payload"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "plain");
    EXPECT_EQ(entries[1].key, "payload");
    EXPECT_TRUE(entries[1].doEncrypt);
    // Each pair is written as key=value& with reserved characters escaped, so "a&b" and "1=2" give
    // a%26b=1%3D2&. An empty value keeps its equals sign, and the last pair keeps its &.
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(entries[1].value),
              "a%26b=1%3D2&k%3Dv=x%26y&empty=&space=a%20b%25&");

    // Unpacking replaces the payload entry with its four pairs, giving 1 + 4 = 5 entries. They
    // follow "plain" although "a&b" once stood before it, hence the i + 1 below.
    FormDataEncryption::DecryptImmediate(entries, std::nullopt, std::string("payload"));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].key, "plain");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a&b", "1=2"}, {"k=v", "x&y"}, {"empty", ""}, {"space", "a b%"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i + 1].key, expected[i].first);
        EXPECT_EQ(entries[i + 1].value, expected[i].second);
        EXPECT_TRUE(entries[i + 1].doEncrypt);
    }

    std::vector<FormDataEntry> nothingMarked = {{"a", "b", false}};
    FormDataEncryption::EncryptImmediate(nothingMarked, std::nullopt, std::string("payload"));
    EXPECT_EQ(nothingMarked.size(), 1u);
    FormDataEncryption::DecryptImmediate(nothingMarked, std::nullopt, std::string("payload"));
    EXPECT_EQ(nothingMarked.size(), 1u);
}

}  // namespace
