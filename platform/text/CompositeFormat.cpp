/*
 * Fills the items of a composite text in one pass from left to right. `FormatComposite` copies
 * plain text and doubled braces, reads an item's index, alignment and format, lets
 * `FormatArg::ToText` turn the argument into text, then pads and appends it. `ToText` picks the
 * conversion by the type held in the argument's variant. A malformed item throws in mid-scan, and
 * the output built so far is lost.
 */
#include "platform/text/CompositeFormat.h"

#include "platform/core/Errors.h"
#include "platform/text/TextUnits.h"

namespace platform {

namespace {

[[noreturn]] void ThrowMalformed() {
    throw FormatError("The text does not have the expected form.");
}

// Needs an overload for each alternative of the `FormatArg` variant. Integers and date-times
// choose their default text here when the format is empty; floating-point numbers pass even an
// empty format on to `FormatNumber`.
struct Visitor {
    std::string_view format;

    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool value) const { return platform::ToText(value); }
    std::string operator()(double value) const { return FormatNumber(value, format); }
    std::string operator()(float value) const { return FormatNumber(value, format); }
    std::string operator()(const detail::IntegerValue& value) const {
        return format.empty() ? detail::IntegerToText(value) : detail::FormatInteger(value, format);
    }
    std::string operator()(std::string_view value) const { return std::string(value); }
    std::string operator()(const DateTime& value) const {
        return format.empty() ? value.ToString() : value.ToString(format);
    }
    std::string operator()(TimeSpan value) const { return value.ToString(); }
};

}  // namespace

std::string FormatArg::ToText(std::string_view format) const {
    return std::visit(Visitor{format}, value_);
}

std::string FormatComposite(std::string_view composite, std::initializer_list<FormatArg> args) {
    std::string out;
    // Only a first guess of 16 bytes per argument; longer output still grows the string.
    out.reserve(composite.size() + 16 * args.size());
    const std::size_t n = composite.size();
    for (std::size_t i = 0; i < n;) {
        const char c = composite[i];
        if (c == '}') {
            if (i + 1 < n && composite[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            ThrowMalformed();
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && composite[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A format item.
        ++i;
        std::size_t index = 0;
        bool anyDigit = false;
        while (i < n && composite[i] >= '0' && composite[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(composite[i] - '0');
            anyDigit = true;
            // Tested after every digit, so a long run of digits throws before the multiplication
            // can overflow. The alignment below is bounded the same way.
            if (index > 1'000'000) {
                ThrowMalformed();
            }
            ++i;
        }
        if (!anyDigit) {
            ThrowMalformed();
        }
        while (i < n && composite[i] == ' ') {
            ++i;
        }
        long alignment = 0;
        if (i < n && composite[i] == ',') {
            ++i;
            // Spaces may stand before the sign and after the number, but not between them: "{0,
            // -8}" is read, "{0,- 8}" throws.
            while (i < n && composite[i] == ' ') {
                ++i;
            }
            bool leftAlign = false;
            if (i < n && composite[i] == '-') {
                leftAlign = true;
                ++i;
            }
            bool alignmentDigit = false;
            while (i < n && composite[i] >= '0' && composite[i] <= '9') {
                alignment = alignment * 10 + (composite[i] - '0');
                alignmentDigit = true;
                if (alignment > 1'000'000) {
                    ThrowMalformed();
                }
                ++i;
            }
            if (!alignmentDigit) {
                ThrowMalformed();
            }
            if (leftAlign) {
                alignment = -alignment;
            }
            while (i < n && composite[i] == ' ') {
                ++i;
            }
        }
        std::string itemFormat;
        if (i < n && composite[i] == ':') {
            ++i;
            for (;;) {
                if (i >= n) {
                    ThrowMalformed();
                }
                const char f = composite[i];
                // A doubled brace is taken before an ending one: in "{0:0}}}" the first two
                // closing braces give a literal one and the third ends the item, so the format is
                // "0}".
                if (f == '}') {
                    if (i + 1 < n && composite[i + 1] == '}') {
                        itemFormat += '}';
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (f == '{') {
                    if (i + 1 < n && composite[i + 1] == '{') {
                        itemFormat += '{';
                        i += 2;
                        continue;
                    }
                    ThrowMalformed();
                }
                itemFormat += f;
                ++i;
            }
        }
        // Catches a text that ends inside an item as well as stray characters, such as the x in
        // "{0x}".
        if (i >= n || composite[i] != '}') {
            ThrowMalformed();
        }
        ++i;
        // Tested only once the whole item is read, so a malformed item is reported as malformed
        // even if its index is too high as well.
        if (index >= args.size()) {
            throw FormatError("A format item names an argument that is not there.");
        }
        std::string text = (args.begin() + index)->ToText(itemFormat);
        // The text "42" gets three spaces in front under "{0,5}" and three behind under "{0,-5}";
        // an alignment of 0 pads nothing.
        if (alignment > 0) {
            text = PadLeft(text, static_cast<std::size_t>(alignment));
        } else if (alignment < 0) {
            text = PadRight(text, static_cast<std::size_t>(-alignment));
        }
        out += text;
    }
    return out;
}

}  // namespace platform
