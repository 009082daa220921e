/*
 * Checks the formula evaluator at its two levels. SimpleMathParser scans the text and reports each
 * token through callbacks, with options deciding which names and implied products are allowed.
 * SimpleMathExpression compiles those tokens once and can then be evaluated repeatedly on a value
 * stack, asking a handler for names it does not know. Malformed text fails at compile time with a
 * FormatError, while missing operands, leftover values and unknown names fail at evaluation with
 * an InvalidOperationError or a false result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/expressions/SimpleMathExpression.h"
#include "platform/core/Errors.h"

using VeskaEngine::SimpleMathExpression;
using VeskaEngine::SimpleMathParser;

namespace {

// One formula evaluated without outside names. The options matter to the result, since the same
// text can be refused or read as a product.
struct ValueCase {
    const char* expr;
    SimpleMathParser::EParseOptions options;
    float expected;
};

// A value-initialised handler, for formulas whose names are all built in.
SimpleMathExpression::DNamedTokenHandler NoNames() {
    return {};
}

// Records the token stream as text, one entry per callback.
std::vector<std::string> Tokens(const std::string& expr, SimpleMathParser::EParseOptions options,
                                bool* ok = nullptr) {
    std::vector<std::string> out;
    // The callbacks are positional: number, operator, opening bracket with its function name,
    // closing bracket, variable, separator and end position.
    const bool result = SimpleMathParser::ParseExpression(
        expr,
        [&](const std::string& t, float v) {
            // The cast drops the fraction, so 1.2 is recorded as 1 and .3 as 0. The token text
            // beside it keeps the digits.
            out.push_back("num:" + t + "=" + std::to_string(static_cast<int>(v)));
        },
        [&](const std::string& t, int arity) { out.push_back("op:" + t + (arity < 0 ? "/prefix" : "")); },
        [&](const std::string& f) { out.push_back("open:" + f); }, [&] { out.push_back("close"); },
        [&](const std::string& n) { out.push_back("var:" + n); }, [&] { out.push_back("sep"); },
        [&](int end) { out.push_back("end:" + std::to_string(end)); }, options);
    if (ok) {
        *ok = result;
    }
    return out;
}

}  // namespace

TEST(SimpleMathExpression, EvaluatesPrecedenceAssociativityAndFunctions) {
    using P = SimpleMathParser;
    // Powers group from the right, 2 ^ (3 ^ 2) = 512, and the other operators from the left, (10 -
    // 4) - 3 = 3. A leading minus belongs to the number, so "-2 ^ 2" is 4. Blanks are dropped
    // before scanning, which joins "3 4" into 34. "sin(0" shows that a missing closing bracket is
    // accepted. A second decimal point starts a new number, so "1.2.3" is 1.2 * .3.
    const std::vector<ValueCase> cases = {
        {"1 + 2 * 3", P::NONE, 7.0f},
        {"(1 + 2) * 3", P::NONE, 9.0f},
        {"2 ^ 3 ^ 2", P::NONE, 512.0f},
        {"10 - 4 - 3", P::NONE, 3.0f},
        {"8 / 2 / 2", P::NONE, 2.0f},
        {"-2 ^ 2", P::NONE, 4.0f},
        {"2 - -3", P::NONE, 5.0f},
        {"3 4", P::NONE, 34.0f},
        {"min(3, 4) + max(1, 2)", P::NONE, 5.0f},
        {"int(-2.7)", P::NONE, -2.0f},
        {"int(2.7)", P::NONE, 2.0f},
        {"sign(0)", P::NONE, 1.0f},
        {"sign(-0.5)", P::NONE, -1.0f},
        {"abs(-3)", P::NONE, 3.0f},
        {"sqrt(16)", P::NONE, 4.0f},
        {"sin(0", P::NONE, 0.0f},
        {"2(3)", P::ALGEBRA, 6.0f},
        {"3(1+1)", P::IMPLICIT_MULTIPLICATION, 6.0f},
        {"-(2+3)", P::NONE, -5.0f},
        {"1.5*2", P::NONE, 3.0f},
        {"1.2.3", P::IMPLICIT_MULTIPLICATION, 1.2f * 0.3f},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_FLOAT_EQ(SimpleMathExpression::Evaluate(c.expr, c.options, NoNames()), c.expected);
    }
    // The first argument is y and the second x. In the reverse order the result would be 0, so
    // this also checks that arguments reach the function in written order.
    EXPECT_FLOAT_EQ(SimpleMathExpression::Evaluate("atan2(1, 0)", SimpleMathParser::NONE, NoNames()),
                    std::numbers::pi_v<float> / 2);
}

TEST(SimpleMathExpression, EvaluatesFormulasInX) {
    struct XCase {
        const char* expr;
        float x;
        float expected;
    };
    // Names are read one letter at a time unless they are functions, so "xx" is x * x while
    // "sin(x)" stays a call. "x(2)" is a product too. An implied product binds less tightly than a
    // power: "2x^2" at 3 is 2 * 9 = 18. The prefix minus binds more tightly, so "-x ^ 2" at 3 is
    // 9. The int function stops at the limits of a 32-bit integer.
    const std::vector<XCase> cases = {
        {"2x + 1", 3, 7},
        {"xx", 2, 4},
        {"sin(x)", 0, 0},
        {"-x ^ 2", 3, 9},
        {"x(2)", 5, 10},
        {"X * 2", 4, 8},
        {"2x^2", 3, 18},
        {"x/2", 1, 0.5f},
        {"max(x, 1)", -4, 1},
        {"(x+1)(x-1)", 3, 8},
        {"int(x)", 1e20f, 2147483647.0f},
        {"int(x)", -1e20f, -2147483648.0f},
    };
    for (const XCase& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_FLOAT_EQ(SimpleMathExpression::EvaluateForX(c.expr, c.x), c.expected);
    }
    // NaN has no integer value; int() gives 0 for it.
    EXPECT_FLOAT_EQ(SimpleMathExpression::EvaluateForX("int(x)", std::nanf("")), 0.0f);
}

TEST(SimpleMathExpression, OneCompiledExpressionEvaluatesManyTimes) {
    const SimpleMathExpression expression("x^2 - 1", SimpleMathParser::ALGEBRA);
    EXPECT_FLOAT_EQ(expression.EvaluateForX(2), 3);
    EXPECT_FLOAT_EQ(expression.EvaluateForX(3), 8);
    // Repeats the first input, so a value left behind by the earlier evaluations would show.
    EXPECT_FLOAT_EQ(expression.EvaluateForX(2), 3);
}

TEST(SimpleMathExpression, HandlerGivesValuesToNames) {
    // PROGRAM reads whole words as variables, where ALGEBRA would split "speed" into letters.
    const SimpleMathExpression expression("speed * time + offset", SimpleMathParser::PROGRAM);
    // The handler answers a name by pushing its value and returning true. Returning false without
    // pushing tells the evaluator that the name is unknown.
    auto handler = [](const std::string& name, SimpleMathExpression::IValueStack& stack) {
        // Zero doubles as the mark for an unknown name, so none of the known names may have that
        // value.
        const float value = name == "speed" ? 2.0f : name == "time" ? 3.0f : name == "offset" ? 0.5f : 0.0f;
        if (value == 0.0f) {
            return false;
        }
        stack.PushValues(std::vector<float>{value});
        return true;
    };
    // 2 * 3 + 0.5.
    EXPECT_FLOAT_EQ(expression.Evaluate(handler), 6.5f);
    // A handler that declines a name makes it an unhandled token.
    const SimpleMathExpression unknown("speed * mass", SimpleMathParser::PROGRAM);
    try {
        unknown.Evaluate(handler);
        FAIL() << "no error";
    } catch (const platform::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Unhandled token: mass");
    }
}

TEST(SimpleMathExpression, BuiltInNamesWinOverTheHandler) {
    // Without single-letter variables, a bare "abs" is the function applied to what precedes it.
    float result = 0;
    // No value precedes the function, so it finds no operand and the evaluation fails without the
    // handler being called.
    EXPECT_FALSE(SimpleMathExpression::TryEvaluate(
        "abs", SimpleMathParser::NONE,
        [](const std::string&, SimpleMathExpression::IValueStack&) {
            ADD_FAILURE() << "handler asked for a built-in";
            return false;
        },
        result));
}

TEST(SimpleMathExpression, MissingOperandsAndLeftoverValuesFailTheEvaluation) {
    // These compile, since each token is valid where it stands, and fail once values are counted.
    // "max(5)" has one of its two arguments, "sin(1, 2)" leaves a value over, and the empty text
    // gives no result at all.
    for (const char* expr : {"2 +", "max(5)", "max(max(1))", "sin(1, 2)", "-", ""}) {
        SCOPED_TRACE(expr);
        // A starting value other than 0 makes it visible that a failed evaluation resets the
        // result.
        float result = 42;
        const SimpleMathExpression expression(expr, SimpleMathParser::NONE);
        EXPECT_FALSE(expression.TryEvaluate(NoNames(), result));
        EXPECT_EQ(result, 0.0f);
        try {
            // The throwing form reports the same failure and quotes the expression text.
            expression.Evaluate(NoNames());
            FAIL() << "no error";
        } catch (const platform::InvalidOperationError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Failed to evaluate expression: ") + expr);
        }
    }
}

TEST(SimpleMathExpression, MalformedTextIsRefusedWhenCompiled) {
    struct ErrorCase {
        const char* expr;
        const char* message;
    };
    // An unmatched bracket and an unknown operator have messages of their own; the rest share the
    // general one. "%" gets through the scanner as an operator and is refused while compiling. In
    // "2 +* 3" the second operator has no operand before it and cannot serve as a prefix. The long
    // row of nines is more than a float can hold.
    const std::vector<ErrorCase> cases = {
        {"2 $ 3", "Failed to parse expression: 2 $ 3"},
        {"2)", "Unmatched closing bracket in expression: 2)"},
        {"5 % 2", "Unknown operator \"%\" in expression: 5 % 2"},
        {"1 2.3.4", "Failed to parse expression: 1 2.3.4"},  // 12.3 and then ".4"
        {"2 +* 3", "Failed to parse expression: 2 +* 3"},
        {"2\t+3", "Failed to parse expression: 2\t+3"},  // no blank, so the tab stays
        {"*2", "Failed to parse expression: *2"},
        {"99999999999999999999999999999999999999999",
         "Failed to parse expression: 99999999999999999999999999999999999999999"},
        {"\xc3\xa9", "Failed to parse expression: \xc3\xa9"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.expr);
        try {
            SimpleMathExpression expression(c.expr, SimpleMathParser::NONE);
            FAIL() << "compiled";
        } catch (const platform::FormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(SimpleMathExpression, UnexpectedNamesInFormulasOfX) {
    struct NameCase {
        const char* expr;
        const char* message;
    };
    // The error quotes the token that was not resolved: a variable other than x, a function name
    // that is not built in, or the bracket itself when it is left open.
    for (const NameCase& c : std::vector<NameCase>{{"y", "Unexpected variable: y"},
                                                   {"(2", "Unexpected variable: ("},
                                                   {"foo(1)", "Unexpected variable: foo"}}) {
        SCOPED_TRACE(c.expr);
        try {
            SimpleMathExpression::EvaluateForX(c.expr, 1);
            FAIL() << "no error";
        } catch (const platform::InvalidOperationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(SimpleMathExpression, ValueStackPopsInPushOrderAndRefusesShortPops) {
    // Constructed with 1, the stack still takes the three values pushed next.
    SimpleMathExpression::ValueStack stack(1);
    stack.PushValues(std::vector<float>{1, 2, 3});
    std::vector<float> out(2);
    EXPECT_TRUE(stack.PopValues(2, out));
    // The top two values come out in the order they were pushed. Subtraction, division and atan2
    // depend on this to tell left from right.
    EXPECT_EQ(out, (std::vector<float>{2, 3}));
    EXPECT_FALSE(stack.PopValues(2, out));  // one value left
    std::vector<float> shortBuffer(1);
    stack.PushValues(std::vector<float>{4});
    // The buffer has one slot for two values, so the pop is refused and both values stay on the
    // stack.
    EXPECT_FALSE(stack.PopValues(2, shortBuffer));
    EXPECT_EQ(stack.Count(), 2);
    // Popping zero or fewer values succeeds and leaves the stack untouched.
    EXPECT_TRUE(stack.PopValues(0, shortBuffer));
    EXPECT_TRUE(stack.PopValues(-1, shortBuffer));
    EXPECT_EQ(stack.Count(), 2);
}

TEST(SimpleMathParser, ReportsTokensInTextOrder) {
    using P = SimpleMathParser;
    // The expected stream ends with the position where scanning stopped, and ok tells whether the
    // whole text was accepted.
    struct TokenCase {
        const char* expr;
        P::EParseOptions options;
        std::vector<std::string> tokens;
        bool ok;
    };
    // Positions count the text without its blanks, so "2 +" ends at 2. The end is reported on
    // failure too: "2x" without implied products stops at 1. A minus before digits is part of the
    // number, and before a name it is a prefix operator. An underscore can start a name, but not
    // with single-letter variables. Tabs and line breaks are dropped in a text that also contains
    // a blank.
    const std::vector<TokenCase> cases = {
        {"-3+x", P::NONE, {"num:-3=-3", "op:+", "var:x", "end:4"}, true},
        {"-x", P::NONE, {"op:-/prefix", "var:x", "end:2"}, true},
        {"max(a,_b)", P::NONE, {"open:max", "var:a", "sep", "var:_b", "close", "end:9"}, true},
        {"2x", P::IMPLICIT_MULTIPLICATION, {"num:2=2", "op:*", "var:x", "end:2"}, true},
        {"2x", P::NONE, {"num:2=2", "end:1"}, false},
        {"xy", P::SINGLE_LETTER_VARIABLES, {"var:x", "end:1"}, false},
        {"xy", P::ALGEBRA, {"var:x", "op:*", "var:y", "end:2"}, true},
        {"x(2)", P::SINGLE_LETTER_VARIABLES, {"open:x", "num:2=2", "close", "end:4"}, true},
        {"_a", P::SINGLE_LETTER_VARIABLES, {"end:0"}, false},
        {"1.2.3", P::NONE, {"num:1.2=1", "end:3"}, false},
        {"1.2.3", P::IMPLICIT_MULTIPLICATION, {"num:1.2=1", "op:*", "num:.3=0", "end:5"}, true},
        {"2 +", P::NONE, {"num:2=2", "op:+", "end:2"}, true},
        {" 1 \t+\n2 ", P::NONE, {"num:1=1", "op:+", "num:2=2", "end:3"}, true},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.expr);
        bool ok = false;
        EXPECT_EQ(Tokens(c.expr, c.options, &ok), c.tokens);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(SimpleMathParser, ClassifiesNumbersOperatorsAndNames) {
    // Starting at -1 shows that a failed match sets the length to 0.
    int length = -1;
    float value = -1;
    EXPECT_FALSE(SimpleMathParser::IsNumber("-", 0, length, value));
    EXPECT_EQ(length, 0);
    // A sign and a point without a digit are no number, and a start index at the end of the text
    // gives false.
    EXPECT_FALSE(SimpleMathParser::IsNumber("-.", 0, length, value));
    EXPECT_FALSE(SimpleMathParser::IsNumber("ab", 2, length, value));
    // Scanning begins at index 1 and stops at the b, so "-.5" makes a length of 3.
    EXPECT_TRUE(SimpleMathParser::IsNumber("a-.5b", 1, length, value));
    EXPECT_EQ(length, 3);
    EXPECT_FLOAT_EQ(value, -0.5f);

    int arity = 5;
    // The flag tells whether an operand comes before. With one, "%" passes as an operator but gets
    // arity 0, which leaves the refusal to the compiler. Without one, minus is accepted as a
    // prefix with arity -1 and plus is not.
    EXPECT_TRUE(SimpleMathParser::IsOperator("%", 0, true, length, arity));
    EXPECT_EQ(arity, 0);
    EXPECT_FALSE(SimpleMathParser::IsOperator("+", 0, false, length, arity));
    EXPECT_TRUE(SimpleMathParser::IsOperator("-", 0, false, length, arity));
    EXPECT_EQ(arity, -1);
    EXPECT_EQ(length, 1);

    std::string name;
    bool isFunction = false;
    // With single-letter variables a function name is still read whole, while "abc" yields just
    // its first letter.
    EXPECT_TRUE(SimpleMathParser::IsName("sin(x)", 0, length, name, isFunction, SimpleMathParser::ALGEBRA));
    EXPECT_EQ(name, "sin");
    EXPECT_TRUE(isFunction);
    EXPECT_TRUE(SimpleMathParser::IsName("abc", 0, length, name, isFunction, SimpleMathParser::ALGEBRA));
    EXPECT_EQ(name, "a");
    EXPECT_EQ(length, 1);
    EXPECT_FALSE(isFunction);
    EXPECT_FALSE(SimpleMathParser::IsName("9a", 0, length, name, isFunction, SimpleMathParser::NONE));
    // The name still held "a" from the call before, so a failed match has to clear it.
    EXPECT_TRUE(name.empty());
}
