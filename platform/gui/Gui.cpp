/*
 * Turns GUI calls made by the registered handlers into a flat list of draw records and decides
 * which button a press hits. A frame runs the same handlers two or three times: a Layout pass that
 * measures layout scroll views, a Press pass when presses are waiting, and a Repaint pass. Within
 * a pass a stack of groups supplies the origin, the clip and the layout cursor, so each begin call
 * has to be matched by its own end call. Calls outside a pass are logged and do nothing. The
 * static facade at the end forwards to the current host's system and falls back to neutral values
 * when there is none.
 */
#include "platform/gui/Gui.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/input/DeviceInput.h"
#include "platform/scene/SceneHost.h"

namespace platform {

namespace {

constexpr std::string_view kTag = "[Gui] ";

// Rectangles that don't overlap give an empty rectangle, not one of negative size: spans 0..10 and
// 20..30 yield a minimum of 20 and a maximum of max(20, 10) = 20, so the width is 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    return Rect::FromMinMax(xMin, yMin, std::max(xMin, std::min(a.xMax(), b.xMax())),
                            std::max(yMin, std::min(a.yMax(), b.yMax())));
}

// Input positions count from the bottom left corner, GUI positions from the top left.
Vector2 ToGuiPoint(Vector2 screenPoint) {
    // On a screen 600 high, an input y of 550 (near the top) becomes 50.
    return {screenPoint.x, static_cast<float>(Screen::height()) - screenPoint.y};
}

}  // namespace

std::string_view ToString(GuiEventType type) {
    switch (type) {
        case GuiEventType::Layout:
            return "Layout";
        case GuiEventType::Press:
            return "Press";
        case GuiEventType::Repaint:
            return "Repaint";
    }
    // Reached only by a value outside the enumerators; having no default case above lets compilers
    // warn when a new one is not handled.
    return "Layout";
}

GuiSystem::GuiSystem(std::function<void()> runHandlers) : runHandlers_(std::move(runHandlers)) {}

// Presses are gathered before the passes so that the handlers see them in this same frame. Both
// new touches and the left mouse button feed one queue.
void GuiSystem::RunFrame() {
    for (int i = 0, n = DeviceInput::touchCount(); i < n; ++i) {
        const TouchRecord touch = DeviceInput::GetTouch(i);
        if (touch.phase == TouchPhase::Began)
            QueuePress(ToGuiPoint(touch.position));
    }
    if (DeviceInput::MouseButtonWentDown(MouseButton::Left))
        QueuePress(ToGuiPoint(DeviceInput::mousePosition()));

    auto pass = [this](GuiEventType type) {
        BeginPass(type);
        if (runHandlers_)
            runHandlers_();
        EndPass();
    };
    // Layout goes first because it stores the content sizes that the two later passes use for
    // scroll bars and clamping. The queue is tested after it, so a press queued by a handler
    // during Layout still gets its Press pass in this frame.
    pass(GuiEventType::Layout);
    if (!presses_.empty())
        pass(GuiEventType::Press);
    pass(GuiEventType::Repaint);
}

// Resets everything a handler may have changed, so a colour or disabled state never leaks into the
// next pass. The root group pushed here covers the screen and stays until EndPass, which is why
// code inside a pass can use groups_.back() without a check.
void GuiSystem::BeginPass(GuiEventType type) {
    if (inPass_) {
        Log::Error(std::string(kTag) + "A pass began inside another; the open one ends first");
        EndPass();
    }
    inPass_ = true;
    event_ = type;
    callCount_ = 0;
    enabled = true;
    color = Color::white();
    backgroundColor = Color::white();
    groups_.clear();
    groups_.push_back(
        Group{GroupKind::Root,
              {0.0f, 0.0f},
              Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))});
    // Layout scroll views are matched between passes by their opening order, so the numbering
    // restarts with each pass.
    layoutScrollViews_ = 0;
}

