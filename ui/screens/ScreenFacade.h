#pragma once
// ScreenFacade: the registry and switchboard of all screens. It registers the screens under its
// scene object (at its start, in one batch) and every screen created from a template, by object
// name and by run-time type; it owns a fixed pool of flows made at wake, of which the first is
// the main flow (never released) and the others carry popup overlays, one each. After every
// flow's screen change the active flows are ordered by the depth of the screens they show (a
// flow showing nothing sorts last); the last non-layer screen is the current screen, and the
// shown screens' names joined by "." make the location text. The device back key goes to the
// current screen. The screens' scene objects are kept in depth order (sibling index), applied
// when a registration batch ends or, outside a batch, at once.
//
// The facade registers itself in `Facades<ScreenFacade>` when it wakes and survives scene loads.
// Equal depths keep their registration (or flow) order; destroyed screens are skipped.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/ui/Canvas.h"
#include "runtime/pools/ObjectPool.h"
#include "runtime/startup/JobCounter.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFlow.h"

class ScreenFacade : public platform::Component {
    KELMO_OBJECT(ScreenFacade, platform::Component, "ScreenFacade")
public:
    using Callback = std::function<void()>;
    using ScreenRef = platform::Ref<ScreenBase<>>;
    using FlowPtr = std::shared_ptr<ScreenFlow>;
    static constexpr bool DO_DEBUG = true;
    static constexpr int DEFAULT_SCREEN_FLOW_COUNT = 4;

    static void Reflect(platform::TypeBuilder<ScreenFacade>& t);

    // Registration.
    /// Registers `screen` (once in the list; the first of each run-time type in the type map,
    /// a later one logs an error but stays registered), runs its registration hook and raises
    /// `_pOnRegisterScreen`. Outside a batch it ends its own batch at once.
    void RegisterScreen(const ScreenRef& screen);
    void BeginRegisteringScreens() { BeginScreenRegistrationJob(); }
    void EndRegisteringScreens() { EndScreenRegistrationJob(); }
    /// A registered, inactive copy of the template under the main canvas (or the secondary
    /// canvas, or this object), named exactly as the template. Null for an absent template.
    ScreenRef LoadScreenTemplate(const ScreenRef& screenTemplate);
    /// Sorts the live screens by depth (stable) and gives each the sibling index of its place.
    static void RefreshScreenOrder(const std::vector<ScreenRef>& screens);

    // Lookup.
    /// The first live registered screen whose object is named `screenName`; null when none.
    ScreenRef FindScreen(const std::string& screenName) const;
    /// The first registered screen of exactly type T.
    template <class T>
    platform::Ref<T> GetScreenInstance() const {
        auto it = _screenSingletons.find(std::type_index(typeid(T)));
        if (it == _screenSingletons.end())
            return {};
        return platform::RefCast<T>(it->second);
    }
    ScreenRef FindActiveScreen(const ScreenBase<>::ScreenPredicate& pred) const;
    template <class T>
    platform::Ref<T> FindActiveScreenOfType() const {
        return platform::RefCast<T>(
            FindActiveScreen([](ScreenBase<>& s) { return dynamic_cast<T*>(&s) != nullptr; }));
    }
    void ForEachActiveScreen(const ScreenBase<>::ScreenAction& action) const;
    /// True when the screen's flow is the last (top) active flow.
    bool IsScreenOnTop(const ScreenRef& screen) const;

    // Main flow.
    void ShowScreen(const std::string& screenName, bool doClearHistory, bool doAddCurrentScreenToHistory,
                    Callback onComplete = {});
    void ShowScreen(const ScreenRef& screen, bool doClearHistory, bool doAddCurrentScreenToHistory,
                    Callback onComplete = {});
    void ShowPreviousScreen(Callback onComplete = {});
    void ShowNoScreen(bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete = {});

    /// Shows `screen` in a flow of its own. When that flow ends, `onFlowEnd` runs and then the
    /// flow goes back to the pool. Without a free flow: error, nothing shown, no callback. A
    /// screen already shown in a flow (or an absent one) is refused before a flow is taken.
    /// Returns whether the show started.
    bool ShowPopupOverlay(const ScreenRef& screen, Callback onShowComplete, Callback onFlowEnd);

    // Points.
    /// The point of the main canvas's plane under `screenPoint` (pixels); false and zero without
    /// a canvas or UI camera, or when the view ray misses the plane.
    bool ScreenToCanvasWorldPoint(platform::Vector2 screenPoint, platform::Vector3& worldPoint) const;
    bool ScreenToCanvasWorldPoint(platform::Vector2 screenPoint,
                                  const platform::Ref<platform::Canvas>& screenCanvas,
                                  platform::Vector3& worldPoint) const;

    /// The back key: to the current screen unless already handled.
    void OnDeviceBackButtonPressed(bool& isHandled);

    const platform::Ref<platform::Camera>& _pMainUICamera() const { return _uiCamera; }
    const ScreenRef& _pCurrentScreen() const { return _currentScreen; }
    /// Empty (never set) before the first screen change.
    const std::optional<std::string>& _pCurrentLocation() const { return _currentLocation; }
    const std::optional<std::string>& _pPreviousLocation() const { return _previousLocation; }
    const FlowPtr& _pMainScreenFlow() const { return _mainScreenFlow; }
    bool _pMoreThanOneFlowActive() const { return _activeScreenFlows.size() > 1; }
    bool _pIsAnyScreenTweening() const;
    /// The active flows, bottom first.
    const std::vector<FlowPtr>& _pActiveScreenFlows() const { return _activeScreenFlows; }
    /// Each active flow's diagnostic view (inside a GUI pass), side by side in columns of 180
    /// pixels from x = 25.
    void DebugRender() const;
    const std::vector<ScreenRef>& _pScreens() const { return _screens; }

    static platform::Event<ScreenBase<>&>& _pOnRegisterScreen();
    static platform::Event<>& _pOnCurrentScreenChanged();
    static platform::Event<>& _pOnCurrentLocationChanged();

    // Designer fields.
    platform::Ref<platform::Canvas> _uiMainCanvas;
    platform::Ref<platform::Camera> _uiCamera;
    platform::Ref<platform::Canvas> _secondaryCanvas;
    int _screenFlowCountMax = DEFAULT_SCREEN_FLOW_COUNT;

protected:
    void OnWake() override;
    void OnStart() override;

private:
    void InitScreenFlows();
    FlowPtr CreateScreenFlow(Callback onFlowEnd);
    void DestroyScreenFlow(const FlowPtr& flow);
    void BeginScreenRegistrationJob();
    void EndScreenRegistrationJob();
    void OnEndScreenRegistrationJobs();
    void CheckRefreshScreenOrder();
    void OnScreenChanged();
    void RefreshActiveScreenOrder();
    void RefreshCurrentScreen();
    void RefreshCurrentLocation();

    std::vector<ScreenRef> _screens;
    std::map<std::type_index, ScreenRef> _screenSingletons;
    std::unique_ptr<VeskaEngine::JobCounter> _screenRegistrationJobs;
    std::unique_ptr<VeskaEngine::ObjectPool<FlowPtr>> _screenFlowPool;
    FlowPtr _mainScreenFlow;
    std::vector<FlowPtr> _activeScreenFlows;
    ScreenRef _currentScreen;
    std::optional<std::string> _currentLocation;
    std::optional<std::string> _previousLocation;
    std::uint64_t _nextHandlerKey = 1;
};
