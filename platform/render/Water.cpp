/*
 * Evaluates the water height on the CPU from a material's properties and the game clock. It starts
 * from the level and adds one sine per usable wave, keeping no state between calls.
 */
#include "platform/render/Water.h"

#include <cmath>

#include "platform/core/Time.h"

namespace platform {

float Water::SurfaceHeight(const Ref<Material>& material, Vector3 position) {
    const Material* water = material.Get();
    if (!water)
        return 0.0f;
    const MaterialProperties& properties = water->properties();
    const float level = properties.FindFloatProperty(kLevelProperty).value_or(0.0f);
    if (!std::isfinite(position.x) || !std::isfinite(position.z))
        return level;
    constexpr double kTwoPi = 6.283185307179586;
    constexpr double kDegrees = kTwoPi / 360.0;
    // In double: the phase grows with the game time, and a long session would blur it in float.
    const double t = Time::timeAsDouble();
    double waves = 0.0;
    for (const char* name : kWaveProperties) {
        const std::optional<Vector4> wave = properties.FindVectorProperty(name);
        if (!wave)
            continue;
        const double angle = wave->x * kDegrees, amplitude = wave->y, wavelength = wave->z, speed = wave->w;
        // The negated test also skips a NaN wavelength, and zero must not reach the division
        // below.
        if (!(wavelength > 0.0) || !std::isfinite(angle) || !std::isfinite(amplitude) ||
            !std::isfinite(wavelength) || !std::isfinite(speed))
            continue;
        // Distance along the wave's direction: at 0 degrees it is x, at 90 degrees practically z.
        const double along = position.x * std::cos(angle) + position.z * std::sin(angle);
        // With amplitude 0.5, wavelength 4 and speed 1, a point at distance 1 and time 0 gets 0.5
        // * sin(pi / 2) = 0.5.
        waves += amplitude * std::sin(kTwoPi / wavelength * (along - speed * t));
    }
    return static_cast<float>(level + waves);
}

}  // namespace platform
