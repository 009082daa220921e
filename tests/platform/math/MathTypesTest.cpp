// What every math value type shares: its engine name and zeros when default-constructed.
#include <gtest/gtest.h>

#include "platform/math/Box.h"
#include "platform/math/Color.h"
#include "platform/math/ColorBytes.h"
#include "platform/math/Scalar.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Plane.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace {

// Looks at the stored bytes instead of using ==, because -0.0f compares equal to zero yet has its
// sign bit set. Reading through unsigned char is allowed for any object. Padding bytes would be
// examined too, so this suits types that have none.
template <class T>
bool AllBytesZero(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// Zero is the rule even where another default might be expected: a default quaternion or matrix is
// not the identity, and a default ray has no direction. Code that needs an identity has to ask for
// it.
TEST(MathTypes, DefaultConstructedValuesAreZeros) {
    EXPECT_TRUE(AllBytesZero(platform::Vector2()));
    EXPECT_TRUE(AllBytesZero(platform::Vector3()));
    EXPECT_TRUE(AllBytesZero(platform::Vector4()));
    EXPECT_TRUE(AllBytesZero(platform::Quaternion()));
    EXPECT_TRUE(AllBytesZero(platform::Matrix4()));
    EXPECT_TRUE(AllBytesZero(platform::Ray()));
    EXPECT_TRUE(AllBytesZero(platform::Box()));
    EXPECT_TRUE(AllBytesZero(platform::Rect()));
    EXPECT_TRUE(AllBytesZero(platform::Plane()));
    EXPECT_TRUE(AllBytesZero(platform::Color()));
    EXPECT_TRUE(AllBytesZero(platform::ColorBytes()));
}

// The names join namespace and type with a dot, not with the C++ "::". They are compared as exact
// strings, so renaming a type or its namespace shows up here.
TEST(MathTypes, QualifiedNames) {
    EXPECT_EQ(platform::TypeName<platform::Vector2>(), "platform.Vector2");
    EXPECT_EQ(platform::TypeName<platform::Vector3>(), "platform.Vector3");
    EXPECT_EQ(platform::TypeName<platform::Vector4>(), "platform.Vector4");
    EXPECT_EQ(platform::TypeName<platform::Quaternion>(), "platform.Quaternion");
    EXPECT_EQ(platform::TypeName<platform::Matrix4>(), "platform.Matrix4");
    EXPECT_EQ(platform::TypeName<platform::Ray>(), "platform.Ray");
    EXPECT_EQ(platform::TypeName<platform::Box>(), "platform.Box");
    EXPECT_EQ(platform::TypeName<platform::Rect>(), "platform.Rect");
    EXPECT_EQ(platform::TypeName<platform::Plane>(), "platform.Plane");
    EXPECT_EQ(platform::TypeName<platform::Color>(), "platform.Color");
    EXPECT_EQ(platform::TypeName<platform::ColorBytes>(), "platform.ColorBytes");
    EXPECT_EQ(platform::TypeName<platform::Scalar>(), "platform.Scalar");
    // The simple name is the same text without the namespace part.
    EXPECT_EQ(platform::SimpleTypeName<platform::Vector3>(), "Vector3");
}

}  // namespace
