/*
 * Evaluates a sum of multiplier-times-power terms and writes such terms out as text. Evaluation
 * walks the terms in stored order and keeps its loop counters and partial results in members; the
 * text builder is static, works on the list it is handed and reorders it with the comparison
 * function before writing.
 */
#include "foundation/math/FunctionOfX.h"

#include <cmath>
#include <utility>

#include "platform/text/NumberText.h"

namespace {

// Sorting and text share this choice of power; Run tests the flag itself so that it can multiply
// whole powers out.
float PowerOf(const FunctionOfX::FunctionSegment& segment) {
    return segment._doUsePowerFloat ? segment._powerFloat : static_cast<float>(segment._powerInt);
}

}  // namespace

void FunctionOfX::FunctionSegment::Reflect(platform::TypeBuilder<FunctionSegment>& t) {
    t.Field("_multiplier", &FunctionSegment::_multiplier, platform::kSerialized);
    t.Field("_powerInt", &FunctionSegment::_powerInt, platform::kSerialized);
    t.Field("_doUsePowerFloat", &FunctionSegment::_doUsePowerFloat, platform::kSerialized);
    t.Field("_powerFloat", &FunctionSegment::_powerFloat, platform::kSerialized);
}

void FunctionOfX::Reflect(platform::TypeBuilder<FunctionOfX>& t) {
    t.Field("_segments", &FunctionOfX::_segments, platform::kSerialized);
    t.Field("_functionDescriptionString", &FunctionOfX::_functionDescriptionString, platform::kSerialized);
    t.Field("returnValue", &FunctionOfX::returnValue, platform::kPublic);
    t.Field("tempPow", &FunctionOfX::tempPow, platform::kPublic);
    t.Field("x", &FunctionOfX::x, platform::kPublic);
    t.Field("y", &FunctionOfX::y, platform::kPublic);
}

float FunctionOfX::Run(float forX) {
    returnValue = 0.0f;
    // The index is a member, so after the call it equals the number of terms. Terms (3, whole
    // power 2) and (-1, whole power 0) at forX 2 give 3 × 4 = 12, then 12 - 1 = 11.
    for (x = 0; x < static_cast<int>(_segments.size()); ++x) {
        const FunctionSegment& segment = _segments[static_cast<std::size_t>(x)];
        if (segment._doUsePowerFloat) {
            const float p = segment._powerFloat;
            tempPow = p == 0.0f ? 1.0f : p == 1.0f ? forX : std::pow(forX, p);
        } else {
            tempPow = 1.0f;
            for (y = 0; y < segment._powerInt; ++y)
                tempPow *= forX;
        }
        returnValue += segment._multiplier * tempPow;
    }
    return returnValue;
}

int FunctionOfX::sortSegmentByPower(const FunctionSegment* segA, const FunctionSegment* segB) {
    if (!segA || !segB)
        return !segA && !segB ? 0 : !segA ? 1 : -1;
    const float powerA = PowerOf(*segA);
    const float powerB = PowerOf(*segB);
    if (powerA == powerB)
        return 0;
    // A NaN power is neither equal nor less, so it yields -1 in both directions and the sort loop
    // stops at it.
    return powerA < powerB ? 1 : -1;
}

std::string FunctionOfX::MakeFunctionDescriptionString(std::vector<FunctionSegment>* segments) {
    if (!segments || segments->empty())
        return "0";
    // An insertion sort stays within the array for any comparison outcome (NaN powers make
    // the order inconsistent, which std::sort may not be given).
    std::vector<FunctionSegment>& list = *segments;
    // Swapping only on a positive result is what keeps equal powers in order. Powers 0, 2, 1
    // become 2, 0, 1 and then 2, 1, 0.
    for (std::size_t i = 1; i < list.size(); ++i) {
        for (std::size_t j = i; j > 0 && sortSegmentByPower(&list[j - 1], &list[j]) > 0; --j)
            std::swap(list[j - 1], list[j]);
    }

    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const FunctionSegment& segment = list[i];
        const float power = PowerOf(segment);
        if (i > 0 && segment._multiplier >= 0.0f)
            text += "+ ";
        // A multiplier of 1 is left out unless the term is a constant, where it is the whole text.
        // Terms (1, power 2) and (-1, power 1) give x^2 -1x, the minus coming from the number
        // itself.
        if (segment._multiplier != 1.0f || power == 0.0f)
            text += platform::ToText(segment._multiplier);
        if (power != 0.0f) {
            text += "x";
            if (power != 1.0f) {
                text += "^";
                text += segment._doUsePowerFloat ? platform::ToText(segment._powerFloat)
                                                 : platform::ToText(segment._powerInt);
            }
        }
        if (i + 1 < list.size())
            text += " ";
    }
    return text;
}
