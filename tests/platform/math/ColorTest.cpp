/*
 * These tests check a float colour and its byte counterpart, and the conversions between them.
 * Float colours are compared with their own approximate equality or a small tolerance, while byte
 * colours are compared exactly. Colour arithmetic keeps values outside 0 to 1, and clamping takes
 * place in the conversion to bytes and in the operations that ask for it. Both round trips,
 * through hue, saturation and value and through bytes, must give back the starting colour.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/math/Color.h"
#include "platform/math/ColorBytes.h"

using platform::Color;
using platform::ColorBytes;

namespace {

TEST(Color, DefaultIsTransparentBlackAndTheConstructorDefaultsAlphaToOne) {
    const Color none;
    EXPECT_EQ(none.r + none.g + none.b + none.a, 0.0f);
    EXPECT_TRUE(none == Color::clear());
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_TRUE(Color::grey() == Color::gray());
    EXPECT_TRUE(Color::gray() == Color(0.5f, 0.5f, 0.5f, 1));
    // Addition neither clamps nor spares alpha: three opaque colours add up to an alpha of 3.
    EXPECT_TRUE(Color::red() + Color::green() + Color::blue() == Color(1, 1, 1, 3));
}

TEST(Color, EqualityIsApproximateAsForVectors) {
    // The tolerance lies between the two differences tried here, 9e-6 and 2e-5.
    EXPECT_TRUE(Color(1, 0, 0, 1) == Color(1 + 9e-6f, 0, 0, 1));
    EXPECT_FALSE(Color(1, 0, 0, 1) == Color(1 + 2e-5f, 0, 0, 1));
    EXPECT_FALSE(Color(1, 0, 0, 1) == Color(1, 0, 0, 0.99f));  // alpha counts
}

TEST(Color, ArithmeticAndInterpolation) {
    EXPECT_TRUE(Color(1, 0.5f, 0.2f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f) == Color(0.5f, 0.25f, 0.1f, 0.5f));
    EXPECT_TRUE(Color(1, 0.5f, 0.2f, 1) * 2.0f == Color(2, 1, 0.4f, 2));
    EXPECT_TRUE(Color(1, 1, 1, 1) / 4.0f == Color(0.25f, 0.25f, 0.25f, 0.25f));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.25f) == Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3.0f) == Color::white());
    // Nothing is limited here: 0 + (1 - 0) * 2 gives 2 in all four components.
    EXPECT_TRUE(Color::LerpUnclamped(Color::clear(), Color(1, 1, 1, 1), 2.0f) == Color(2, 2, 2, 2));
    EXPECT_FLOAT_EQ(Color(1, 1, 1).luminance(), 1.0f);
    EXPECT_FLOAT_EQ(Color(1, 0, 0).luminance(), 0.299f);
    // Alpha is left out of the maximum, otherwise the answer would be 5.
    EXPECT_EQ(Color(0.2f, 0.7f, 0.4f, 5.0f).maxComponent(), 0.7f);
    Color c;
    c[3] = 0.5f;
    EXPECT_EQ(c.a, 0.5f);
    EXPECT_THROW((void)c[4], platform::IndexOutOfRangeError);
}

TEST(Color, HsvRoundTrip) {
    struct Case {
        Color rgb;
        float h;
        float s;
        float v;
    };
    // Yellow is not pure (1, 1, 0): its expected numbers follow from green 235/255 and blue 4/255,
    // so the hue is (231/251)/6. For (0.2, 0.4, 0.3) green is largest and the spread is 0.2, so
    // the hue is (2 + 0.1/0.2)/6 = 5/12. For (1, 0, 0.5) the raw hue is -1/12, which wraps to
    // 11/12. Greys have no hue and report 0.
    for (const Case& c : {Case{Color::red(), 0.0f, 1.0f, 1.0f},
                          {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
                          {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
                          {Color::yellow(), 231.0f / 251.0f / 6.0f, 251.0f / 255.0f, 1.0f},
                          {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
                          {Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
                          {Color(0.2f, 0.4f, 0.3f), 5.0f / 12.0f, 0.5f, 0.4f},
                          {Color::gray(), 0.0f, 0.0f, 0.5f},
                          {Color::black(), 0.0f, 0.0f, 0.0f},
                          {Color(1, 0, 0.5f), 11.0f / 12.0f, 1.0f, 1.0f}}) {
        // Starting at -1, outside the expected results, exposes an output that was never written.
        float h = -1, s = -1, v = -1;
        Color::ToHsv(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
        const Color back = Color::FromHsv(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f) << c.rgb;
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f) << c.rgb;
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f) << c.rgb;
        EXPECT_EQ(back.a, 1.0f);
    }
    // Hue wraps; values above 1 stay unless clamped.
    EXPECT_TRUE(Color::FromHsv(1.0f, 1, 1) == Color::red());
    EXPECT_TRUE(Color::FromHsv(1.5f, 1, 1) == Color::cyan());
    // Value 2 with saturation 0.5 gives (2, 1, 1). Passing false as the last argument limits red
    // to 1 as well.
    EXPECT_TRUE(Color::FromHsv(0, 0.5f, 2.0f) == Color(2, 1, 1));
    EXPECT_TRUE(Color::FromHsv(0, 0.5f, 2.0f, false) == Color(1, 1, 1));
}

TEST(Color, TextHasThreeDecimals) {
    EXPECT_EQ(Color::red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    // 0.0625 is held exactly, so it is a true tie at three decimals and must go up to 0.063;
    // rounding half to even would print 0.062.
    EXPECT_EQ(Color(0.0625f, 0.5f, 0.25f, 0.1234f).ToString(), "RGBA(0.063, 0.500, 0.250, 0.123)");
}

TEST(ColorBytes, FromColorRoundsAndClamps) {
    struct Case {
        float component;
        int byte;
    };
    // Components are scaled by 255 and rounded, not truncated: 0.998 gives 254.49 and so 254,
    // while 0.999 gives 254.745 and so 255. NaN has to map to a defined byte, here 0.
    for (const Case& c : {Case{0.0f, 0},
                          {1.0f, 255},
                          {0.5f, 128},
                          {0.2f, 51},
                          {1.5f, 255},
                          {-0.2f, 0},
                          {0.998f, 254},
                          {0.999f, 255},
                          {2.0f / 255.0f, 2},
                          {std::nanf(""), 0}}) {
        const ColorBytes bytes(Color(c.component, 0, 0, 1));
        EXPECT_EQ(bytes.r, c.byte) << c.component;
        EXPECT_EQ(bytes.a, 255);
    }
    // 0.5 × 255 = 127.5 exactly: ties go to the even byte.
    EXPECT_EQ(ColorBytes(Color(0.5f, 0.5f, 0.5f, 0.5f)), ColorBytes(128, 128, 128, 128));
}

TEST(ColorBytes, ToColorDividesBy255AndRoundTrips) {
    const Color c = static_cast<Color>(ColorBytes(255, 0, 51, 128));
    EXPECT_TRUE(c == Color(1, 0, 0.2f, 128.0f / 255.0f));
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end. Every byte value is tried in all four channels.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const ColorBytes bytes(byte, byte, byte, byte);
        EXPECT_EQ(ColorBytes(static_cast<Color>(bytes)), bytes) << value;
    }
    EXPECT_EQ(ColorBytes().r + ColorBytes().a, 0);
    EXPECT_EQ(ColorBytes(255, 0, 7, 255).ToString(), "RGBA(255, 0, 7, 255)");
}

}  // namespace
