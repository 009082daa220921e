/*
 * Checks a text scrambler that turns each UTF-16 code unit into four digits written with a
 * 16-letter key, mixes in random filler letters and reverses the result. The immediate calls
 * return at once, while the ones on the shared instance can also queue work that moves on as the
 * engine harness steps frames; tests of the instance therefore create a harness first. Both forms
 * must give text that the same decrypt call can read. The last tests feed build information in and
 * look at the key and addend that come out.
 */
#include "content/BasicEncryption.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/device/TolvakBuildInfo.h"
#include "platform/core/Errors.h"
#include "tests/support/EngineHarness.h"

namespace {

using kelmo::test::EngineHarness;

// True for empty text as well, since there is no letter to object to.
bool AllKeyLetters(const std::string& text) {
    return text.find_first_not_of(BasicEncryption::keyDefault()) == std::string::npos;
}

TEST(BasicEncryption, LengthsAndRoundTrips) {
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast(""), "");
    // Four digits and one filler make 5 letters. Fillers take every fourth place beginning with
    // the third, so the twelve digits of "abc" need four of them: 16 letters. The fish is a
    // surrogate pair, so eight digits and two fillers: 10.
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast("a").size(), 5u);
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast("abc").size(), 16u);
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast("\xF0\x9F\x90\x9F").size(), 10u);  // two code units

    EngineHarness h;
    const std::vector<std::string> texts = {
        "", "a", "abc", "Sea Dog & crew = 3", "caf\xC3\xA9 \xF0\x9F\x90\x9F", std::string(1000, 'x')};
    for (const std::string& text : texts) {
        const std::string fast = BasicEncryption::EncryptImmediateFast(text);
        EXPECT_TRUE(AllKeyLetters(fast)) << text;
        EXPECT_EQ(BasicEncryption::DecryptImmediateFast(fast), text);
        // The instance's form must be readable by the fast decrypt too.
        EXPECT_EQ(BasicEncryption::DecryptImmediateFast(BasicEncryption::Instance()->encryptImmediate(text)),
                  text);
    }
    // A key other than the default works only if both directions are given it.
    const std::string other = "zyxwvutsrqponmlk";
    EXPECT_EQ(
        BasicEncryption::DecryptImmediateFast(BasicEncryption::EncryptImmediateFast("harbour", other), other),
        "harbour");
}

TEST(BasicEncryption, TwoScramblesDifferOnlyInTheFillers) {
    const std::string text = "abcdefgh";
    const std::string first = BasicEncryption::EncryptImmediateFast(text);
    bool anyDiffers = false;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string again = BasicEncryption::EncryptImmediateFast(text);
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            // The place is counted from the end because the text was reversed last. In a 5-letter
            // result only i = 2 is a filler: (5 - 1 - 2) % 4 is 2.
            const bool filler = (first.size() - 1 - i) % 4 == 2;  // counted before the reversal
            if (!filler) {
                EXPECT_EQ(again[i], first[i]) << i;
            }
            // Fillers are random and may match by chance, so one difference in twenty attempts is
            // enough.
            anyDiffers |= again[i] != first[i];
        }
    }
    EXPECT_TRUE(anyDiffers);
}

TEST(BasicEncryption, KeyValidity) {
    struct Case {
        const char* key;
        bool valid;
    };
    // A key needs exactly 16 different lower-case letters. The refused ones have 15 letters, a
    // capital, a digit, a second 'a', nothing at all and 17 letters.
    for (const Case& c :
         {Case{"abcdefghijklmnop", true}, Case{"qwertyuiopasdfgh", true}, Case{"abcdefghijklmno", false},
          Case{"abcdefghijklmnoP", false}, Case{"abcdefghijklmno1", false}, Case{"abcdefghijklmnoa", false},
          Case{"", false}, Case{"abcdefghijklmnopq", false}}) {
        EXPECT_EQ(BasicEncryption::IsEncryptionKeyValid(c.key), c.valid) << c.key;
    }
    EXPECT_THROW(BasicEncryption::EncryptImmediateFast("a", std::string("short")), platform::ArgumentError);
}

