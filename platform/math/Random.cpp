/*
 * Draws pseudo-random integers, floats, points and rotations. NextUInt is the source of bits for
 * the other draws, which call it directly or through Value and Range, so they share one four-word
 * state and the order of calls decides the results. The static Random functions forward to
 * whichever generator is current, the installed one or a built-in default. The same seed followed
 * by the same calls repeats the same values.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace platform {

namespace {
// Not owned: whoever installs a generator must keep it alive until another one, or null, is
// installed. Null selects the default generator.
RandomGenerator* g_installed = nullptr;

RandomGenerator& DefaultGenerator() {
    static RandomGenerator generator;
    return generator;
}

// k must lie in 1..31, since a shift by 32 bits is undefined; the callers here use 7 and 11.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32-style expansion so that neighbouring seeds give unrelated states.
std::uint32_t Mix(std::uint32_t& z) {
    // z is taken by reference and keeps this step, so successive calls return different words from
    // one seed.
    z += 0x9E3779B9u;
    std::uint32_t r = z;
    r = (r ^ (r >> 16)) * 0x85EBCA6Bu;
    r = (r ^ (r >> 13)) * 0xC2B2AE35u;
    return r ^ (r >> 16);
}
}  // namespace

RandomGenerator::RandomGenerator(std::uint32_t seed) { Seed(seed); }

void RandomGenerator::Seed(std::uint32_t seed) {
    std::uint32_t z = seed;
    for (auto& word : s_) word = Mix(z);
    // An all-zero state would stay zero forever, because NextUInt only shifts, rotates, multiplies
    // and XORs it.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Both the result and t need the old s_[1], so they are taken before the XOR steps change it.
    // Reordering the steps below changes the sequence for every seed.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int max) {
    // An empty range returns without drawing, so it does not advance the state.
    if (max <= min) return min;
    // The widest span, INT_MAX - INT_MIN, overflows int, hence the 64-bit subtraction. The offset
    // below stays under span: for Range(5, 10) the span is 5, and a draw of 2^31 gives offset 2
    // and result 7.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto the span without a modulo.
    const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

float RandomGenerator::Value() {
    // 24 bits over 2^24 - 1 reaches both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    const float t = Value();
    const float result = min + (max - min) * t;
    // Rounding can step just past an end; keep the result inside [min, max].
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return result < lo ? lo : (result > hi ? hi : result);
}

double RandomGenerator::NextDouble() {
    // One draw fills bits 21 to 52 and the top 21 bits of the other fill bits 0 to 20, giving 53
    // bits, as many as a double holds exactly.
    const std::uint64_t bits = (static_cast<std::uint64_t>(NextUInt()) << 21) ^ (NextUInt() >> 11);
    return static_cast<double>(bits & ((1ull << 53) - 1)) / 9007199254740992.0;
}

Vector3 RandomGenerator::PointInsideUnitSphere() {
    // Rejection sampling keeps the distribution uniform in volume.
    for (;;) {
        // About 52% of the cube's points fall in the sphere, so the number of draws used varies
        // from call to call.
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.magnitudeSquared() <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::PointOnUnitSphere() {
    for (;;) {
        const Vector3 p = PointInsideUnitSphere();
        const float m = p.magnitude();
        // Points very near the centre are redrawn, because dividing by a tiny length would magnify
        // rounding errors.
        if (m > 1e-4f) return p / m;
    }
}

Vector2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.magnitudeSquared() <= 1.0f) return p;
    }
}

Quaternion RandomGenerator::Rotation() {
    // Shoemake's method: uniform over rotations.
    const float u1 = Value();
    const float u2 = Value() * 6.28318530718f;
    const float u3 = Value() * 6.28318530718f;
    // Value() stays within [0, 1], so neither root gets a negative argument. The squares of a and
    // b add up to 1, which makes the quaternion unit length up to rounding.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

// Looked up on every call, so Install takes effect from the next draw.
RandomGenerator& Random::Generator() { return g_installed ? *g_installed : DefaultGenerator(); }
void Random::Install(RandomGenerator* generator) { g_installed = generator; }
int Random::Range(int min, int max) { return Generator().Range(min, max); }
float Random::Range(float min, float max) { return Generator().Range(min, max); }
float Random::value() { return Generator().Value(); }
// Reseeds only the current generator; one that is not installed at that moment keeps its state.
void Random::InitState(std::uint32_t seed) { Generator().Seed(seed); }

}  // namespace platform

namespace platform {
Vector3 Random::PointInsideUnitSphere() { return Generator().PointInsideUnitSphere(); }
Vector3 Random::PointOnUnitSphere() { return Generator().PointOnUnitSphere(); }
Vector2 Random::insideUnitCircle() { return Generator().InsideUnitCircle(); }
Quaternion Random::rotation() { return Generator().Rotation(); }
}  // namespace platform
