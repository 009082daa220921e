#pragma once
// The immediate-mode GUI: components draw labels, boxes, buttons and scroll views from their
// `OnGui`, which the engine calls once per GUI event of a frame, after OnLateFrame and before the
// end-of-frame waits: a layout event, a press event when a press came in, then a repaint event.
// `Gui::currentEvent()` tells which one is running.
//
// Coordinates are pixels from the top left corner of the screen, y downwards. Areas and scroll
// views move what is drawn inside them: a call's rectangle is relative to the innermost area or
// scroll view (a scroll view's content moves against its scroll position). Layout calls stack
// their fixed-size rectangles downwards inside the innermost area or layout scroll view.
//
// Headless, every pass records its calls (the rectangle on the screen, text, style, colours and
// the enabled flag), kept until the next pass begins. A press comes from the input layer's pointer
// (a touch that begins, or the left mouse button going down) or from `QueuePress`; in the press
// event the first enabled button under it (and inside the scroll views around it) reports true,
// once. Tests may open a pass outside the frame with `BeginPass` and `EndPass`.
//
// Misuse (a call outside a pass, an end without its begin, a group left open at the end of a
// pass) is logged as an error and does nothing.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/GuiStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace platform {

enum class GuiEventType { Layout, Press, Repaint };

/// "Layout", "Press", "Repaint".
std::string_view ToString(GuiEventType type);

enum class GuiCallKind { Label, Box, Button, Area, ScrollView, ScrollBar, ScrollThumb };

/// One recorded call of a pass.
struct GuiCall {
    GuiCallKind kind = GuiCallKind::Label;
    /// On the screen, after areas and scroll offsets.
    Rect rect;
    std::string text;
    GuiStyle style;
    Color color;
    Color backgroundColor;
    bool enabled = true;
    /// A button that reported its press.
    bool pressed = false;
};

/// The GUI service: owned by the engine, reached through `SceneHost::gui()` by the `Gui` calls.
class GuiSystem {
public:
    /// `runHandlers` calls every enabled component's OnGui once (the engine's GUI pass).
    explicit GuiSystem(std::function<void()> runHandlers);
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    /// The frame's passes: takes the pointer's presses, then layout, press (only with a press),
    /// repaint.
    void RunFrame();

    /// Opens a pass: the recording starts empty, and `enabled`, `color` and `backgroundColor`
    /// start from true and white.
    void BeginPass(GuiEventType type);
    /// Closes the pass (and any group left open, with an error). Ending a press pass drops the
    /// presses.
    void EndPass();
    bool inPass() const { return inPass_; }
    GuiEventType currentEvent() const { return event_; }
    /// The calls of the pass in progress, or else of the last pass.
    std::span<const GuiCall> calls() const { return {calls_.data(), callCount_}; }
    /// A press at a point in GUI coordinates, handled by the next press pass.
    void QueuePress(Vector2 point);

    void Label(const Rect& rect, std::string_view text, const GuiStyle* style);
    void Box(const Rect& rect, std::string_view text, const GuiStyle* style);
    bool Button(const Rect& rect, std::string_view text, const GuiStyle* style);
    Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& contentRect);
    void EndScrollView();
    void BeginArea(const Rect& rect);
    void EndArea();
    Vector2 BeginLayoutScrollView(Vector2 scrollPosition, float width, float height);
    void EndLayoutScrollView();
    void LayoutLabel(std::string_view text, const GuiStyle* style, float width, float height);

    bool enabled = true;
    Color color = Color::white();
    Color backgroundColor = Color::white();
    GuiSkin skin;

private:
    enum class GroupKind { Root, Area, ScrollView, LayoutScrollView };
    struct Group {
        GroupKind kind;
        Vector2 origin;  // screen position of the group's (0, 0)
        Rect clip;       // screen area where presses reach
        float cursor = 0.0f;
        float widest = 0.0f;
        std::size_t layoutIndex = 0;
    };
    struct Press {
        Vector2 point;
        bool taken = false;
    };

    bool CheckInPass(std::string_view call) const;
    GuiCall& Record(GuiCallKind kind, const Rect& screenRect, std::string_view text, const GuiStyle& style);
    Rect ToScreen(const Rect& rect) const;
    Rect NextLayoutRect(float width, float height);
    Vector2 OpenScrollView(GroupKind kind, const Rect& screenRect, Vector2 scroll, Vector2 contentSize,
                           Vector2 contentOffset, bool clamp, std::size_t layoutIndex);
    bool EndGroup(GroupKind kind, std::string_view call);

    std::function<void()> runHandlers_;
    bool inPass_ = false;
    GuiEventType event_ = GuiEventType::Layout;
    std::vector<GuiCall> calls_;
    std::size_t callCount_ = 0;
    std::vector<Group> groups_;
    std::vector<Press> presses_;
    // Content sizes of the layout scroll views, by their order in the pass, as the last layout
    // pass measured them.
    std::vector<Vector2> layoutContent_;
    std::size_t layoutScrollViews_ = 0;
};

/// The GUI calls of the current engine; inside OnGui (or a pass a test opened).
class Gui {
public:
    Gui() = delete;

    static GuiEventType currentEvent();

    /// A null style is the skin's style of the call.
    static void Label(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
    static void Box(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
    /// True in the press event when this is the first enabled button under a press.
    static bool Button(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
    /// A view of `position` onto `contentRect`; returns `scrollPosition` clamped so the view stays
    /// on the content (scroll bars, shown when the content is larger, take their skin sizes off the
    /// view). Calls up to `EndScrollView` are placed in content coordinates.
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& contentRect);
    static void EndScrollView();
    /// Calls up to `EndArea` are placed relative to `rect`, and layout calls stack inside it.
    static void BeginArea(const Rect& rect);
    static void EndArea();
    /// A scroll view of `width` × `height` at the next layout place, over the layout calls up to
    /// `EndLayoutScrollView`; the position is clamped to the content the layout event measured
    /// (in the layout event itself it is only kept from going negative).
    static Vector2 BeginLayoutScrollView(Vector2 scrollPosition, float width, float height);
    static void EndLayoutScrollView();
    /// A label at the next layout place; a width or height of 0 takes the style's fixed size, or
    /// else the text's measured size.
    static void LayoutLabel(std::string_view text, const GuiStyle* style = nullptr, float width = 0.0f,
                            float height = 0.0f);

    static bool enabled();
    static void SetEnabled(bool value);
    static Color color();
    static void SetColor(Color value);
    static Color backgroundColor();
    static void SetBackgroundColor(Color value);
    /// The current engine's skin (throws InvalidOperationError when no engine runs).
    static GuiSkin& skin();

    static void BeginPass(GuiEventType type);
    static void EndPass();
    static std::span<const GuiCall> calls();
    static void QueuePress(Vector2 point);

private:
    static GuiSystem* Current();
};

}  // namespace platform
