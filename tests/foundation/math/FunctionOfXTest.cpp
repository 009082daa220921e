/*
 * Checks a function built as a sum of power terms: its value, its readable description and its
 * trip through the record serializer. Each segment has a multiplier and either a whole or a
 * fractional power, chosen by a flag, and the small builders below create both kinds. Run leaves
 * its result and working values in the object, while the description call sorts the segment array
 * it is given, so the tests check these side effects too.
 */
#include "foundation/math/FunctionOfX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/reflect/RecordJson.h"

namespace {

using Segment = FunctionOfX::FunctionSegment;

// Leaves the flag false, so the whole power counts.
Segment Whole(float multiplier, int power) {
    Segment s;
    s._multiplier = multiplier;
    s._powerInt = power;
    return s;
}

// Sets the flag, so the fractional power counts and the whole one stays at 0 unused.
Segment Fractional(float multiplier, float power) {
    Segment s;
    s._multiplier = multiplier;
    s._doUsePowerFloat = true;
    s._powerFloat = power;
    return s;
}

FunctionOfX Make(std::vector<Segment> segments) {
    FunctionOfX f;
    f._segments = std::move(segments);
    return f;
}

TEST(FunctionOfX, ANewSegmentAndFunctionHoldNothing) {
    const Segment s;
    EXPECT_EQ(s._multiplier, 0.0f);
    EXPECT_EQ(s._powerInt, 0);
    EXPECT_FALSE(s._doUsePowerFloat);
    EXPECT_EQ(s._powerFloat, 0.0f);
    FunctionOfX f;
    EXPECT_TRUE(f._segments.empty());
    EXPECT_EQ(f.Run(3.0f), 0.0f);
    // An empty array and a null pointer give the same "0", so callers need not tell them apart.
    EXPECT_EQ(FunctionOfX::MakeFunctionDescriptionString(&f._segments), "0");
    EXPECT_EQ(FunctionOfX::MakeFunctionDescriptionString(nullptr), "0");
}

TEST(FunctionOfX, RunSumsTheTermsAndKeepsItsWorkingState) {
    struct Case {
        std::vector<Segment> segments;
        float x;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The first case is 3 * 4 + 2 * 2 - 1 = 15, and the second shows that the order of the terms
    // does not matter. A fractional power of 0 gives 1 even at x = 0, so that term is its
    // multiplier 4; 0.5 times the square root of 16 is 2.
    for (const Case& c :
         {Case{{Whole(3, 2), Whole(2, 1), Whole(-1, 0)}, 2, 15},
          Case{{Whole(-1, 0), Whole(3, 2), Whole(2, 1)}, 2, 15},
          Case{{Whole(1, -2)}, 5, 1} /* a power below 1 multiplies nothing */, Case{{Whole(2, 3)}, -2, -16},
          Case{{Fractional(4, 0)}, 0, 4}, Case{{Fractional(4, 0)}, 7, 4}, Case{{Fractional(3, 1)}, 7, 21},
          Case{{Fractional(0.5f, 0.5f)}, 16, 2}, Case{{Fractional(1, -1)}, 0, inf}}) {
        FunctionOfX f = Make(c.segments);
        EXPECT_EQ(f.Run(c.x), c.expected) << c.x;
        EXPECT_EQ(f.returnValue, c.expected);
        EXPECT_EQ(f.x, static_cast<int>(c.segments.size()));
    }
    FunctionOfX f = Make({Fractional(1, 0.5f)});
    // NaN never equals itself, so this case cannot sit in the table above.
    EXPECT_TRUE(std::isnan(f.Run(-4)));
    FunctionOfX cube = Make({Whole(1, 3)});
    cube.Run(2);
    // The power loop's value stays readable after the run: 2 * 2 * 2 = 8.
    EXPECT_EQ(cube.tempPow, 8.0f);
    EXPECT_EQ(cube.y, 3);
}

TEST(FunctionOfX, DescriptionReadsHighestPowerFirst) {
    struct Case {
        std::vector<Segment> segments;
        const char* expected;
    };
    // A multiplier of 1 is left out unless the power is 0, while -1 is written out. A negative
    // term brings its own sign in place of the " + ", and a multiplier of 0 is still listed.
    for (const Case& c :
         {Case{{Whole(3, 2), Whole(2, 1), Whole(-1, 0)}, "3x^2 + 2x -1"},
          Case{{Whole(-1, 0), Whole(2, 1), Whole(3, 2)}, "3x^2 + 2x -1"},
          Case{{Whole(2, 1), Whole(-1, 0), Whole(3, 2)}, "3x^2 + 2x -1"}, Case{{Whole(1, 0)}, "1"},
          Case{{Whole(1, 1)}, "x"}, Case{{Fractional(0.5f, 0.5f)}, "0.5x^0.5"}, Case{{Whole(1, -2)}, "x^-2"},
          Case{{Whole(-1, 1)}, "-1x"}, Case{{Whole(1, 2), Whole(1, 0)}, "x^2 + 1"},
          Case{{Whole(0, 3)}, "0x^3"}, Case{{Fractional(2.5f, 1.5f), Whole(-3, 2)}, "-3x^2 + 2.5x^1.5"}}) {
        // The cases are const and the call reorders its argument, so each case works on a copy.
        std::vector<Segment> segments = c.segments;
        EXPECT_EQ(FunctionOfX::MakeFunctionDescriptionString(&segments), c.expected);
    }
}

TEST(FunctionOfX, DescriptionSortsTheArrayInPlace) {
    std::vector<Segment> segments = {Whole(1, 0), Fractional(1, 2.5f), Whole(5, 1), Whole(7, 1), Whole(2, 3)};
    FunctionOfX::MakeFunctionDescriptionString(&segments);
    std::vector<float> powers;
    for (const Segment& s : segments)
        powers.push_back(s._doUsePowerFloat ? s._powerFloat : s._powerInt);
    // Whole and fractional powers sort together by the one that counts, so 2.5 falls between 3 and
    // 1.
    EXPECT_EQ(powers, (std::vector<float>{3, 2.5f, 1, 1, 0}));
    // Equal powers keep their order.
    EXPECT_EQ(segments[2]._multiplier, 5.0f);
    EXPECT_EQ(segments[3]._multiplier, 7.0f);

    // A NaN power cannot be ordered; the sort still stays within the array.
    std::vector<Segment> odd = {Whole(1, 1), Fractional(1, std::nanf("")), Whole(1, 3), Whole(1, 2)};
    FunctionOfX::MakeFunctionDescriptionString(&odd);
    EXPECT_EQ(odd.size(), 4u);
}

TEST(FunctionOfX, DesignerFieldsRoundTripThroughTheRecordSerializer) {
    FunctionOfX f = Make({Whole(3, 2), Fractional(-0.5f, 0.25f)});
    f._functionDescriptionString = "3x^2 -0.5x^0.25";
    f.returnValue = 42.0f;  // working state is not designer data
    const std::string json = platform::ToJson(f);
    FunctionOfX back;
    ASSERT_TRUE(platform::FromJson(json, back)) << json;
    ASSERT_EQ(back._segments.size(), 2u);
    EXPECT_EQ(back._segments[0]._powerInt, 2);
    EXPECT_TRUE(back._segments[1]._doUsePowerFloat);
    EXPECT_EQ(back._segments[1]._powerFloat, 0.25f);
    EXPECT_EQ(back._functionDescriptionString, f._functionDescriptionString);
    // Must come before the Run below, which writes this field.
    EXPECT_EQ(back.returnValue, 0.0f);
    EXPECT_EQ(back.Run(2), f.Run(2));
}

}  // namespace
