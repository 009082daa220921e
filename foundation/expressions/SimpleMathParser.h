#pragma once
// SimpleMathParser: the tokeniser of short infix arithmetic ("2x + sin(y) ^ 2"). It walks the
// text once and reports each token through callbacks, in text order, so that the expression
// compiler and other consumers can share it.
//
// Positions and lengths are byte offsets into the text after white-space removal; every token
// it accepts is ASCII, so any other byte stops it.

#include <functional>
#include <string>
#include <string_view>

namespace VeskaEngine {

class SimpleMathParser {
public:
    /// Flags.
    enum EParseOptions : int {
        NONE = 0,
        /// A number, name or "(" directly after an operand means multiplication: 2x, 3(1+1), x(2).
        IMPLICIT_MULTIPLICATION = 1,
        /// Variable names are single letters, so xy is x times y; names may not start with "_".
        SINGLE_LETTER_VARIABLES = 2,
        ALGEBRA = IMPLICIT_MULTIPLICATION | SINGLE_LETTER_VARIABLES,
        PROGRAM = NONE,
    };

    using NumberCallback = std::function<void(const std::string& text, float value)>;
    /// `arity` is 0 for an infix operator and -1 for the prefix minus.
    using OperatorCallback = std::function<void(const std::string& text, int arity)>;
    /// `funcName` is empty for a plain "(".
    using OpenParenthesisCallback = std::function<void(const std::string& funcName)>;
    using CloseParenthesisCallback = std::function<void()>;
    using VariableCallback = std::function<void(const std::string& name)>;
    using SeparatorCallback = std::function<void()>;
    using EndCallback = std::function<void(int endIdx)>;

    /// Tokenises `expr`, calling one callback per token in text order (an empty callback is
    /// skipped) and `onEnd` last with the position where it stopped. When the text contains a
    /// blank, every run of white space is removed first; otherwise tabs and line breaks stay
    /// and stop the tokeniser. Answers false when a character cannot be tokenised. Bracket
    /// balance and argument counts are not checked here; the text may end where an operand is
    /// due ("2+" tokenises). Exceptions thrown by a callback pass through.
    static bool ParseExpression(std::string_view expr, const NumberCallback& onNumber,
                                const OperatorCallback& onOperator,
                                const OpenParenthesisCallback& onOpenParenthesis,
                                const CloseParenthesisCallback& onCloseParenthesis,
                                const VariableCallback& onVariable, const SeparatorCallback& onSeparator,
                                const EndCallback& onEnd, EParseOptions parseOptions);

    /// A number at `start`: one optional leading "-", then digits with at most one ".", at least
    /// one digit. `length` covers the text scanned, `value` its float value (both 0 on failure).
    static bool IsNumber(std::string_view str, int start, int& length, float& value);

    /// An operator at `start`: in infix position one of "%*+-/^" (`arity` 0), in prefix
    /// position only "-" (`arity` -1). `length` is 1.
    static bool IsOperator(std::string_view str, int start, bool isExpectingInfixOrPostfix, int& length,
                           int& arity);

    /// A name at `start`: an ASCII letter (or "_" unless single-letter variables are on), then
    /// letters, digits and "_". `isFunction` when "(" follows directly. With single-letter
    /// variables a longer name that is no function is cut to its first letter, and with
    /// implicit multiplication too a one-letter name before "(" is a variable, not a function.
    static bool IsName(std::string_view str, int start, int& length, std::string& name, bool& isFunction,
                       EParseOptions options);

private:
    /// The white space removed from a text that contains a blank: the characters of "\s".
    static constexpr std::string_view _sMatchWhitespace = " \t\n\v\f\r";
};

}  // namespace VeskaEngine
