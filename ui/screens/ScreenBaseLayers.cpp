// ScreenBase: layers, depth, alpha, safe area, back key and the small utilities.

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFlow.h"

using platform::Ref;

platform::Event<ScreenBase<>&>& ScreenBase<>::_pOnScreenDepthChanged() {
    static platform::Event<ScreenBase&> event;
    return event;
}

float ScreenBase<>::_pAlpha() const {
    if (platform::UiGroup* panel = _panel.Get())
        return panel->alpha();
    return 1.0f;
}

void ScreenBase<>::_pAlpha(float value) {
    if (platform::UiGroup* panel = _panel.Get())
        panel->SetAlpha(value);
}

// Setting the same depth again does nothing, so handlers run only on a real change. The field and
// the canvas are updated before the event is raised, because a handler that re-sorts the screens
// reads the new depth.
void ScreenBase<>::_pDepth(int value) {
    if (value == _uiScreenDepth)
        return;
    _uiScreenDepth = value;
    RefreshCanvasSortingOrder();
    _pOnScreenDepthChanged().Raise(*this);
}

void ScreenBase<>::RefreshCanvasSortingOrder() {
    if (platform::Canvas* canvas = _canvas.Get())
        canvas->SetSortingOrder(_uiScreenDepth);
}

// A null layer is ignored and a duplicate is not stored twice, but a stored layer that is hidden
// is still shown when this screen is showing.
void ScreenBase<>::AddLayer(const Ref<ScreenBase>& layer) {
    if (!layer)
        return;
    if (std::find(_layers.begin(), _layers.end(), layer) == _layers.end())
        _layers.push_back(layer);
    if (_isShowing && !layer->_pIsShowing())
        layer->ShowScreen(_screenFlow.lock(), false);
}

void ScreenBase<>::RemoveLayer(const Ref<ScreenBase>& layer) {
    if (!layer)
        return;
    auto it = std::find(_layers.begin(), _layers.end(), layer);
    if (it == _layers.end())
        return;
    if (_isShowing && layer->_pIsShowing())
        layer->ExitScreen(false, false);
    // The exit may have changed the list.
    it = std::find(_layers.begin(), _layers.end(), layer);
    if (it != _layers.end())
        _layers.erase(it);
}

void ScreenBase<>::RemoveAllLayers() {
    if (_isShowing) {
        // The loop walks a copy, since an exit may change the list and invalidate its iterators.
        for (const Ref<ScreenBase>& layer : std::vector(_layers)) {
            if (layer && layer->_pIsShowing())
                layer->ExitScreen(false, false);
        }
    }
    _layers.clear();
}

void ScreenBase<>::SetLayers(std::span<const Ref<ScreenBase>> layers) {
    RemoveAllLayers();
    for (const Ref<ScreenBase>& layer : std::vector(layers.begin(), layers.end()))
        AddLayer(layer);
}

// layerMatch filters the layers but not this screen. The index loop with a held Ref copes with an
// action that adds layers, which are then visited too.
void ScreenBase<>::ForEachLayer(bool includeSelf, const ScreenAction& action,
                                const ScreenPredicate& layerMatch) {
    if (!action)
        return;
    if (includeSelf)
        action(*this);
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        const Ref<ScreenBase> layer = _layers[i];
        if (ScreenBase* present = layer.Get()) {
            if (!layerMatch || layerMatch(*present))
                action(*present);
        }
    }
}

std::shared_ptr<VeskaEngine::JobCounter> ScreenBase<>::ForEachLayerAsync(bool includeSelf,
                                                                         const ScreenAsyncAction& asyncAction,
                                                                         Callback onComplete,
                                                                         const ScreenPredicate& layerMatch) {
    if (!asyncAction) {
        if (onComplete)
            onComplete();
        return nullptr;
    }
    auto counter = std::make_shared<VeskaEngine::JobCounter>(std::move(onComplete));
    // This extra job is held while the screens are started. Without it, a first screen that calls
    // done at once would bring the count to zero and complete the batch before the second had
    // begun.
    counter->BeginJob();
    // One shared `done`; it keeps the counter alive until the last screen has called it.
    const Callback done = [counter] { counter->EndJob(); };
    ForEachLayer(
        includeSelf,
        [&](ScreenBase& screen) {
            counter->BeginJob();
            asyncAction(screen, done);
        },
        layerMatch);
    // Releasing the held job lets the batch complete here if all screens have already finished, or
    // if none matched.
    counter->EndJob();
    return counter->_pHasJobs() ? counter : nullptr;
}

