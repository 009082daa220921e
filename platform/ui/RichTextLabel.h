#pragma once
// RichTextLabel: text drawn over its RectTransform in one colour, with inline tags. Tags:
// `<link="id">…</link>` (also `<link=id>`) marks a link; `<color=…>`, `<b>`, `<i>`, `<u>` and
// `<size=…>` with their closing tags are styling and take no room; any other `<` is text.
//
// Layout (headless, fixed advance): every character (a UTF-8 code point) is `fontSize` × 0.5
// wide and every line `fontSize` tall, from the rect's top left corner down. Lines break at
// "\n" and wrap at the rect's width between words (a blank at a wrap is dropped); a word longer
// than a line breaks between characters. At least one character fits on a line.

#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

class RichTextLabel : public UiGraphic {
    KELMO_OBJECT(RichTextLabel, UiGraphic, "platform.RichTextLabel")
public:
    RichTextLabel() = default;

    /// The text with its tags.
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);

    struct Link {
        std::string id;
        /// The link's characters among the visible ones (tags removed).
        int firstCharacter = 0;
        int characterCount = 0;
    };
    /// The links in text order.
    const std::vector<Link>& links() const;
    /// The id of link `index`; IndexOutOfRangeError outside 0 .. links().size() - 1.
    const std::string& LinkId(int index) const;
    /// The visible text (tags removed).
    const std::string& visibleText() const;

    /// The index of the link under `screenPoint` (pixels from the bottom left; z is ignored),
    /// seen through `camera` (empty for an overlay canvas), or -1 when no link's character is
    /// there.
    int LinkIndexAt(Vector3 screenPoint, const Ref<Camera>& camera) const;
    /// The box of visible character `index` in the rect's local space, after layout; empty for a
    /// character that takes no place (a blank dropped at a wrap, a line break) or out of range.
    Rect CharacterBox(int index) const;
    /// Lines after layout.
    int lineCount() const;

    static void Reflect(TypeBuilder<RichTextLabel>& t) {
        t.Field("text", &RichTextLabel::text_, kSerialized);
        t.Field("fontSize", &RichTextLabel::fontSize_, kSerialized);
    }

private:
    void Parse() const;
    void Layout() const;

    std::string text_;
    float fontSize_ = 36.0f;

    struct Glyph {
        int line = -1;  // -1: takes no place
        int column = 0;
        int link = -1;
    };
    mutable bool parsed_ = false;
    mutable std::string parsedText_;
    mutable float layoutFontSize_ = 0.0f;
    mutable std::string visible_;
    mutable std::vector<Glyph> glyphs_;
    mutable std::vector<bool> newline_;
    mutable std::vector<bool> blank_;
    mutable std::vector<Link> links_;
    mutable bool laidOut_ = false;
    mutable Rect layoutRect_;
    mutable int lines_ = 0;
};

}  // namespace platform
