#pragma once
// Water: the height of a water surface described by a material, by the formula the water
// shader uses for its vertices, so that what floats on the water sits where the water is drawn.
//
//   h(x, z, t) = level + sum over i of  a_i * sin(2 * pi / L_i * (x * cos(q_i) + z * sin(q_i) - s_i * t))
//
// - level: the float property "_WaterLevel" (0 when the material has none);
// - wave i (i = 0..3): the vector property "_Wave0" … "_Wave3" = (q_i, a_i, L_i, s_i): the
//   direction the crests travel, in degrees from +X towards +Z; the amplitude; the wavelength
//   (world units); the speed (world units a second). A wave the material does not set adds
//   nothing, nor does one whose wavelength is 0 or less or whose values are not all finite;
// - t: the scaled game time (`Time::time()`), x and z the world position (its y is not used).
//
// Without waves the height is exactly the level; without a material (empty or destroyed) it is
// 0. A position whose x or z is not finite gives the level. Nothing here throws.

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"

namespace platform {

class Water {
public:
    static constexpr const char* kLevelProperty = "_WaterLevel";
    static constexpr int kMaxWaves = 4;
    static constexpr const char* kWaveProperties[kMaxWaves] = {"_Wave0", "_Wave1", "_Wave2", "_Wave3"};

    /// The surface height of `material`'s water at `position` now.
    static float SurfaceHeight(const Ref<Material>& material, Vector3 position);
};

}  // namespace platform
