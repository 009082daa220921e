/*
 * Splits an expression into numbers, names, operators and brackets in one left-to-right pass,
 * reporting each through a callback. ParseExpression switches between wanting an operand and
 * having just had one; that state decides which of IsNumber, IsName and IsOperator are tried and
 * what a minus means. Bracket matching and precedence are left to the callbacks, so a true result
 * says only that the whole text was consumed. The end callback gets the text's length on success
 * and the stopping position on failure.
 */
#include "foundation/expressions/SimpleMathParser.h"

#include <string>

#include "platform/text/NumberParse.h"

namespace VeskaEngine {

namespace {

// Plain ranges do not depend on the locale and are defined for negative char values; the bytes of
// accented letters do not match.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool HasOption(SimpleMathParser::EParseOptions options, SimpleMathParser::EParseOptions flag) {
    return (options & flag) != 0;
}

// Callbacks are optional: one that tests false is skipped.
template <class Callback, class... Args>
void Call(const Callback& callback, Args&&... args) {
    if (callback) {
        callback(std::forward<Args>(args)...);
    }
}

// A number, a name or "(" at `position`: what implicit multiplication multiplies by.
bool StartsOperand(std::string_view text, int position, SimpleMathParser::EParseOptions options) {
    int length = 0;
    float value = 0.0f;
    std::string name;
    bool isFunction = false;
    return text[position] == '(' || SimpleMathParser::IsNumber(text, position, length, value) ||
           SimpleMathParser::IsName(text, position, length, name, isFunction, options);
}

}  // namespace

bool SimpleMathParser::ParseExpression(std::string_view expr, const NumberCallback& onNumber,
                                       const OperatorCallback& onOperator,
                                       const OpenParenthesisCallback& onOpenParenthesis,
                                       const CloseParenthesisCallback& onCloseParenthesis,
                                       const VariableCallback& onVariable,
                                       const SeparatorCallback& onSeparator, const EndCallback& onEnd,
                                       EParseOptions parseOptions) {
    // Positions below, including the one given to `onEnd`, count in this copy, which can be
    // shorter than `expr`.
    std::string text;
    if (expr.find(' ') != std::string_view::npos) {
        // A plain character scan rather than a regular expression: the library's matcher
        // recurses once per character of a run, so a long run of blanks could exhaust the stack.
        text.reserve(expr.size());
        for (char c : expr) {
            if (_sMatchWhitespace.find(c) == std::string_view::npos) {
                text.push_back(c);
            }
        }
    } else {
        text.assign(expr);
    }

    const int size = static_cast<int>(text.size());
    int position = 0;
    bool expectingOperand = true;
    while (position < size) {
        int length = 0;
        if (expectingOperand) {
            float value = 0.0f;
            std::string name;
            bool isFunction = false;
            int arity = 0;
            // Numbers are tried first, so a minus directly before digits belongs to the number:
            // "-2^2" has the base -2, whereas in "-x" the minus falls through to the prefix
            // operator.
            if (IsNumber(text, position, length, value)) {
                Call(onNumber, text.substr(position, length), value);
                position += length;
                expectingOperand = false;
            } else if (IsName(text, position, length, name, isFunction, parseOptions)) {
                if (isFunction) {
                    Call(onOpenParenthesis, name);
                    // The length from IsName leaves out the "(", hence the extra one. An operand
                    // is still expected, so an empty argument list stops the parse at its ")".
                    position += length + 1;
                } else {
                    Call(onVariable, name);
                    position += length;
                    expectingOperand = false;
                }
            } else if (text[position] == '(') {
                Call(onOpenParenthesis, std::string());
                ++position;
            } else if (IsOperator(text, position, false, length, arity)) {
                // An operand is still expected after a prefix minus, so "--x" reports two of them.
                Call(onOperator, text.substr(position, 1), arity);
                ++position;
            } else {
                Call(onEnd, position);
                return false;
            }
        } else {
            int arity = 0;
            const char c = text[position];
            // Operators come before implicit multiplication, because StartsOperand would accept
            // the "-3" in "2-3" and turn the subtraction into a product.
            if (IsOperator(text, position, true, length, arity)) {
                Call(onOperator, text.substr(position, 1), arity);
                ++position;
                expectingOperand = true;
            } else if (c == ')') {
                Call(onCloseParenthesis);
                ++position;
            } else if (c == ',') {
                Call(onSeparator);
                ++position;
                expectingOperand = true;
            } else if (HasOption(parseOptions, IMPLICIT_MULTIPLICATION) &&
                       StartsOperand(text, position, parseOptions)) {
                // The position stays put: the next round reads the same character as an operand,
                // which StartsOperand has confirmed, so the loop cannot stall. "2x" is reported as
                // 2, * and x.
                Call(onOperator, std::string("*"), 0);
                expectingOperand = true;
            } else {
                Call(onEnd, position);
                return false;
            }
        }
    }
    Call(onEnd, size);
    return true;
}