// The root group alone is the balanced state; groups left open are logged and dropped. Recorded
// calls are kept until the next pass begins.
void GuiSystem::EndPass() {
    if (!inPass_)
        return;
    if (groups_.size() > 1)
        Log::Error(std::string(kTag) + "An area or scroll view was left open at the end of the pass");
    groups_.clear();
    inPass_ = false;
    // Presses live until a Press pass ends, whether or not a button took them. One queued during
    // Repaint therefore waits for the next frame.
    if (event_ == GuiEventType::Press)
        presses_.clear();
}

// The point is in GUI coordinates, counted from the top left; no conversion happens here.
void GuiSystem::QueuePress(Vector2 point) {
    presses_.push_back(Press{point});
}

bool GuiSystem::CheckInPass(std::string_view call) const {
    if (inPass_)
        return true;
    Log::Error(std::string(kTag) + std::string(call) + " outside a GUI pass");
    return false;
}

// Captures the current colours and enabled state by value, so later changes don't affect earlier
// records. The returned reference is valid only until the next Record, which may grow the vector
// and move its elements.
GuiCall& GuiSystem::Record(GuiCallKind kind, const Rect& screenRect, std::string_view text,
                           const GuiStyle& style) {
    // The records are reused from pass to pass, so a warm pass allocates nothing.
    if (callCount_ == calls_.size())
        calls_.emplace_back();
    GuiCall& call = calls_[callCount_++];
    call.kind = kind;
    call.rect = screenRect;
    call.text.assign(text);
    call.style = style;
    call.color = color;
    call.backgroundColor = backgroundColor;
    call.enabled = enabled;
    // A reused record may still hold true from an earlier pass.
    call.pressed = false;
    return call;
}

// Group origins are already absolute, since they are built from converted rectangles, so the
// innermost one is enough and the stack need not be walked.
Rect GuiSystem::ToScreen(const Rect& rect) const {
    const Vector2 origin = groups_.back().origin;
    return {rect.x + origin.x, rect.y + origin.y, rect.width, rect.height};
}

// A null style selects the skin's. The label is recorded in every pass, whatever the event.
void GuiSystem::Label(const Rect& rect, std::string_view text, const GuiStyle* style) {
    if (CheckInPass("Label"))
        Record(GuiCallKind::Label, ToScreen(rect), text, style ? *style : skin.label);
}

void GuiSystem::Box(const Rect& rect, std::string_view text, const GuiStyle* style) {
    if (CheckInPass("Box"))
        Record(GuiCallKind::Box, ToScreen(rect), text, style ? *style : skin.box);
}

// Recorded in every pass but true only in the Press pass, so the caller's action does not run
// again for Layout and Repaint. A disabled button leaves the press for a later one.
bool GuiSystem::Button(const Rect& rect, std::string_view text, const GuiStyle* style) {
    if (!CheckInPass("Button"))
        return false;
    const Rect screenRect = ToScreen(rect);
    GuiCall& call = Record(GuiCallKind::Button, screenRect, text, style ? *style : skin.button);
    if (event_ != GuiEventType::Press || !enabled)
        return false;
    const Rect& clip = groups_.back().clip;
    for (Press& press : presses_) {
        // The press must lie in both the button and the visible part of its group, so content
        // scrolled out of view can't be hit. Marking it taken means that where buttons overlap,
        // the one called first wins. Several presses on one button in a pass count as a single
        // true.
        if (!press.taken && screenRect.Contains(press.point) && clip.Contains(press.point)) {
            press.taken = true;
            call.pressed = true;
        }
    }
    return call.pressed;
}

