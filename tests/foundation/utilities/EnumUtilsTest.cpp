/*
 * Checks two ways of matching loose input against an enum: a strict test for a declared name, and
 * a parse that also takes numbers and comma-separated lists. Both work on a probe enum whose names
 * are registered through KELMO_ENUM. Its non-zero values are separate bits, so a combined list
 * gives a number that no single member has.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/utilities/EnumUtils.h"

enum class EUtilsProbe : int { NONE = 0, WOOD = 1, PLASTIC = 2, METAL = 4 };
KELMO_ENUM(EUtilsProbe, "EUtilsProbe",
           {{EUtilsProbe::NONE, "NONE"},
            {EUtilsProbe::WOOD, "WOOD"},
            {EUtilsProbe::PLASTIC, "PLASTIC"},
            {EUtilsProbe::METAL, "METAL"}})

using VeskaEngine::EnumUtils;

TEST(EnumUtils, EnumHasValueMatchesNamesOnly) {
    EXPECT_TRUE(EnumUtils::EnumHasValue<EUtilsProbe>(std::string("WOOD")));
    EXPECT_TRUE(EnumUtils::EnumHasValue<EUtilsProbe>("METAL"));
    EXPECT_FALSE(EnumUtils::EnumHasValue<EUtilsProbe>("wood")) << "case-sensitive";
    EXPECT_FALSE(EnumUtils::EnumHasValue<EUtilsProbe>(1)) << "a number is not a name";
    // ToEnum accepts this same text in the next test and reads it as WOOD; here digits and
    // surrounding blanks both make the match fail.
    EXPECT_FALSE(EnumUtils::EnumHasValue<EUtilsProbe>("1"));
    EXPECT_FALSE(EnumUtils::EnumHasValue<EUtilsProbe>(" WOOD"));
    EXPECT_TRUE(EnumUtils::EnumHasValue<EUtilsProbe>(EUtilsProbe::PLASTIC));
}

TEST(EnumUtils, ToEnumParsesNamesNumbersAndFlags) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Listed names combine, so "WOOD, METAL" gives 1 and 4 as 5. A number need not belong to a
    // member, which is why 8 and -1 pass, but one too large for the enum's int fails. One bad or
    // empty part fails the whole list.
    const Case cases[] = {
        {"WOOD", true, 1},
        {"1", true, 1},
        {" PLASTIC ", true, 2},
        {"WOOD, METAL", true, 5},
        {"WOOD,PLASTIC", true, 3},
        {"8", true, 8},
        {"-1", true, -1},
        {"wood", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"WOOD,", false, 0},
        {"WOOD, GLASS", false, 0},
        {"1x", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        EUtilsProbe value = EUtilsProbe::NONE;
        EXPECT_EQ(EnumUtils::ToEnum<EUtilsProbe>(std::string(c.text), value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(static_cast<int>(value), c.value) << c.text;
        } else {
            EXPECT_EQ(value, EUtilsProbe::NONE) << "a failed parse leaves the value";
        }
    }
    EUtilsProbe fromNumber = EUtilsProbe::NONE;
    EXPECT_TRUE(EnumUtils::ToEnum(2, fromNumber));
    EXPECT_EQ(fromNumber, EUtilsProbe::PLASTIC);
}
