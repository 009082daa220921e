/*
 * Compiles infix text once into reverse Polish tokens, then runs them on a value stack. The
 * constructor calls CreateRpn, whose callbacks take operands, operators and brackets from
 * SimpleMathParser and reorder them through an operator stack into _rpnTokens. Evaluations end up
 * in EvaluateRpn, which walks that list with a fresh ValueStack, tries the built-in table first
 * and hands other names to the caller's handler. The operator cache is written during compilation
 * only, so evaluating changes no member.
 */
#include "foundation/expressions/SimpleMathExpression.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Errors.h"

namespace VeskaEngine {

namespace {

constexpr const char* kOpenBracket = "(";

float TruncateThroughInt32(float a) {
    // A plain cast of NaN or of a value beyond the 32-bit range is undefined; saturate instead.
    if (std::isnan(a)) {
        return 0.0f;
    }
    if (a <= -2147483648.0f) {
        return static_cast<float>(std::numeric_limits<std::int32_t>::min());
    }
    // 2147483520 is the largest float below this limit. The integer maximum 2147483647 has no
    // exact float, so the value returned here is 2147483648.
    if (a >= 2147483648.0f) {
        return static_cast<float>(std::numeric_limits<std::int32_t>::max());
    }
    return static_cast<float>(static_cast<std::int32_t>(a));
}

using Unary = float (*)(float);
using Binary = float (*)(float, float);

// Each table row sets exactly one of the two pointers. EvaluateRpn calls `unary` untested when
// `binary` is null, so a row with neither would call a null pointer.
struct BuiltIn {
    std::string_view text;
    Unary unary;
    Binary binary;
};

// The array size must match the number of rows, as missing rows would be filled with null
// pointers. Comparisons with NaN are false, so `min` and `max` then return their second operand:
// min(NaN, 1) is 1, but min(1, NaN) is NaN.
const std::array<BuiltIn, 19>& BuiltIns() {
    static const std::array<BuiltIn, 19> table{{
        {"+", nullptr, [](float a, float b) { return a + b; }},
        {"-", nullptr, [](float a, float b) { return a - b; }},
        {"*", nullptr, [](float a, float b) { return a * b; }},
        {"/", nullptr, [](float a, float b) { return a / b; }},
        {"^", nullptr, [](float a, float b) { return std::pow(a, b); }},
        {"~", [](float a) { return -a; }, nullptr},
        {"sin", [](float a) { return std::sin(a); }, nullptr},
        {"cos", [](float a) { return std::cos(a); }, nullptr},
        {"tan", [](float a) { return std::tan(a); }, nullptr},
        {"asin", [](float a) { return std::asin(a); }, nullptr},
        {"acos", [](float a) { return std::acos(a); }, nullptr},
        {"atan", [](float a) { return std::atan(a); }, nullptr},
        {"atan2", nullptr, [](float a, float b) { return std::atan2(a, b); }},
        {"min", nullptr, [](float a, float b) { return a < b ? a : b; }},
        {"max", nullptr, [](float a, float b) { return a > b ? a : b; }},
        {"sqrt", [](float a) { return std::sqrt(a); }, nullptr},
        {"abs", [](float a) { return std::fabs(a); }, nullptr},
        {"sign", [](float a) { return a >= 0.0f ? 1.0f : -1.0f; }, nullptr},
        {"int", &TruncateThroughInt32, nullptr},
    }};
    return table;
}

const BuiltIn* FindBuiltIn(std::string_view text) {
    for (const BuiltIn& entry : BuiltIns()) {
        if (entry.text == text) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

SimpleMathExpression::ValueStack::ValueStack(int count) {
    if (count > 0) {
        _values.reserve(static_cast<std::size_t>(count));
    }
}

void SimpleMathExpression::ValueStack::PushValues(std::span<const float> values) {
    _values.insert(_values.end(), values.begin(), values.end());
}

bool SimpleMathExpression::ValueStack::PopValues(int popCount, std::span<float> values) {
    // A negative count has to leave here, since the cast below would make it huge.
    if (popCount <= 0) {
        return true;
    }
    const auto count = static_cast<std::size_t>(popCount);
    if (_values.size() < count || values.size() < count) {
        return false;
    }
    // The top of the stack goes to the highest index: after pushing 7 and then 2, popping two
    // gives values[0] = 7 and values[1] = 2, the order in which "-" needs its operands.
    for (std::size_t i = count; i-- > 0;) {
        values[i] = _values.back();
        _values.pop_back();
    }
    return true;
}

// The parser reports both kinds of minus as "-"; CreateRpn renames the prefix one to "~" so that
// it can have its own row here.
const std::vector<SimpleMathExpression::Operator>& SimpleMathExpression::_sOperators() {
    static const std::vector<Operator> operators{
        {"+", 1, true}, {"-", 1, true}, {"*", 2, true}, {"/", 2, true}, {"^", 3, false}, {"~", 4, false},
    };
    return operators;
}

SimpleMathExpression::SimpleMathExpression(std::string expr, EParseOptions parseOptions)
    : _expr(std::move(expr)), _parseOptions(parseOptions) {
    CreateRpn();
}

// Remembers the last match, because CreateRpn asks for the precedence and then the associativity
// of the same text. The kept pointer stays valid since the table is static and const.
const SimpleMathExpression::Operator* SimpleMathExpression::FindOperator(const std::string& opStr) const {
    if (_cachedOp && opStr == _cachedOpStr) {
        return _cachedOp;
    }
    for (const Operator& op : _sOperators()) {
        if (op._str == opStr) {
            _cachedOpStr = opStr;
            _cachedOp = &op;
            return &op;
        }
    }
    return nullptr;
}

bool SimpleMathExpression::IsOperator(const std::string& opStr) const {
    return FindOperator(opStr) != nullptr;
}

int SimpleMathExpression::GetOperatorPrecedence(const std::string& opStr) const {
    const Operator* op = FindOperator(opStr);
    if (!op) {
        throw platform::FormatError("Unknown operator \"" + opStr + "\" in expression: " + _expr);
    }
    return op->_prec;
}

bool SimpleMathExpression::IsOperatorLeftAssociative(const std::string& opStr) const {
    const Operator* op = FindOperator(opStr);
    if (!op) {
        throw platform::FormatError("Unknown operator \"" + opStr + "\" in expression: " + _expr);
    }
    return op->_left;
}

// Operands go straight to `output`, while operators wait on `stack` until a looser operator, a
// separator, a closing bracket or the end releases them. For "1+2*3" the * is stacked above the +,
// and the end pops * then +, giving 1 2 3 * +.
void SimpleMathExpression::CreateRpn() {
    std::vector<RpnToken> output;
    std::vector<Operator> stack;
    // Markers are known by their precedence of 10 alone, so no real operator may be given that
    // value.
    auto isMarker = [](const Operator& op) { return op._prec == OPERATOR_PRECEDENCE_OPEN_BRACKET; };
    // A separator uses this to finish one argument while the function stays on the stack:
    // "max(1+2,3)" gives 1 2 + 3 max.
    auto popUntilMarker = [&] {
        while (!stack.empty() && !isMarker(stack.back())) {
            output.push_back({stack.back()._str, std::nullopt});
            stack.pop_back();
        }
    };

    const bool parsed = SimpleMathParser::ParseExpression(
        _expr,
        [&](const std::string& text, float value) {
            output.push_back({text, value});
        },
        [&](const std::string& text, int arity) {
            // A prefix operator pops nothing, because its operand is still to come and no waiting
            // operator is complete yet: "2^-x" gives 2 x ~ ^.
            if (arity < 0) {
                const std::string name = text == "-" ? "~" : text;
                stack.push_back({name, GetOperatorPrecedence(name), IsOperatorLeftAssociative(name)});
                return;
            }
            const int precedence = GetOperatorPrecedence(text);
            const bool left = IsOperatorLeftAssociative(text);
            // Without the marker test a bracket would be popped too, as 10 exceeds every
            // operator's precedence. At equal precedence the waiting operator's associativity
            // decides: "8-3-2" pops the first - and gives 5-2 = 3, while "2^3^2" keeps the first ^
            // and gives 2^9 = 512.
            while (!stack.empty() && !isMarker(stack.back()) &&
                   (stack.back()._prec > precedence ||
                    (stack.back()._prec == precedence && stack.back()._left))) {
                output.push_back({stack.back()._str, std::nullopt});
                stack.pop_back();
            }
            stack.push_back({text, precedence, left});
        },
        [&](const std::string& funcName) {
            stack.push_back(
                {funcName.empty() ? kOpenBracket : funcName, OPERATOR_PRECEDENCE_OPEN_BRACKET, false});
        },
        [&] {
            popUntilMarker();
            if (stack.empty()) {
                throw platform::FormatError("Unmatched closing bracket in expression: " + _expr);
            }
            // A function is emitted after its arguments, so "max(1,2)" becomes 1 2 max. A plain
            // bracket leaves no token, since the order already expresses it.
            if (stack.back()._str != kOpenBracket) {
                output.push_back({stack.back()._str, std::nullopt});
            }
            stack.pop_back();
        },
        [&](const std::string& name) {
            output.push_back({name, std::nullopt});
        },
        [&] { popUntilMarker(); }, [](int) {}, _parseOptions);
    if (!parsed) {
        throw platform::FormatError("Failed to parse expression: " + _expr);
    }
    while (!stack.empty()) {
        output.push_back({stack.back()._str, std::nullopt});
        stack.pop_back();
    }
    _rpnTokens = std::move(output);
}

bool SimpleMathExpression::EvaluateRpn(const DNamedTokenHandler& namedTokenHandler, float& result) const {
    result = 0.0f;
    ValueStack stack(static_cast<int>(_rpnTokens.size()));
    std::array<float, 2> scratch{};
    for (const RpnToken& token : _rpnTokens) {
        if (token._value) {
            stack.PushValues(std::span<const float>(&*token._value, 1));
            continue;
        }
        if (const BuiltIn* builtIn = FindBuiltIn(token._str)) {
            const int operands = builtIn->binary ? 2 : 1;
            // "min(5)" fails here, with one value on the stack where two are needed.
            if (!stack.PopValues(operands, scratch)) {
                return false;
            }
            const float value =
                builtIn->binary ? builtIn->binary(scratch[0], scratch[1]) : builtIn->unary(scratch[0]);
            stack.PushValues(std::span<const float>(&value, 1));
            continue;
        }
        // The handler works on the same stack, so for a call to a function of its own it can pop
        // the arguments and push a result. It is not told how many arguments were written.
        if (!namedTokenHandler || !namedTokenHandler(token._str, stack)) {
            throw platform::InvalidOperationError("Unhandled token: " + token._str);
        }
    }
    // An empty text leaves no value and "max(1,2,3)" leaves 1 and 3, so both fail here.
    if (stack.Count() != 1) {
        return false;
    }
    stack.PopValues(1, scratch);
    result = scratch[0];
    return true;
}

bool SimpleMathExpression::TryEvaluate(const DNamedTokenHandler& namedTokenHandler, float& result) const {
    if (!EvaluateRpn(namedTokenHandler, result)) {
        result = 0.0f;
        return false;
    }
    return true;
}

float SimpleMathExpression::Evaluate(const DNamedTokenHandler& namedTokenHandler) const {
    float result = 0.0f;
    if (!TryEvaluate(namedTokenHandler, result)) {
        throw platform::InvalidOperationError("Failed to evaluate expression: " + _expr);
    }
    return result;
}

float SimpleMathExpression::EvaluateForX(float x) const {
    return Evaluate([x](const std::string& name, IValueStack& valueStack) {
        if (name != "x" && name != "X") {
            // Throwing puts the variable's name in this message; returning false would surface as
            // "Unhandled token: " instead.
            throw platform::InvalidOperationError("Unexpected variable: " + name);
        }
        valueStack.PushValues(std::span<const float>(&x, 1));
        return true;
    });
}

// Compiles the text again on each call, and compile errors are thrown even though evaluation
// failures come back as false.
bool SimpleMathExpression::TryEvaluate(std::string expr, EParseOptions parseOptions,
                                       const DNamedTokenHandler& namedTokenHandler, float& result) {
    return SimpleMathExpression(std::move(expr), parseOptions).TryEvaluate(namedTokenHandler, result);
}

float SimpleMathExpression::Evaluate(std::string expr, EParseOptions parseOptions,
                                     const DNamedTokenHandler& namedTokenHandler) {
    return SimpleMathExpression(std::move(expr), parseOptions).Evaluate(namedTokenHandler);
}

float SimpleMathExpression::EvaluateForX(std::string expr, float x) {
    return SimpleMathExpression(std::move(expr), SimpleMathParser::ALGEBRA).EvaluateForX(x);
}

}  // namespace VeskaEngine
