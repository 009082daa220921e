#pragma once
// FunctionOfX: a designer-editable function of one variable, the sum of terms multiplier ×
// x^power, each power either a whole number or any float. Designer data holds the terms; the
// designer tool shows the function as readable text.
//
// `Run` keeps its working values on the object between calls (`returnValue` holds the last
// result), so one object is not evaluated from two places at once.

#include <string>
#include <vector>

#include "platform/reflect/Reflection.h"

class FunctionOfX {
    KELMO_RECORD(FunctionOfX, "FunctionOfX")
public:
    /// One term. A new one holds 0, 0, false, 0.
    struct FunctionSegment {
        KELMO_RECORD(FunctionSegment, "FunctionOfX.FunctionSegment")
    public:
        float _multiplier = 0.0f;
        /// The power when `_doUsePowerFloat` is false.
        int _powerInt = 0;
        bool _doUsePowerFloat = false;
        /// The power when `_doUsePowerFloat` is true.
        float _powerFloat = 0.0f;

        static void Reflect(platform::TypeBuilder<FunctionSegment>& t);
    };

    /// Marks a field that the designer tool shows together with the function's description.
    struct FunctionOfXDescriptionAttribute {};

    /// No terms are created; they come from designer data.
    FunctionOfX() = default;

    /// Σ multiplier × forX^power over the terms, in order. A whole power multiplies forX in
    /// that many times (so a power of 0 or less gives 1); a float power uses the float power
    /// function (NaN for a negative base with a fractional power, +∞ for zero to a negative
    /// power), with 0 and 1 taken as 1 and forX.
    float Run(float forX);

    /// Readable text of the terms, highest power first ("3x^2 + 2x -1"); "0" when `segments`
    /// is null or empty. Sorts `segments` in place first (terms of equal power keep their
    /// order).
    static std::string MakeFunctionDescriptionString(std::vector<FunctionSegment>* segments);

    /// The terms; designer data.
    std::vector<FunctionSegment> _segments;
    /// The text designers see for the function; designer data, written by the designer tool.
    std::string _functionDescriptionString;
    /// Working state of `Run`: the running sum (the last result), the power of x of the term
    /// being summed, the index of that term and the multiplications done for a whole power.
    float returnValue = 0.0f;
    float tempPow = 0.0f;
    int x = 0;
    int y = 0;

    static void Reflect(platform::TypeBuilder<FunctionOfX>& t);

private:
    /// Comparison for a descending sort by power; null segments go last. Negative when segA
    /// goes first, positive when it goes after segB, 0 for equal powers.
    static int sortSegmentByPower(const FunctionSegment* segA, const FunctionSegment* segB);
};
