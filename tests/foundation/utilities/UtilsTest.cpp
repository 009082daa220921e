/*
 * Checks an id counter, three text formatters, a texture maker and a few platform constants. The
 * formatter tests are tables of input and exact expected text, so a change in rounding, padding or
 * word splitting shows up as a single failing row. Only the texture test needs the engine harness.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "foundation/utilities/SimpleIntegerIdGenerator.h"
#include "foundation/utilities/Utils.h"
#include "tests/support/EngineHarness.h"

TEST(SimpleIntegerIdGenerator, CountsFromZeroAndResets) {
    VeskaEngine::SimpleIntegerIdGenerator ids;
    // Reading _pNew advances the counter, so each call here takes an id.
    EXPECT_EQ(ids._pNew(), 0);
    EXPECT_EQ(ids._pNew(), 1);
    EXPECT_EQ(ids._pNew(), 2);
    ids.Reset();
    EXPECT_EQ(ids._pNew(), 0);
}

TEST(Utils, MemSizeToString) {
    struct Case {
        std::int64_t bytes;
        const char* format;
        int minSuffixLength;
        const char* expected;
    };
    // The unit moves up at each factor of 1024, judged by magnitude, so 1536 gives 1.5 KB and
    // -2048 gives -2.0 KB. TB is the last unit, so 2^50 bytes reads as 1024.0 TB. A minimum suffix
    // length of 3 pads "B" with two spaces and "MB" with one. The largest int64 rounds to 2^63 as
    // a float, and 2^63 / 2^40 is 8388608.
    const Case cases[] = {
        {0, "0.0", 0, "0.0 B"},
        {1023, "0.0", 0, "1023.0 B"},
        {1024, "0.0", 0, "1.0 KB"},
        {1536, "0.0", 0, "1.5 KB"},
        {1048576, "0.0", 0, "1.0 MB"},
        {std::int64_t{1} << 30, "0.0", 0, "1.0 GB"},
        {std::int64_t{1} << 50, "0.0", 0, "1024.0 TB"},
        {-2048, "0.0", 0, "-2.0 KB"},
        {5, "0.0", 3, "5.0 B  "},
        {5, "0.0", 1, "5.0 B"},
        {3 * 1024 * 1024, "0.0", 3, "3.0 MB "},
        {2560, "0", 0, "3 KB"},
        {2560, "0.00", 0, "2.50 KB"},
        // The size passes through a float: 2^24 + 1 bytes reads as 2^24.
        {(std::int64_t{1} << 24) + 1, "0.000000", 0, "16.000000 MB"},
        {std::numeric_limits<std::int64_t>::max(), "0.0", 0, "8388608.0 TB"},
        {std::numeric_limits<std::int64_t>::min(), "0.0", 0, "-8388608.0 TB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::MemSizeToString(c.bytes, c.format, c.minSuffixLength), c.expected) << c.bytes;
    }
    EXPECT_EQ(Utils::MemSizeToString(1536), "1.5 KB") << "defaults";
}

TEST(Utils, MakeSafeIDStr) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a-b c", "a_b_c"},           {"", ""},
        {"Timer_01", "Timer_01"},     {"caf\xC3\xA9", "caf_"},  // one UTF-16 unit, one "_"
        {"x\xF0\x9F\x90\x9F", "x__"},                           // a surrogate pair is two units
        {"a.b/c\\d", "a_b_c_d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::MakeSafeIDStr(c.in), c.out) << c.in;
}

TEST(Utils, FormatLikeInspectorVariable) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Leading underscores go and the first letter is raised, but inner underscores stay. A space
    // goes before a capital that follows a lower-case letter, or that ends a run of capitals and
    // starts a word, as the S in "HTTPServerURL". A capital after a digit or underscore gets none.
    const Case cases[] = {
        {"_myFieldName", "My Field Name"},
        {"URLPath", "URL Path"},
        {"speed2D", "Speed2D"},
        {"my_fieldName", "My_field Name"},
        {"", ""},
        {"___", ""},
        {"__hullCapacity", "Hull Capacity"},
        {"x", "X"},
        {"HTTPServerURL", "HTTP Server URL"},
        {"a_B", "A_B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::FormatLikeInspectorVariable(c.in), c.out) << c.in;
}

TEST(Utils, GetSolidTextureFillsAndApplies) {
    kelmo::test::EngineHarness h;
    platform::Ref<platform::Texture> texture = Utils::GetSolidTexture(platform::Color(1, 0, 0, 0.5f), 4, 2);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->height(), 2);
    // An alpha of 0.5 scales to 127.5 and is stored as 128.
    for (const platform::ColorBytes& pixel : texture->pixels())
        EXPECT_EQ(pixel, platform::ColorBytes(255, 0, 0, 128));
    // One apply covers all eight pixels, not one for each.
    EXPECT_EQ(texture->applyCount(), 1);
    platform::Ref<platform::Texture> single = Utils::GetSolidTexture(platform::Color::white());
    EXPECT_EQ(single->pixels().size(), 1u);
    EXPECT_NE(single, texture);
}

TEST(UwpUtils, ConstantsAndQueries) {
    EXPECT_EQ(UwpUtils::PRODUCT_CODE, "KELDRO");
    EXPECT_EQ(UwpUtils::EXE_NAME, "KELDRO.exe");
    // Both queries are false here, so neither may be taken as the opposite of the other.
    EXPECT_FALSE(UwpUtils::_pIsDeviceMobile());
    EXPECT_FALSE(UwpUtils::_pIsDeviceDesktop());
}