TEST(BasicEncryption, FiveDigitValuesAreCutByTheFastFormOnly) {
    const std::string top = "\xEF\xBF\xBF";  // U+FFFF: its value needs five digits
    // With the addend, the value goes past FFFF. The fast form keeps four digits and a filler, 5
    // letters, and loses the text; the instance keeps all five digits, which makes 6.
    EXPECT_EQ(BasicEncryption::EncryptImmediateFast(top).size(), 5u);
    EXPECT_NE(BasicEncryption::DecryptImmediateFast(BasicEncryption::EncryptImmediateFast(top)), top);
    EngineHarness h;
    EXPECT_EQ(BasicEncryption::Instance()->encryptImmediate(top).size(), 6u);
}

TEST(BasicEncryption, MalformedTextThrowsFormatError) {
    const std::string key = BasicEncryption::keyDefault();
    const std::string zeroes = {key[0], key[0], key[15], key[0],
                                key[0]};  // the digits 0000: below the addend
    // Without their fillers the texts of 1, 4 and 7 letters leave 1, 3 and 5 digits, never a whole
    // group of four.
    for (const std::string& text : {std::string("b"), std::string("qqqq"), zeroes, std::string("qqqqqqq")}) {
        EXPECT_THROW(BasicEncryption::DecryptImmediateFast(text), platform::FormatError) << text;
    }
}

TEST(BasicEncryption, ResumableRunsTakeTurnsAndReportMalformedText) {
    EngineHarness h;
    auto scrambler = BasicEncryption::Instance();
    std::vector<std::string> results;
    auto collect =
        BasicEncryption::ReturnFunction::Keyed(1, [&](const std::string& r) { results.push_back(r); });
    scrambler->encrypt("first", collect);
    scrambler->encrypt("second", collect);  // waits its turn
    scrambler->decrypt("not scrambled!", collect);
    EXPECT_TRUE(scrambler->_pIsBusy());
    // The queue moves only when frames are stepped, and the limit of 60 turns a stuck run into a
    // failed check.
    for (int i = 0; i < 60 && results.size() < 3; ++i)
        h.Step();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(results[0]), "first");
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(results[1]), "second");
    // A queued run can't throw to its caller, so malformed text is reported by an empty result and
    // a logged error.
    EXPECT_EQ(results[2], "");
    EXPECT_TRUE(h.log().Contains(platform::LogType::Error, "[BasicEncryption] Can not decrypt"));
    EXPECT_FALSE(scrambler->_pIsBusy());

    std::string back;
    scrambler->decrypt(results[1],
                       BasicEncryption::ReturnFunction::Keyed(2, [&](const std::string& r) { back = r; }));
    for (int i = 0; i < 20 && back.empty(); ++i)
        h.Step();
    EXPECT_EQ(back, "second");
}

TEST(BasicEncryption, KeyAndAddendComeFromTheBuildInformation) {
    TolvakBuildInfo::Initialize("FORM_SCRAMBLE_KEY=zyxwvutsrqponmlk\nFORM_SCRAMBLE_ADDEND=512\n");
    EXPECT_EQ(BasicEncryption::keyDefault(), "zyxwvutsrqponmlk");
    EXPECT_EQ(BasicEncryption::addend(), 512);
    EXPECT_EQ(BasicEncryption::DecryptImmediateFast(BasicEncryption::EncryptImmediateFast("tide")), "tide");
}

TEST(BasicEncryption, InvalidBuildValuesFallBackToTheBuiltInOnes) {
    // Sixteen equal letters are no valid key, and the addend 42 is turned down too; each value
    // then has its own built-in replacement.
    TolvakBuildInfo::Initialize("FORM_SCRAMBLE_KEY=aaaaaaaaaaaaaaaa\nFORM_SCRAMBLE_ADDEND=42\n");
    EXPECT_EQ(BasicEncryption::keyDefault(), BasicEncryption::KEY_BUILT_IN);
    EXPECT_EQ(BasicEncryption::addend(), BasicEncryption::ADDEND_BUILT_IN);
}

}  // namespace