// Shared by both kinds of scroll view. It records the view and its bars, pushes the group for the
// content and returns the corrected scroll position, which the caller should keep for the next
// pass.
Vector2 GuiSystem::OpenScrollView(GroupKind kind, const Rect& screenRect, Vector2 scroll, Vector2 contentSize,
                                  Vector2 contentOffset, bool clamp, std::size_t layoutIndex) {
    Record(GuiCallKind::ScrollView, screenRect, {}, skin.scrollView);
    // Each bar shows when the content is larger than the view along its axis, and takes its
    // width off the view (which may make the other bar necessary).
    const float barWidth = skin.scrollBarVertical.fixedWidth;
    const float barHeight = skin.scrollBarHorizontal.fixedHeight;
    // With a 100 by 100 view, bars 10 thick and content of 120 by 95, vertical starts false,
    // horizontal becomes true, and the height left is 90; since 95 > 90, vertical turns true as
    // well. The view ends up 90 by 90.
    bool vertical = contentSize.y > screenRect.height;
    const bool horizontal = contentSize.x > screenRect.width - (vertical ? barWidth : 0.0f);
    vertical = vertical || (horizontal && contentSize.y > screenRect.height - barHeight);
    const float viewWidth = std::max(0.0f, screenRect.width - (vertical ? barWidth : 0.0f));
    const float viewHeight = std::max(0.0f, screenRect.height - (horizontal ? barHeight : 0.0f));

    scroll.x = std::max(0.0f, scroll.x);
    scroll.y = std::max(0.0f, scroll.y);
    // Without a measured content size only negative scroll is corrected. Clamping against the
    // placeholder size, which equals the view, would throw the caller's position back to 0.
    if (clamp) {
        scroll.x = std::min(scroll.x, std::max(0.0f, contentSize.x - viewWidth));
        scroll.y = std::min(scroll.y, std::max(0.0f, contentSize.y - viewHeight));
    }
    if (vertical) {
        const Rect bar(screenRect.x + viewWidth, screenRect.y, barWidth, viewHeight);
        Record(GuiCallKind::ScrollBar, bar, {}, skin.scrollBarVertical);
        // The visible share of the content scales both thumb length and offset. A view 100 high
        // over content 200 high gives 0.5: the thumb is 50 long, and at the largest scroll of 100
        // it starts at 50, ending exactly at the bar's end. The test avoids a division by zero.
        const float span = contentSize.y > 0.0f ? viewHeight / contentSize.y : 1.0f;
        Record(GuiCallKind::ScrollThumb,
               Rect(bar.x, bar.y + scroll.y * span, barWidth, std::min(viewHeight, viewHeight * span)), {},
               skin.scrollBarVerticalThumb);
    }
    if (horizontal) {
        const Rect bar(screenRect.x, screenRect.y + viewHeight, viewWidth, barHeight);
        Record(GuiCallKind::ScrollBar, bar, {}, skin.scrollBarHorizontal);
        const float span = contentSize.x > 0.0f ? viewWidth / contentSize.x : 1.0f;
        Record(GuiCallKind::ScrollThumb,
               Rect(bar.x + scroll.x * span, bar.y, std::min(viewWidth, viewWidth * span), barHeight), {},
               skin.scrollBarHorizontalThumb);
    }
    const Rect view(screenRect.x, screenRect.y, viewWidth, viewHeight);
    // Scrolling moves the origin the opposite way, so content slides up as scroll.y grows. The
    // clip is cut by the enclosing one, so a nested view never accepts presses outside its
    // parents.
    groups_.push_back(
        Group{kind,
              {screenRect.x + contentOffset.x - scroll.x, screenRect.y + contentOffset.y - scroll.y},
              Intersect(groups_.back().clip, view),
              0.0f,
              0.0f,
              layoutIndex});
    return scroll;
}

Vector2 GuiSystem::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& contentRect) {
    if (!CheckInPass("BeginScrollView"))
        return scrollPosition;
    return OpenScrollView(GroupKind::ScrollView, ToScreen(position), scrollPosition, contentRect.size(),
                          contentRect.position(), true, 0);
}

