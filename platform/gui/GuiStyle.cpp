#include "platform/gui/GuiStyle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/text/TextUnits.h"

namespace platform {

namespace {

// The characters of one line, "\r" left out.
std::size_t LineCharacters(std::string_view line) {
    std::size_t count = 0;
    // One per code point: the second half of a surrogate pair does not count.
    ForEachUtf16Unit(line, [&count](char16_t unit) {
        if (unit != u'\r' && (unit < 0xDC00 || unit > 0xDFFF))
            ++count;
    });
    return count;
}

// Visits each line of the text as split by "\n" (an empty text is one empty line).
template <class F>
void ForEachLine(std::string_view text, F&& visit) {
    for (;;) {
        const std::size_t feed = text.find('\n');
        visit(text.substr(0, feed));
        if (feed == std::string_view::npos)
            return;
        text.remove_prefix(feed + 1);
    }
}

// The number of lines one paragraph takes when wrapped at `perLine` characters.
std::size_t WrappedLines(std::string_view paragraph, std::size_t perLine) {
    std::size_t lines = 1;
    std::size_t used = 0;  // characters on the current line
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        const std::size_t blank = paragraph.find(' ', pos);
        const std::string_view word = paragraph.substr(pos, blank - pos);
        std::size_t length = LineCharacters(word);
        const std::size_t needed = used == 0 ? length : used + 1 + length;
        if (needed <= perLine) {
            used = needed;
        } else {
            if (used > 0) {
                ++lines;
                used = 0;
            }
            // A word wider than a line fills whole lines first.
            while (length > perLine) {
                ++lines;
                length -= perLine;
            }
            used = length;
        }
        if (blank == std::string_view::npos)
            break;
        pos = blank + 1;
    }
    return lines;
}

}  // namespace

Font Font::FromSystemFont(std::string name, int size) {
    return Font{std::move(name), size};
}

int GuiStyle::EffectiveFontSize() const {
    if (fontSize > 0)
        return fontSize;
    if (font && font->size > 0)
        return font->size;
    return kDefaultFontSize;
}

Vector2 GuiStyle::MeasureLine(std::string_view text) const {
    std::size_t widest = 0;
    std::size_t lines = 0;
    ForEachLine(text, [&](std::string_view line) {
        widest = std::max(widest, LineCharacters(line));
        ++lines;
    });
    return {static_cast<float>(widest) * CharacterAdvance(), static_cast<float>(lines) * LineHeight()};
}

float GuiStyle::HeightAtWidth(std::string_view text, float width) const {
    const auto perLine = static_cast<std::size_t>(std::max(1.0f, std::floor(width / CharacterAdvance())));
    std::size_t lines = 0;
    ForEachLine(text, [&](std::string_view line) { lines += WrappedLines(line, perLine); });
    return static_cast<float>(lines) * LineHeight();
}

const GuiStyle* GuiSkin::FindStyle(std::string_view name) const {
    for (const GuiStyle* style :
         {&box, &button, &label, &scrollView, &scrollBarHorizontal, &scrollBarHorizontalThumb,
          &scrollBarVertical, &scrollBarVerticalThumb, &sliderHorizontal, &sliderHorizontalThumb,
          &sliderVertical, &sliderVerticalThumb}) {
        if (style->name == name)
            return style;
    }
    for (const GuiStyle& style : customStyles) {
        if (style.name == name)
            return &style;
    }
    return nullptr;
}

GuiStyle* GuiSkin::FindStyle(std::string_view name) {
    return const_cast<GuiStyle*>(std::as_const(*this).FindStyle(name));
}

}  // namespace platform
