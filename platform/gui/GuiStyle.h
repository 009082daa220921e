#pragma once
// Text styles and skins of the immediate-mode GUI, and the text measuring they answer.
//
// Measuring is headless and follows one documented monospace metric: every character (code
// point) advances half the font size, a line is 1.25 times the font size high, "\n" breaks a
// line and "\r" is ignored. Wrapping at a width breaks lines at blanks; a word wider than the
// width is broken between characters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace platform {

/// A font made from an operating-system font by name. Headless there is nothing to load: the
/// name and the size are kept for the styles that use it.
struct Font {
    std::string name = {};
    int size = 0;

    static Font FromSystemFont(std::string name, int size);
};

struct GuiStyle {
    static constexpr int kDefaultFontSize = 16;

    std::string name = {};
    /// None: the skin's font.
    std::optional<Font> font = std::nullopt;
    /// 0: the font's own size, or kDefaultFontSize when that is 0 too.
    int fontSize = 0;
    /// 0: not fixed; layout calls take a fixed size in place of the measured one.
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool richText = false;
    Color textColor = Color::white();
    Ref<Texture> background = {};

    /// The size the text is drawn at.
    int EffectiveFontSize() const;
    float CharacterAdvance() const { return 0.5f * static_cast<float>(EffectiveFontSize()); }
    float LineHeight() const { return 1.25f * static_cast<float>(EffectiveFontSize()); }

    /// The text on unbounded lines: the widest line's width and the height of all lines (one
    /// line for an empty text).
    Vector2 MeasureLine(std::string_view text) const;
    /// The height of the text wrapped at `width`.
    float HeightAtWidth(std::string_view text, float width) const;
};

/// The styles of the GUI calls, by name: the built-in ones and any number of custom ones.
struct GuiSkin {
    Font font{"Default", GuiStyle::kDefaultFontSize};
    GuiStyle box{.name = "box"};
    GuiStyle button{.name = "button"};
    GuiStyle label{.name = "label"};
    GuiStyle scrollView{.name = "scroll view"};
    /// Scroll bars take their fixed size across the bar (height of a horizontal one, width of a
    /// vertical one) from these styles.
    GuiStyle scrollBarHorizontal{.name = "horizontal scroll bar", .fixedHeight = 15.0f};
    GuiStyle scrollBarHorizontalThumb{.name = "horizontal scroll bar thumb", .fixedHeight = 15.0f};
    GuiStyle scrollBarVertical{.name = "vertical scroll bar", .fixedWidth = 15.0f};
    GuiStyle scrollBarVerticalThumb{.name = "vertical scroll bar thumb", .fixedWidth = 15.0f};
    GuiStyle sliderHorizontal{.name = "horizontal slider", .fixedHeight = 12.0f};
    GuiStyle sliderHorizontalThumb{
        .name = "horizontal slider thumb", .fixedWidth = 10.0f, .fixedHeight = 12.0f};
    GuiStyle sliderVertical{.name = "vertical slider", .fixedWidth = 12.0f};
    GuiStyle sliderVerticalThumb{.name = "vertical slider thumb", .fixedWidth = 12.0f, .fixedHeight = 10.0f};
    std::vector<GuiStyle> customStyles;

    /// The style of that name, built-in ones first; null when there is none.
    const GuiStyle* FindStyle(std::string_view name) const;
    GuiStyle* FindStyle(std::string_view name);
};

}  // namespace platform