// Only validates; the caller pops. A mismatched end leaves the stack as it was, and the size test
// protects the root group.
bool GuiSystem::EndGroup(GroupKind kind, std::string_view call) {
    if (!CheckInPass(call))
        return false;
    if (groups_.size() < 2 || groups_.back().kind != kind) {
        Log::Error(std::string(kTag) + std::string(call) + " without its begin");
        return false;
    }
    return true;
}

void GuiSystem::EndScrollView() {
    if (EndGroup(GroupKind::ScrollView, "EndScrollView"))
        groups_.pop_back();
}

// The area's layout cursor starts at zero, so layout calls inside it stack from its own top edge.
void GuiSystem::BeginArea(const Rect& rect) {
    if (!CheckInPass("BeginArea"))
        return;
    const Rect screenRect = ToScreen(rect);
    Record(GuiCallKind::Area, screenRect, {}, skin.box);
    groups_.push_back(Group{GroupKind::Area, screenRect.position(),
                            Intersect(groups_.back().clip, screenRect), 0.0f, 0.0f, 0});
}

void GuiSystem::EndArea() {
    if (EndGroup(GroupKind::Area, "EndArea"))
        groups_.pop_back();
}

// Stacks items downward without gaps, in group coordinates. Items of 80 by 20 and 120 by 30 land
// at y 0 and 20, leaving cursor 50 and widest 120, which together are the content size.
Rect GuiSystem::NextLayoutRect(float width, float height) {
    Group& group = groups_.back();
    const Rect rect(0.0f, group.cursor, width, height);
    group.cursor += height;
    group.widest = std::max(group.widest, width);
    return rect;
}

Vector2 GuiSystem::BeginLayoutScrollView(Vector2 scrollPosition, float width, float height) {
    if (!CheckInPass("BeginLayoutScrollView"))
        return scrollPosition;
    // Handlers must open their layout scroll views in the same order in every pass, or a view
    // picks up another's measured size.
    const std::size_t index = layoutScrollViews_++;
    // The view takes its own height from the enclosing group, not that of its content, and must be
    // placed before the new group is pushed.
    const Rect screenRect = ToScreen(NextLayoutRect(width, height));
    // During Layout, or for a view that has no stored size yet, the content is assumed to fit
    // exactly: no bars appear and the scroll is not clamped.
    const bool measured = event_ != GuiEventType::Layout && index < layoutContent_.size();
    const Vector2 content = measured ? layoutContent_[index] : Vector2{width, height};
    return OpenScrollView(GroupKind::LayoutScrollView, screenRect, scrollPosition, content, {0.0f, 0.0f},
                          measured, index);
}

void GuiSystem::EndLayoutScrollView() {
    if (!EndGroup(GroupKind::LayoutScrollView, "EndLayoutScrollView"))
        return;
    // Copied because the pop destroys the element, and its totals are still needed.
    const Group group = groups_.back();
    groups_.pop_back();
    if (event_ == GuiEventType::Layout) {
        // Nested views end inner first: index 1 grows the list to two entries, and index 0 is
        // filled when the outer view ends.
        if (layoutContent_.size() <= group.layoutIndex)
            layoutContent_.resize(group.layoutIndex + 1);
        layoutContent_[group.layoutIndex] = {group.widest, group.cursor};
    }
}

// A width or height of zero or less means automatic: the style's fixed size if positive, otherwise
// the measured one. Width is settled first because the automatic height depends on it.
void GuiSystem::LayoutLabel(std::string_view text, const GuiStyle* style, float width, float height) {
    if (!CheckInPass("LayoutLabel"))
        return;
    const GuiStyle& used = style ? *style : skin.label;
    const Vector2 measured = used.MeasureLine(text);
    if (width <= 0.0f)
        width = used.fixedWidth > 0.0f ? used.fixedWidth : measured.x;
    if (height <= 0.0f)
        height = used.fixedHeight > 0.0f ? used.fixedHeight : used.HeightAtWidth(text, width);
    Record(GuiCallKind::Label, ToScreen(NextLayoutRect(width, height)), text, used);
}

