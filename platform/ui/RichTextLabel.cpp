/*
 * Turns tagged text into visible characters and links, lays them out on a grid of equal cells, and
 * finds the link under a screen point. Parse strips the tags and fills arrays with one entry per
 * code point; Layout gives glyphs a line and column; CharacterBox turns these into rectangles for
 * LinkIndexAt. Both steps run on demand from the const readers and are skipped while their inputs
 * are unchanged, so callers need no set order.
 */
#include "platform/ui/RichTextLabel.h"

#include <cmath>
#include <string_view>

#include "platform/core/Errors.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

namespace {

// The length of the tag at `at` ("<…>") when it is one of the known tags, else 0; for a link
// opening tag `linkId` receives its id.
std::size_t TagLength(std::string_view text, std::size_t at, bool& opensLink, bool& closesLink,
                      std::string& linkId) {
    // The tag runs to the first '>', even inside quotes. Names match exactly, case included, and a
    // result of 0 leaves the '<' in the visible text.
    opensLink = closesLink = false;
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos)
        return 0;
    std::string_view body = text.substr(at + 1, end - at - 1);
    const std::size_t length = end - at + 1;
    if (body == "/link") {
        closesLink = true;
        return length;
    }
    if (body.starts_with("link=")) {
        std::string_view id = body.substr(5);
        if (id.size() >= 2 && id.front() == '"' && id.back() == '"')
            id = id.substr(1, id.size() - 2);
        opensLink = true;
        linkId = std::string(id);
        return length;
    }
    static constexpr std::string_view kPlain[] = {"b", "/b", "i", "/i", "u", "/u", "/color", "/size"};
    for (std::string_view tag : kPlain)
        if (body == tag)
            return length;
    if (body.starts_with("color=") || body.starts_with("size="))
        return length;
    return 0;
}

// A stray continuation byte counts as one character, so Parse still moves on through malformed
// text.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

}  // namespace

void RichTextLabel::SetText(std::string text) {
    text_ = std::move(text);
    parsed_ = laidOut_ = false;
}

void RichTextLabel::SetFontSize(float size) {
    fontSize_ = size;
    laidOut_ = false;
}

void RichTextLabel::Parse() const {
    // Fields may also be written through the reflection registry: compare, not only flag.
    if (parsed_ && parsedText_ == text_)
        return;
    parsed_ = true;
    parsedText_ = text_;
    // The glyphs are rebuilt below without positions, so an earlier layout no longer holds.
    laidOut_ = false;
    visible_.clear();
    glyphs_.clear();
    newline_.clear();
    blank_.clear();
    links_.clear();
    const std::string_view text = text_;
    // One link is open at a time: a second opening tag replaces the first, and a closing tag
    // leaves none open.
    int openLink = -1;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            bool opens = false;
            bool closes = false;
            std::string id;
            if (const std::size_t length = TagLength(text, i, opens, closes, id)) {
                if (opens) {
                    links_.push_back({std::move(id), static_cast<int>(glyphs_.size()), 0});
                    openLink = static_cast<int>(links_.size()) - 1;
                } else if (closes) {
                    openLink = -1;
                }
                i += length;
                continue;
            }
        }
        // Capped at the end of the text: a three-byte lead in the last position takes just that
        // byte.
        const std::size_t length =
            std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
        visible_.append(text.substr(i, length));
        glyphs_.push_back({-1, 0, openLink});
        newline_.push_back(text[i] == '\n');
        blank_.push_back(text[i] == ' ');
        if (openLink >= 0)
            ++links_[static_cast<std::size_t>(openLink)].characterCount;
        i += length;
    }
}

void RichTextLabel::Layout() const {
    // Comes before the check below because a new parse clears laidOut_.
    Parse();
    const RectTransform* rt = rectTransform();
    const Rect area = rt ? rt->rect() : Rect();
    if (laidOut_ && area == layoutRect_ && layoutFontSize_ == fontSize_)
        return;
    layoutFontSize_ = fontSize_;
    laidOut_ = true;
    layoutRect_ = area;
    const float advance = fontSize_ * 0.5f;
    // A width of 100 at font size 20 gives cells 10 wide and 10 columns. The small addition keeps
    // a quotient just under a whole number from losing a column; the minimum of 1 lets a
    // zero-width rect still hold one character per line.
    const int columns =
        advance > 0.0f ? std::max(1, static_cast<int>(std::floor(area.width / advance + 1e-4f))) : 1;
    int line = 0;
    int column = 0;
    const std::size_t n = glyphs_.size();
    for (std::size_t i = 0; i < n;) {
        // A newline takes no cell; line -1 makes CharacterBox return an empty rect for it.
        if (newline_[i]) {
            glyphs_[i].line = -1;
            ++line;
            column = 0;
            ++i;
            continue;
        }
        if (blank_[i]) {
            if (column >= columns) {  // wraps here: the blank is dropped
                glyphs_[i].line = -1;
                ++line;
                column = 0;
            } else {
                glyphs_[i] = {line, column++, glyphs_[i].link};
            }
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && !newline_[end] && !blank_[end])
            ++end;
        const int word = static_cast<int>(end - i);
        // With 8 columns, a word of 5 at column 4 moves whole to the next line. A word of 12 also
        // starts on a fresh line and is split there into 8 and 4.
        if (column > 0 && column + word > columns) {
            ++line;
            column = 0;
        }
        for (; i < end; ++i) {
            if (column >= columns) {
                ++line;
                column = 0;
            }
            glyphs_[i] = {line, column++, glyphs_[i].link};
        }
    }
    // A trailing newline counts as a further line: one letter and a newline give 2.
    lines_ = n == 0 ? 0 : line + 1;
}

const std::vector<RichTextLabel::Link>& RichTextLabel::links() const {
    Parse();
    return links_;
}

const std::string& RichTextLabel::LinkId(int index) const {
    Parse();
    if (index < 0 || index >= static_cast<int>(links_.size()))
        throw IndexOutOfRangeError("Index was outside the bounds of the array.");
    return links_[static_cast<std::size_t>(index)].id;
}

const std::string& RichTextLabel::visibleText() const {
    Parse();
    return visible_;
}

int RichTextLabel::lineCount() const {
    Layout();
    return lines_;
}

Rect RichTextLabel::CharacterBox(int index) const {
    Layout();
    if (index < 0 || index >= static_cast<int>(glyphs_.size()))
        return {};
    const Glyph& g = glyphs_[static_cast<std::size_t>(index)];
    if (g.line < 0)
        return {};
    const float advance = fontSize_ * 0.5f;
    return {layoutRect_.xMin() + static_cast<float>(g.column) * advance,
            layoutRect_.yMax() - static_cast<float>(g.line + 1) * fontSize_, advance, fontSize_};
}

int RichTextLabel::LinkIndexAt(Vector3 screenPoint, const Ref<Camera>& camera) const {
    const RectTransform* rt = rectTransform();
    if (!rt || links().empty())
        return -1;
    Vector2 local;
    if (!UiGeometry::ScreenToLocalPointInRect(*rt, {screenPoint.x, screenPoint.y}, camera, local))
        return -1;
    Layout();
    // Tests the box of each linked character, so a point beside the text finds no link even inside
    // the label.
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (glyphs_[i].link >= 0 && CharacterBox(static_cast<int>(i)).Contains(local))
            return glyphs_[i].link;
    }
    return -1;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::RichTextLabel)
