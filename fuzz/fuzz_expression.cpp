// Feeds arbitrary text to the expression compiler under every option set and evaluates what
// compiles, with a handler that gives every name a value, with none, and as a formula in x.
// Malformed text and failed evaluations must be reported as the evaluator's errors; nothing
// may crash, hang or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/expressions/SimpleMathExpression.h"
#include "platform/core/Errors.h"

using VeskaEngine::SimpleMathExpression;
using VeskaEngine::SimpleMathParser;

namespace {

bool PushOne(const std::string& name, SimpleMathExpression::IValueStack& stack) {
    const float value = static_cast<float>(name.size());
    stack.PushValues(std::span<const float>(&value, 1));
    return true;
}

void Exercise(const std::string& text, SimpleMathParser::EParseOptions options) {
    try {
        const SimpleMathExpression expression(text, options);
        float result = 0.0f;
        (void)expression.TryEvaluate(&PushOne, result);
        try {
            (void)expression.Evaluate({});
        } catch (const platform::InvalidOperationError&) {
        }
        try {
            (void)expression.EvaluateForX(1.5f);
        } catch (const platform::InvalidOperationError&) {
        }
    } catch (const platform::FormatError&) {
        // Text that does not compile is refused, which is all that is asked of it.
    } catch (const platform::InvalidOperationError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (SimpleMathParser::EParseOptions options :
         {SimpleMathParser::NONE, SimpleMathParser::IMPLICIT_MULTIPLICATION,
          SimpleMathParser::SINGLE_LETTER_VARIABLES, SimpleMathParser::ALGEBRA}) {
        Exercise(text, options);
    }
    return 0;
}
