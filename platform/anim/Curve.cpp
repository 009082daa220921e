/*
 * Evaluates keyframed curves and keeps their keys in time order. Evaluate sorts the keys if
 * needed, folds a time outside their span back into it with Wrap, finds the two keys around it by
 * binary search and blends them with Hermite. The search and the span's ends both rely on the
 * order, so Evaluate, keys() and the comparison go through SortKeys first. The key vector is
 * mutable, so even a const read may reorder it.
 */
#include "platform/anim/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
bool EarlierKey(const CurveKey& a, const CurveKey& b) {
    return a.time < b.time;
}

// `offset` within [0, span), for any sign of `offset`.
float Repeat(float offset, float span) {
    const float r = std::fmod(offset, span);
    return r < 0.0f ? r + span : r;
}

// Where `time` falls within [first, first + span] under `wrap`.
float Wrap(float time, float first, float span, CurveWrap wrap) {
    switch (wrap) {
        case CurveWrap::Clamp:
            return std::clamp(time, first, first + span);
        case CurveWrap::Loop:
            return first + Repeat(time - first, span);
        case CurveWrap::PingPong: {
            // One period is there and back, twice the span. With first 0 and span 2, time 3 gives
            // r = 3, past the span, and reads 4 - 3 = 1; time -1 also gives r = 3 and reads 1.
            const float r = Repeat(time - first, 2.0f * span);
            return first + (r > span ? 2.0f * span - r : r);
        }
    }
    return time;
}

// The tangents are slopes per second while s runs from 0 to 1, so they are multiplied by dt.
float Hermite(const CurveKey& a, const CurveKey& b, float time) {
    const float dt = b.time - a.time;
    if (dt <= 0.0f)
        return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
}  // namespace

void CurveKey::Reflect(TypeBuilder<CurveKey>& t) {
    t.Field("time", &CurveKey::time, kSerialized | kPublic);
    t.Field("value", &CurveKey::value, kSerialized | kPublic);
    t.Field("inTangent", &CurveKey::inTangent, kSerialized | kPublic);
    t.Field("outTangent", &CurveKey::outTangent, kSerialized | kPublic);
}

void Curve::Reflect(TypeBuilder<Curve>& t) {
    t.Field("keys", &Curve::keys_, kSerialized);
    t.Field("preWrap", &Curve::preWrap_, kSerialized);
    t.Field("postWrap", &Curve::postWrap_, kSerialized);
}

Curve::Curve(std::vector<CurveKey> keys) {
    SetKeys(std::move(keys));
}

void Curve::SortKeys() const {
    if (!std::is_sorted(keys_.begin(), keys_.end(), EarlierKey))
        std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

const std::vector<CurveKey>& Curve::keys() const {
    SortKeys();
    return keys_;
}

void Curve::SetKeys(std::vector<CurveKey> keys) {
    keys_ = std::move(keys);
    SortKeys();
}

float Curve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    SortKeys();
    const CurveKey& first = keys_.front();
    const CurveKey& last = keys_.back();
    const float span = last.time - first.time;
    // Keys that all share one time have no span to wrap or divide by, so the curve is a step
    // there.
    if (keys_.size() == 1 || !(span > 0.0f))
        return time <= first.time ? first.value : last.value;
    // NaN would fail both range tests and the search below, and come out as the last key's value.
    if (std::isnan(time))
        return first.value;
    if (time < first.time)
        time = Wrap(time, first.time, span, preWrap_);
    else if (time > last.time)
        time = Wrap(time, first.time, span, postWrap_);
    // The segment whose right key is the first one later than `time`.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const CurveKey& k) { return t < k.time; });
    // Reached at exactly the last key's time, which is not wrapped: looping over 0 to 2, time 2
    // reads the last key and time 4 the first.
    if (right == keys_.end())
        return last.value;
    if (right == keys_.begin())
        return first.value;
    return Hermite(*(right - 1), *right, time);
}

bool operator==(const Curve& a, const Curve& b) {
    return a.keys() == b.keys() && a.preWrap_ == b.preWrap_ && a.postWrap_ == b.postWrap_;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::CurveKey)
KELMO_REGISTER_TYPE(platform::Curve)