// This screen is tested first, then the layers in list order, and the first match wins. With no
// predicate the answer is this screen if included, otherwise the first layer, or an empty Ref when
// there are none.
Ref<ScreenBase<>> ScreenBase<>::FindLayer(bool includeSelf, const ScreenPredicate& pred) const {
    ScreenBase& self = const_cast<ScreenBase&>(*this);
    if (!pred) {
        if (includeSelf)
            return Ref<ScreenBase>(self);
        return _layers.empty() ? Ref<ScreenBase>() : _layers.front();
    }
    if (includeSelf && pred(self))
        return Ref<ScreenBase>(self);
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        const Ref<ScreenBase> layer = _layers[i];
        if (ScreenBase* present = layer.Get()) {
            if (pred(*present))
                return layer;
        }
    }
    return {};
}

// This screen gets the key first, then its showing layers in list order until one sets isHandled.
// Layers are called through their own hook, not through this method, so layers of layers are not
// reached from here.
void ScreenBase<>::NotifyDeviceBackButtonPressed(bool& isHandled) {
    if (isHandled)
        return;
    OnDeviceBackButtonPressed(isHandled);
    for (std::size_t i = 0; !isHandled && i < _layers.size(); ++i) {
        const Ref<ScreenBase> layer = _layers[i];
        ScreenBase* present = layer.Get();
        if (present && present->_pIsShowing())
            present->OnDeviceBackButtonPressed(isHandled);
    }
}

platform::Rect ScreenBase<>::GetSafeArea() const {
    return platform::Screen::safeArea();
}

// ApplySafeArea records the area only when there is a rect to apply it to, so a screen without one
// does not count the change as done.
void ScreenBase<>::RefeshScreenSafe() {
    const platform::Rect area = platform::Screen::safeArea();
    if (area.x != _lastSafeArea.x || area.y != _lastSafeArea.y || area.width != _lastSafeArea.width ||
        area.height != _lastSafeArea.height) {
        ApplySafeArea(area);
    }
}

// Turns the pixel rect into anchor fractions. On a 1000 by 2000 screen, a rect at y 100 that is
// 1000 wide and 1800 high gives anchors from (0, 0.05) to (1, 0.95).
void ScreenBase<>::ApplySafeArea(const platform::Rect& rect) {
    platform::RectTransform* safe = _screenSafeRect.Get();
    if (!safe)
        return;
    _lastSafeArea = rect;
    // The engine's screen size is never below 1.
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    safe->SetAnchorMin({rect.x / w, rect.y / h});
    safe->SetAnchorMax({(rect.x + rect.width) / w, (rect.y + rect.height) / h});
}

std::string ScreenBase<>::formatCamelCaseForDebug(const std::string& camelCase) {
    std::string out;
    std::size_t pos = 0;
    bool first = true;
    while (pos < camelCase.size()) {
        const char32_t c = platform::detail::DecodeUtf8(camelCase, pos);
        const char32_t upper = platform::ToUpperInvariant(c);
        if (first) {
            platform::detail::AppendUtf8(out, upper);
            first = false;
            continue;
        }
        // A character equal to its upper-case form starts a new word, which includes digits:
        // "mainMenu" becomes "Main Menu" and "level12" becomes "Level 1 2".
        if (c == upper)
            out += ' ';
        platform::detail::AppendUtf8(out, c);
    }
    return out;
}

// Gives each colour an equal segment of 0 to 1 and blends towards the next colour, the last one
// back towards the first. With four colours and 0.3, seg is 0.25, the second segment matches, and
// the factor is 0.05 / 0.25 = 0.2 from colours[1] to colours[2].
platform::Color ScreenBase<>::getColourFromArray(std::span<const platform::Color> colours,
                                                 float decimalProgress) {
    const std::size_t n = colours.size();
    if (n < 2) {
        platform::Log::Info("ScreenBase: Must have at least 2 colours in order to use 'getColourFromArray'!");
        return platform::Color::white();
    }
    const float seg = 1.0f / static_cast<float>(n);
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        sum += seg;
        if (decimalProgress < sum) {
            // A negative progress lands in the first segment with a negative remainder; the clamp
            // turns it into the plain first colour.
            const float factor = std::clamp(std::fmod(decimalProgress, seg) / seg, 0.0f, 1.0f);
            return platform::Color::Lerp(colours[i], colours[(i + 1) % n], factor);
        }
    }
    return platform::Color::white();
}

std::string ScreenBase<>::Localise(const std::string& key) {
    platform::Log::Error("[ScreenBase] Localisation not supported!");
    return key;
}
