#pragma once
// SimpleMathExpression: infix arithmetic over 32-bit floats, compiled once (when the object is
// made) into reverse Polish order by the shunting-yard method, then evaluated any number of
// times with a handler that gives values to names.
//
// Operators: + - * / (left-associative), ^ (right-associative, above * and /), and the prefix
// minus, which binds tighter than ^ (-x^2 is (-x)^2). Built-in functions: sin cos tan asin
// acos atan (radians), atan2(y, x), min, max, sqrt, abs, sign (1 for a >= 0, else -1) and int
// (truncation toward zero; NaN gives 0 and values beyond the 32-bit range the nearest end).
// Built-in names are matched before the handler is asked.
//
// Errors are thrown as platform exceptions whose message names the offending input:
// - `FormatError` from the constructor (and the static forms) when the text does not compile:
//   "Failed to parse expression: " + text for a character that cannot be tokenised, and the
//   messages of an unmatched ")" and of an operator without a meaning ("%");
// - `InvalidOperationError` from evaluation: "Failed to evaluate expression: " + text (from
//   `Evaluate` and `EvaluateForX` when an entry lacks operands or more than one value
//   remains), "Unhandled token: " + token for a name neither built in nor handled, and
//   "Unexpected variable: " + name from the `EvaluateForX` handler.
// Evaluation builds its own value stack, so evaluations of one object never affect each other.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/expressions/SimpleMathParser.h"

namespace VeskaEngine {

class SimpleMathExpression {
public:
    using EParseOptions = SimpleMathParser::EParseOptions;

    /// One entry of the compiled program: a number (with its value), an operator, a function
    /// or a name (without a value).
    struct RpnToken {
        std::string _str;
        std::optional<float> _value;
    };

    struct Operator {
        std::string _str;
        int _prec = 0;
        bool _left = true;
    };

    /// The values an evaluation works on; a handler pushes a variable's value onto it.
    class IValueStack {
    public:
        virtual ~IValueStack() = default;
        /// Pushes the values in order, so the last one ends on top.
        virtual void PushValues(std::span<const float> values) = 0;
        /// Pops `popCount` values into values[popCount - 1] down to values[0] (so `values` holds
        /// them in push order). False, popping nothing, when fewer values are on the stack or
        /// `values` is shorter than `popCount`; true without popping when `popCount` <= 0.
        virtual bool PopValues(int popCount, std::span<float> values) = 0;
    };

    class ValueStack final : public IValueStack {
    public:
        /// `count` is the initial capacity.
        explicit ValueStack(int count);
        void PushValues(std::span<const float> values) override;
        bool PopValues(int popCount, std::span<float> values) override;
        int Count() const { return static_cast<int>(_values.size()); }

    private:
        std::vector<float> _values;
    };

    /// Acts on a name that is not built in (normally by pushing the variable's value) and
    /// answers whether it did. Exceptions it throws pass through the evaluation.
    using DNamedTokenHandler = std::function<bool(const std::string& name, IValueStack& valueStack)>;

    /// The precedence that marks an open bracket or a function call on the operator stack.
    static constexpr int OPERATOR_PRECEDENCE_OPEN_BRACKET = 10;

    /// Compiles `expr` at once; throws `FormatError` when it does not compile.
    SimpleMathExpression(std::string expr, EParseOptions parseOptions);

    /// Runs the program. False with `result` 0 when an entry finds too few values or the run
    /// does not end with exactly one value; the other errors are thrown.
    bool TryEvaluate(const DNamedTokenHandler& namedTokenHandler, float& result) const;
    /// As `TryEvaluate`, throwing "Failed to evaluate expression: " + text on failure.
    float Evaluate(const DNamedTokenHandler& namedTokenHandler) const;
    /// Evaluates with "x" and "X" standing for `x`; any other name throws
    /// "Unexpected variable: " + name.
    float EvaluateForX(float x) const;

    static bool TryEvaluate(std::string expr, EParseOptions parseOptions,
                            const DNamedTokenHandler& namedTokenHandler, float& result);
    static float Evaluate(std::string expr, EParseOptions parseOptions,
                          const DNamedTokenHandler& namedTokenHandler);
    /// Compiles with `ALGEBRA`, then `EvaluateForX`.
    static float EvaluateForX(std::string expr, float x);

    const std::string& expression() const { return _expr; }
    const std::vector<RpnToken>& rpnTokens() const { return _rpnTokens; }

private:
    void CreateRpn();
    bool EvaluateRpn(const DNamedTokenHandler& namedTokenHandler, float& result) const;
    const Operator* FindOperator(const std::string& opStr) const;
    bool IsOperator(const std::string& opStr) const;
    int GetOperatorPrecedence(const std::string& opStr) const;
    bool IsOperatorLeftAssociative(const std::string& opStr) const;

    static const std::vector<Operator>& _sOperators();

    std::string _expr;
    EParseOptions _parseOptions;
    std::vector<RpnToken> _rpnTokens;
    // The one-entry cache of operator look-ups.
    mutable std::string _cachedOpStr;
    mutable const Operator* _cachedOp = nullptr;
};

}  // namespace VeskaEngine