// ---- the static calls -------------------------------------------------------------------

GuiSystem* Gui::Current() {
    // Each facade call looks the host up again, so no pointer to a GUI system outlives its engine
    // here.
    SceneHost* host = SceneHost::TryCurrent();
    if (host == nullptr) {
        Log::Error(std::string(kTag) + "No engine is running");
        return nullptr;
    }
    return &host->gui();
}

GuiEventType Gui::currentEvent() {
    GuiSystem* gui = Current();
    return gui ? gui->currentEvent() : GuiEventType::Layout;
}

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle* style) {
    if (GuiSystem* gui = Current())
        gui->Label(rect, text, style);
}

void Gui::Box(const Rect& rect, std::string_view text, const GuiStyle* style) {
    if (GuiSystem* gui = Current())
        gui->Box(rect, text, style);
}

bool Gui::Button(const Rect& rect, std::string_view text, const GuiStyle* style) {
    GuiSystem* gui = Current();
    return gui && gui->Button(rect, text, style);
}

Vector2 Gui::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& contentRect) {
    GuiSystem* gui = Current();
    // Without a host the scroll position comes back unchanged, so the caller's stored value
    // survives.
    return gui ? gui->BeginScrollView(position, scrollPosition, contentRect) : scrollPosition;
}

void Gui::EndScrollView() {
    if (GuiSystem* gui = Current())
        gui->EndScrollView();
}

void Gui::BeginArea(const Rect& rect) {
    if (GuiSystem* gui = Current())
        gui->BeginArea(rect);
}

void Gui::EndArea() {
    if (GuiSystem* gui = Current())
        gui->EndArea();
}

Vector2 Gui::BeginLayoutScrollView(Vector2 scrollPosition, float width, float height) {
    GuiSystem* gui = Current();
    return gui ? gui->BeginLayoutScrollView(scrollPosition, width, height) : scrollPosition;
}

void Gui::EndLayoutScrollView() {
    if (GuiSystem* gui = Current())
        gui->EndLayoutScrollView();
}

void Gui::LayoutLabel(std::string_view text, const GuiStyle* style, float width, float height) {
    if (GuiSystem* gui = Current())
        gui->LayoutLabel(text, style, width, height);
}

bool Gui::enabled() {
    GuiSystem* gui = Current();
    return gui ? gui->enabled : true;
}

// Lasts until changed again or until the next pass begins, which sets it back to true; the colours
// behave likewise.
void Gui::SetEnabled(bool value) {
    if (GuiSystem* gui = Current())
        gui->enabled = value;
}

Color Gui::color() {
    GuiSystem* gui = Current();
    return gui ? gui->color : Color::white();
}

void Gui::SetColor(Color value) {
    if (GuiSystem* gui = Current())
        gui->color = value;
}

Color Gui::backgroundColor() {
    GuiSystem* gui = Current();
    return gui ? gui->backgroundColor : Color::white();
}

void Gui::SetBackgroundColor(Color value) {
    if (GuiSystem* gui = Current())
        gui->backgroundColor = value;
}

GuiSkin& Gui::skin() {
    // Uses Current rather than TryCurrent because a reference must be returned and there is no
    // neutral skin to fall back on; call it only while a host exists.
    return SceneHost::Current().gui().skin;
}

// Opens a pass by hand, without running the registered handlers; the caller issues the GUI calls
// and then EndPass.
void Gui::BeginPass(GuiEventType type) {
    if (GuiSystem* gui = Current())
        gui->BeginPass(type);
}

void Gui::EndPass() {
    if (GuiSystem* gui = Current())
        gui->EndPass();
}

std::span<const GuiCall> Gui::calls() {
    GuiSystem* gui = Current();
    return gui ? gui->calls() : std::span<const GuiCall>{};
}

void Gui::QueuePress(Vector2 point) {
    if (GuiSystem* gui = Current())
        gui->QueuePress(point);
}

}  // namespace platform
