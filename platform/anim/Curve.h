#pragma once
// Curve: a keyframed curve, a value over time. Each key has a time, a value and the slopes on
// either side of it (in value per second); between two keys the curve is the cubic Hermite
// spline through them with the left key's out-tangent and the right key's in-tangent. Before
// the first key and after the last, the wrap modes decide: hold the end value, repeat the keys'
// span, or run it back and forth.
//
// A value type: copying a curve copies its keys. Content sets it as a record:
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...],
//    "preWrap": "Clamp", "postWrap": "Loop"}

#include <cstddef>
#include <vector>

#include "platform/reflect/Reflection.h"

namespace platform {

/// What a curve does outside its keys' span.
enum class CurveWrap {
    Clamp,     // the first (or last) key's value
    Loop,      // the span repeats
    PingPong,  // the span runs forward, then backward, and again
};

struct CurveKey {
    KELMO_RECORD(CurveKey, "platform.CurveKey")
public:
    float time = 0.0f;
    float value = 0.0f;
    /// Slope arriving at the key (from the left).
    float inTangent = 0.0f;
    /// Slope leaving the key (to the right).
    float outTangent = 0.0f;

    friend bool operator==(const CurveKey&, const CurveKey&) = default;
    static void Reflect(TypeBuilder<CurveKey>& t);
};

class Curve {
    KELMO_RECORD(Curve, "platform.Curve")
public:
    /// An empty curve: it evaluates to 0 everywhere.
    Curve() = default;
    /// A curve through `keys` (put in time order).
    explicit Curve(std::vector<CurveKey> keys);

    /// The value at `time`; 0 for an empty curve, the key's value for a single key.
    float Evaluate(float time) const;

    /// The keys in time order.
    const std::vector<CurveKey>& keys() const;
    /// Replaces every key; they are put in time order (keys of equal time keep their order).
    void SetKeys(std::vector<CurveKey> keys);
    std::size_t keyCount() const { return keys_.size(); }

    CurveWrap preWrap() const { return preWrap_; }
    void SetPreWrap(CurveWrap wrap) { preWrap_ = wrap; }
    CurveWrap postWrap() const { return postWrap_; }
    void SetPostWrap(CurveWrap wrap) { postWrap_ = wrap; }

    friend bool operator==(const Curve& a, const Curve& b);

    static void Reflect(TypeBuilder<Curve>& t);

private:
    void SortKeys() const;

    // Content writes the keys as they stand in the file; they are put in time order the first
    // time the curve is read, so that a file listing them out of order still evaluates.
    mutable std::vector<CurveKey> keys_;
    CurveWrap preWrap_ = CurveWrap::Clamp;
    CurveWrap postWrap_ = CurveWrap::Clamp;
};

}  // namespace platform

KELMO_ENUM(platform::CurveWrap, "platform.CurveWrap",
           {{platform::CurveWrap::Clamp, "Clamp"},
            {platform::CurveWrap::Loop, "Loop"},
            {platform::CurveWrap::PingPong, "PingPong"}})