// Takes an optional minus and digits with at most one point, but no exponent: "2e3" yields 2 and
// leaves "e3", and "1.5.2" stops at the second point with length 3. Use `length` only when the
// result is true.
bool SimpleMathParser::IsNumber(std::string_view str, int start, int& length, float& value) {
    length = 0;
    value = 0.0f;
    const int size = static_cast<int>(str.size());
    if (start < 0 || start >= size) {
        return false;
    }
    int position = start;
    if (str[position] == '-') {
        ++position;
        if (position >= size) {
            return false;
        }
    }
    bool sawDigit = false;
    bool sawPoint = false;
    for (; position < size; ++position) {
        const char c = str[position];
        if (IsAsciiDigit(c)) {
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            break;
        }
    }
    if (!sawDigit) {
        return false;
    }
    length = position - start;
    const std::optional<float> parsed = platform::TryParseFloat(str.substr(start, length));
    if (!parsed) {
        return false;
    }
    value = *parsed;
    return true;
}

// The arity is a tag rather than an operand count: -1 for the prefix minus, 0 for an infix
// operator. CreateRpn branches on its sign.
bool SimpleMathParser::IsOperator(std::string_view str, int start, bool isExpectingInfixOrPostfix,
                                  int& length, int& arity) {
    length = 0;
    arity = 0;
    if (start < 0 || start >= static_cast<int>(str.size())) {
        return false;
    }
    const char c = str[start];
    if (isExpectingInfixOrPostfix) {
        if (std::string_view("%*+-/^").find(c) == std::string_view::npos) {
            return false;
        }
        arity = 0;
    } else {
        if (c != '-') {
            return false;
        }
        arity = -1;
    }
    length = 1;
    return true;
}

bool SimpleMathParser::IsName(std::string_view str, int start, int& length, std::string& name,
                              bool& isFunction, EParseOptions options) {
    length = 0;
    name.clear();
    isFunction = false;
    const int size = static_cast<int>(str.size());
    if (start < 0 || start >= size) {
        return false;
    }
    const bool singleLetter = HasOption(options, SINGLE_LETTER_VARIABLES);
    const char first = str[start];
    if (!IsAsciiLetter(first) && (singleLetter || first != '_')) {
        return false;
    }
    int position = start + 1;
    while (position < size &&
           (IsAsciiLetter(str[position]) || IsAsciiDigit(str[position]) || str[position] == '_')) {
        ++position;
    }
    length = position - start;
    // Must look past the whole run of characters, before the code below may cut the name to one
    // letter.
    isFunction = position < size && str[position] == '(';
    // In this mode "xy" is cut to x, leaving y for the next round, but "sin(" keeps its full name
    // because a bracket follows. "x(" is the variable x times a bracket when implicit
    // multiplication is on, and otherwise a call of x.
    if (singleLetter) {
        if (length == 1 && isFunction && HasOption(options, IMPLICIT_MULTIPLICATION)) {
            isFunction = false;
        } else if (length > 1 && !isFunction) {
            length = 1;
        }
    }
    name.assign(str.substr(start, length));
    return true;
}

}  // namespace VeskaEngine
