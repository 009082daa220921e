/*
 * Writes a decimal number under a custom pattern in two passes over the pattern. `FormatCustom`
 * picks a section by the number's sign or zero, `Analyse` reads that section into a `Layout`,
 * `Round` scales and rounds the digits to fit it, and `Emit` walks the section again to place
 * them. Both passes must skip literals and recognise exponents in the same way, because `Emit`
 * counts placeholders against the positions that `Analyse` found.
 */
#include "platform/text/CustomNumberFormat.h"

#include <climits>
#include <vector>

#include "platform/text/detail/PatternPiece.h"

namespace platform::detail {

namespace {

// Several bytes long, so it is matched as a substring and not as a case of the switch on single
// characters.
constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// Length of the literal or escape starting at `i` (quotes and backslash), 0 when none.
std::size_t LiteralLength(std::string_view s, std::size_t i) {
    const PatternPiece piece = ReadPatternPiece(s, i);
    return piece.kind == PatternPiece::Kind::Plain ? 0 : piece.length;
}

// Returns one to three views into `format`, so section 0 exists even for an empty format.
// Semicolons inside quotes or after a backslash do not split, and after two splits a further one
// stays in the third section.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size();) {
        if (auto n = LiteralLength(format, i)) {
            i += n;
        } else if (format[i] == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// Length of an exponent specifier ("E0", "e+00", "E-0") at `i`, 0 when there is none.
std::size_t ExponentLength(std::string_view s, std::size_t i) {
    if (s[i] != 'E' && s[i] != 'e') {
        return 0;
    }
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        ++j;
    }
    if (j >= s.size() || s[j] != '0') {
        return 0;
    }
    while (j < s.size() && s[j] == '0') {
        ++j;
    }
    return j - i;
}

// Positions count digit placeholders, not characters. "#,##0.00" gives digitCount 6, decimalPos 4,
// firstZero 3, lastZero 6 (one past the last zero) and grouped, so at least one integer digit and
// two decimals are written. Without any zero, the defaults of firstZero and lastZero make both
// minimums 0.
struct Layout {
    int digitCount = 0;   // digit placeholders
    int decimalPos = -1;  // placeholders before the decimal point
    int firstZero = INT_MAX;
    int lastZero = 0;
    bool grouped = false;
    int scaleAdjust = 0;
    bool scientific = false;
};

Layout Analyse(std::string_view section) {
    Layout l;
    int thousandPos = -1;
    int thousandCount = 0;
    for (std::size_t i = 0; i < section.size();) {
        if (auto n = LiteralLength(section, i)) {
            i += n;
            continue;
        }
        if (section.substr(i, kPerMille.size()) == kPerMille) {
            l.scaleAdjust += 3;
            i += kPerMille.size();
            continue;
        }
        // Only the first exponent counts; the zeros of a second one are ordinary placeholders,
        // here as in `Emit`.
        if (auto n = ExponentLength(section, i); n && !l.scientific) {
            l.scientific = true;
            i += n;
            continue;
        }
        switch (section[i]) {
            case '#':
                ++l.digitCount;
                break;
            case '0':
                if (l.firstZero == INT_MAX) {
                    l.firstZero = l.digitCount;
                }
                ++l.digitCount;
                l.lastZero = l.digitCount;
                break;
            case '.':
                if (l.decimalPos < 0) {
                    l.decimalPos = l.digitCount;
                }
                break;
            case ',':
                // A run of commas right before the point (or the end) divides by 1000 each;
                // a comma between digit placeholders asks for group separators.
                if (l.digitCount > 0 && l.decimalPos < 0) {
                    // "0,," meets its second comma at the same placeholder position, so the count
                    // becomes 2. In "0,0," a digit came between, so the first comma turns on
                    // grouping and the last starts a new run.
                    if (thousandPos >= 0) {
                        if (thousandPos == l.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        l.grouped = true;
                    }
                    thousandPos = l.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                l.scaleAdjust += 2;
                break;
            default:
                break;
        }
        ++i;
    }
    if (l.decimalPos < 0) {
        l.decimalPos = l.digitCount;
    }
    if (thousandPos >= 0) {
        // Commas that touch the point scale the number: "0,," takes 6 off the scale, so 5000000 is
        // written as "5".
        if (thousandPos == l.decimalPos) {
            l.scaleAdjust -= 3 * thousandCount;
        } else {
            l.grouped = true;
        }
    }
    return l;
}

void Round(DecimalDigits& value, const Layout& l) {
    // The scale is the number of digits before the point, so adding 2 for a percent sign turns
    // 0.25 into 25. Scaling has to precede rounding, as the decimals to keep are those of the
    // scaled number.
    if (!value.IsZero()) {
        value.scale += l.scaleAdjust;
    }
    if (l.scientific) {
        value.RoundToDigits(l.digitCount > 0 ? l.digitCount : 1);
    } else {
        value.RoundToDecimals(l.digitCount - l.decimalPos);
    }
}

// Prepares the integer and fraction digits first, then copies the section and swaps its
// placeholders for them. `value` must already be rounded for this same layout.
std::string Emit(const DecimalDigits& value, const Layout& l, std::string_view section, bool withMinus) {
    const int minInt = l.firstZero < l.decimalPos ? l.decimalPos - l.firstZero : 0;
    const int minFrac = l.lastZero > l.decimalPos ? l.lastZero - l.decimalPos : 0;
    const int fracCount = l.digitCount - l.decimalPos;

    std::string intDigits;
    std::string fracDigits;
    int exponent = 0;
    if (l.scientific) {
        for (int i = 0; i < l.decimalPos; ++i) {
            intDigits += value.DigitAt(i);
        }
        while (static_cast<int>(intDigits.size()) > minInt && !intDigits.empty() && intDigits[0] == '0') {
            intDigits.erase(0, 1);
        }
        for (int i = 0; i < fracCount; ++i) {
            fracDigits += value.DigitAt(l.decimalPos + i);
        }
        // 1234 under "0.0E+00" is rounded to the digits 12 with scale 4; one digit stands before
        // the point, so the exponent is 3 and the text "1.2E+03".
        exponent = value.IsZero() ? 0 : value.scale - l.decimalPos;
    } else {
        for (int i = 0; i < value.scale; ++i) {
            intDigits += value.DigitAt(i);
        }
        if (static_cast<int>(intDigits.size()) < minInt) {
            intDigits.insert(0, static_cast<std::size_t>(minInt) - intDigits.size(), '0');
        }
        for (int i = 0; i < fracCount; ++i) {
            fracDigits += value.DigitAt(value.scale + i);
        }
    }
    // Zeros go only as far back as the last '0' placeholder: 1.5 under "0.0##" has the fraction
    // "500" and keeps "5".
    while (static_cast<int>(fracDigits.size()) > minFrac && fracDigits.back() == '0') {
        fracDigits.pop_back();
    }

    std::string out;
    if (withMinus) {
        out += '-';
    }
    const int intLength = static_cast<int>(intDigits.size());
    auto emitIntDigit = [&](int index) {
        out += intDigits[static_cast<std::size_t>(index)];
        // Groups are counted from the right over the digits really written, so the commas' places
        // in the pattern do not matter.
        const int fromRight = intLength - 1 - index;
        if (l.grouped && fromRight > 0 && fromRight % 3 == 0) {
            out += ',';
        }
    };
    // Writes the integer digits that exceed the placeholders, so none is lost: 12345 under "00-00"
    // becomes "123-45".
    auto emitLeadingDigits = [&](int placeholders) {
        for (int i = 0; i < intLength - placeholders; ++i) {
            emitIntDigit(i);
        }
    };

    int placeholder = 0;  // index among the digit placeholders
    bool pointSeen = false;
    bool exponentDone = false;
    for (std::size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (const PatternPiece piece = ReadPatternPiece(section, i);
            piece.kind != PatternPiece::Kind::Plain) {
            out.append(piece.literal);
            i += piece.length;
            continue;
        }
        if (auto n = ExponentLength(section, i); n && !exponentDone) {
            exponentDone = true;
            const bool alwaysSign = section[i + 1] == '+';
            const std::size_t signLength = (section[i + 1] == '+' || section[i + 1] == '-') ? 1 : 0;
            std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
            // The specifier's length less the letter and the sign leaves its zeros: "E+00" asks
            // for at least two digits, so 3 is written as "03".
            const std::size_t minDigits = n - 1 - signLength;
            out += c;
            if (exponent < 0) {
                out += '-';
            } else if (alwaysSign) {
                out += '+';
            }
            if (digits.size() < minDigits) {
                out.append(minDigits - digits.size(), '0');
            }
            out += digits;
            i += n;
            continue;
        }
        switch (c) {
            case '#':
            case '0':
                if (placeholder < l.decimalPos) {
                    if (placeholder == 0) {
                        emitLeadingDigits(l.decimalPos);
                    }
                    const int fromRight = l.decimalPos - 1 - placeholder;
                    // A '#' with no digit to show writes nothing; for '0' the padding above has
                    // already supplied one.
                    if (fromRight < intLength) {
                        emitIntDigit(intLength - 1 - fromRight);
                    }
                } else {
                    const int j = placeholder - l.decimalPos;
                    if (j < static_cast<int>(fracDigits.size())) {
                        out += fracDigits[static_cast<std::size_t>(j)];
                    }
                }
                ++placeholder;
                break;
            case '.':
                if (!pointSeen) {
                    pointSeen = true;
                    // With no placeholder before the point, the integer digits have to come out
                    // here: 12.5 under ".0" gives "12.5".
                    if (l.decimalPos == 0) {
                        emitLeadingDigits(0);
                    }
                    // The point goes when no decimals are left, so 3 under "0.##" is "3".
                    if (!fracDigits.empty()) {
                        out += '.';
                    }
                }
                break;
            case ',':
                break;
            default:
                // Percent and per mille signs also land here: `Analyse` has counted their scaling,
                // and the characters are copied as they are.
                out += c;
                break;
        }
        ++i;
    }
    return out;
}

}  // namespace

std::string FormatCustom(DecimalDigits value, std::string_view format) {
    const auto sections = SplitSections(format);
    std::size_t index = 0;
    // An empty second or third section falls back to the first, which then writes the minus sign
    // itself.
    if (value.negative && sections.size() >= 2 && !sections[1].empty()) {
        index = 1;
    } else if (value.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
        index = 2;
    }
    Layout layout = Analyse(sections[index]);
    DecimalDigits rounded = value;
    Round(rounded, layout);
    // Rounding can make a number zero: 0.001 under "0.00;-0.00;none" becomes 0.00 and so takes
    // "none". Rounding starts over from `value`, since the third section has a layout of its own.
    if (rounded.IsZero() && index != 2 && sections.size() >= 3 && !sections[2].empty()) {
        index = 2;
        layout = Analyse(sections[index]);
        rounded = value;
        Round(rounded, layout);
    }
    // The second section stands for negative numbers, so it gets no automatic minus; nor does a
    // number rounded to zero: -0.001 under "0.00" is "0.00".
    const bool withMinus = index == 0 && rounded.negative && !rounded.IsZero();
    return Emit(rounded, layout, sections[index], withMinus);
}

}  // namespace platform::detail
