/*
 * Checks creating textures, filling and reading their pixels, the errors for bad sizes and
 * coordinates, and how long a texture lives. Pixels are written in memory and read back as bytes,
 * while Apply is a separate, counted step.
 */
#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "tests/support/EngineHarness.h"

using platform::Color;
using platform::ColorBytes;
using platform::Texture;

TEST(Texture, CreatedTransparentAndFilledInBytes) {
    kelmo::test::EngineHarness h;
    platform::Ref<Texture> t = Texture::Create(3, 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels().size(), 6u);
    // (2, 1) is the last pixel of a 3 by 2 texture.
    EXPECT_EQ(t->GetPixel(2, 1), ColorBytes(0, 0, 0, 0));
    t->Fill(Color(1, 0.5f, 0, 1));
    // Channels are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(t->GetPixel(0, 0), ColorBytes(255, 128, 0, 255));
    EXPECT_EQ(t->applyCount(), 0);
    t->Apply();
    EXPECT_EQ(t->applyCount(), 1);
    EXPECT_EQ(t->GetType().qualifiedName, "platform.Texture");
}

TEST(Texture, SizesAndCoordinatesAreChecked) {
    kelmo::test::EngineHarness h;
    EXPECT_THROW(Texture::Create(0, 1), platform::ArgumentOutOfRangeError);
    EXPECT_THROW(Texture::Create(1, -1), platform::ArgumentOutOfRangeError);
    platform::Ref<Texture> t = Texture::Create(2, 1);
    EXPECT_THROW(t->GetPixel(2, 0), platform::IndexOutOfRangeError);
    // The array must match the size exactly; one colour is too few for 2 by 1.
    EXPECT_THROW(t->SetPixels({Color::red()}), platform::ArgumentError);
    t->SetPixels({Color::red(), Color::blue()});
    EXPECT_EQ(t->GetPixel(1, 0), ColorBytes(0, 0, 255, 255));
}

TEST(Texture, LivesUntilQuit) {
    // Declared outside the block so that the reference outlives the harness and can be tested
    // after the engine has gone.
    platform::Ref<Texture> t;
    {
        kelmo::test::EngineHarness h;
        t = Texture::Create(1, 1);
        h.Step();
        EXPECT_TRUE(t);
    }
    EXPECT_FALSE(t);
}
