/*
 * Registers screens, shows them through pooled flows and works out which screen and location are
 * current. OnWake must run first, as it sets up the job counter and the flow pool that the other
 * methods use. Ordinary screens go to the main flow, while a popup holds a flow of its own until
 * that flow ends. A change in a flow comes back through OnScreenChanged, which sorts the active
 * flows by depth and derives the current screen and location from that order. Registration is
 * counted in jobs, so that sibling order and screen hooks wait for the end of a batch.
 */
#include "ui/screens/ScreenFacade.h"

#include <algorithm>
#include <utility>

#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"
#include "runtime/startup/Facades.h"
#include "ui/screens/BackButtonHandler.h"

KELMO_REGISTER_TYPE(ScreenFacade)

void ScreenFacade::Reflect(platform::TypeBuilder<ScreenFacade>& t) {
    t.Field("_uiMainCanvas", &ScreenFacade::_uiMainCanvas, platform::kSerialized);
    t.Field("_uiCamera", &ScreenFacade::_uiCamera, platform::kSerialized);
    t.Field("_secondaryCanvas", &ScreenFacade::_secondaryCanvas, platform::kSerialized);
    t.Field("_screenFlowCountMax", &ScreenFacade::_screenFlowCountMax, platform::kSerialized);
}

platform::Event<ScreenBase<>&>& ScreenFacade::_pOnRegisterScreen() {
    static platform::Event<ScreenBase<>&> event;
    return event;
}

platform::Event<>& ScreenFacade::_pOnCurrentScreenChanged() {
    static platform::Event<> event;
    return event;
}

platform::Event<>& ScreenFacade::_pOnCurrentLocationChanged() {
    static platform::Event<> event;
    return event;
}

void ScreenFacade::OnWake() {
    platform::Ref<ScreenFacade> self(this);
    Facades<ScreenFacade>::Register(self);
    ScreenBase<>::_pOnScreenDepthChanged().Subscribe(platform::Delegate<void(ScreenBase<>&)>::Keyed(
        _nextHandlerKey++,
        [self](ScreenBase<>&) {
            if (self)
                self->CheckRefreshScreenOrder();
        },
        platform::Ref<platform::Object>(self)));
    BackButtonHandler::_pOnDeviceBackButtonPressed().Subscribe(
        platform::Delegate<void(bool&)>(*this, &ScreenFacade::OnDeviceBackButtonPressed));
    // The counter must be in place before OnStart registers screens, since the begin and end calls
    // do nothing without it and the end-of-batch work would not run.
    _screenRegistrationJobs = std::make_unique<VeskaEngine::JobCounter>([self] {
        if (self)
            self->OnEndScreenRegistrationJobs();
    });
    InitScreenFlows();
    platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(&sceneObject()));
}

void ScreenFacade::InitScreenFlows() {
    platform::Ref<ScreenFacade> self(this);
    const int count = std::max(_screenFlowCountMax, 0);
    // A block of keys is reserved up front, one per flow: with the next key at 1 and a count of 3,
    // the flows get 1 to 3 and later handlers start at 4. The factory takes key by reference, so
    // it may run only while this function does.
    const std::uint64_t firstKey = _nextHandlerKey;
    _nextHandlerKey += static_cast<std::uint64_t>(count);
    std::uint64_t key = firstKey;
    _screenFlowPool = std::make_unique<VeskaEngine::ObjectPool<FlowPtr>>(
        count,
        [self, &key] {
            FlowPtr flow = ScreenFlow::Create();
            std::weak_ptr<ScreenFlow> weak = flow;
            flow->_pOnScreenChanged().Subscribe(platform::Delegate<void()>::Keyed(
                key++,
                [self] {
                    if (self)
                        self->OnScreenChanged();
                },
                platform::Ref<platform::Object>(self)));
            return flow;
        },
        nullptr);
    _activeScreenFlows.clear();
    _activeScreenFlows.reserve(static_cast<std::size_t>(count));
    _mainScreenFlow = _screenFlowPool->Allocate();
    if (_mainScreenFlow)
        _activeScreenFlows.push_back(_mainScreenFlow);
}

void ScreenFacade::OnStart() {
    const auto screens = sceneObject().FindComponentsInChildren<ScreenBase<>>(true);
    // The outer job keeps the count above zero between screens, so the end-of-batch work runs once
    // for them all and not after each one.
    BeginScreenRegistrationJob();
    for (const ScreenRef& screen : screens)
        RegisterScreen(screen);
    EndScreenRegistrationJob();
}

void ScreenFacade::BeginScreenRegistrationJob() {
    if (_screenRegistrationJobs)
        _screenRegistrationJobs->BeginJob();
}

void ScreenFacade::EndScreenRegistrationJob() {
    if (_screenRegistrationJobs)
        _screenRegistrationJobs->EndJob();
}

// Repeating the call for the same screen does not list it twice, but its hook and the event still
// run. A lone call forms its own batch; inside OnStart it only nests.
void ScreenFacade::RegisterScreen(const ScreenRef& screen) {
    if (!screen)
        return;
    BeginScreenRegistrationJob();
    if (std::find(_screens.begin(), _screens.end(), screen) == _screens.end())
        _screens.push_back(screen);
    // typeid on this reference is meant to give the type of the actual screen, so that each
    // derived class has its own entry. The first instance keeps the entry; a different one is
    // logged, yet stays in _screens and is still registered.
    const ScreenBase<>& registered = *screen;
    const std::type_index key(typeid(registered));
    auto it = _screenSingletons.find(key);
    if (it == _screenSingletons.end()) {
        _screenSingletons.emplace(key, screen);
    } else if (it->second != screen) {
        platform::Log::Error("[ScreenFacade] Different " + screen->GetType().qualifiedName +
                             " singleton already registered!");
    }
    screen->RegisterScreen();
    _pOnRegisterScreen().Raise(*screen);
    EndScreenRegistrationJob();
}

void ScreenFacade::OnEndScreenRegistrationJobs() {
    CheckRefreshScreenOrder();
    // Hooks may register further screens: walk a snapshot.
    const std::vector<ScreenRef> screens = _screens;
    for (const ScreenRef& screen : screens) {
        if (screen)
            screen->OnNewScreensRegistered();
    }
}

// While a batch is open the sort is skipped, because the end of the batch does it.
void ScreenFacade::CheckRefreshScreenOrder() {
    if (_screenRegistrationJobs && _screenRegistrationJobs->_pHasJobs())
        return;
    RefreshScreenOrder(_screens);
}

// Sibling indices follow depth, and the stable sort keeps registration order for equal depths:
// depths 5, 0, 5 get indices 1, 0, 2. The static vector is reused between calls, and the last
// clear drops its references to the screens.
void ScreenFacade::RefreshScreenOrder(const std::vector<ScreenRef>& screens) {
    static std::vector<ScreenRef> sortedScreens;
    sortedScreens.clear();
    for (const ScreenRef& screen : screens) {
        if (screen)
            sortedScreens.push_back(screen);
    }
    std::stable_sort(sortedScreens.begin(), sortedScreens.end(), [](const ScreenRef& a, const ScreenRef& b) {
        return a->_uiScreenDepth < b->_uiScreenDepth;
    });
    for (std::size_t i = 0; i < sortedScreens.size(); ++i)
        sortedScreens[i]->transform().SetSiblingIndex(static_cast<int>(i));
    sortedScreens.clear();
}

ScreenFacade::ScreenRef ScreenFacade::LoadScreenTemplate(const ScreenRef& screenTemplate) {
    if (!screenTemplate) {
        platform::Log::Error("[ScreenFacade] LoadScreenTemplate: Null screenTemplate");
        return {};
    }
    // The parent is this object, then the main canvas if set, then the secondary one if the
    // template asks for it. A missing secondary canvas is logged and the earlier choice stands.
    platform::Transform* parent = &transform();
    if (_uiMainCanvas)
        parent = &_uiMainCanvas->transform();
    if (screenTemplate->_isUseSecondaryRootCanvas) {
        if (_secondaryCanvas)
            parent = &_secondaryCanvas->transform();
        else
            platform::Log::Error("[ScreenFacade] No secondary canvas");
    }
    platform::SceneObject& templateObject = screenTemplate->sceneObject();
    const bool wasActive = templateObject.activeSelf();
    // The template is switched off so that the copy is made from an inactive object, then put back
    // as it was, even when no instance results.
    templateObject.SetActive(false);
    ScreenRef instance = platform::Instantiate(screenTemplate, parent, false);
    templateObject.SetActive(wasActive);
    if (!instance)
        return {};
    // FindScreen matches by object name, so the copy takes the template's name.
    instance->sceneObject().SetName(templateObject.name());
    instance->transform().SetLocalScale(platform::Vector3(1.0f, 1.0f, 1.0f));
    RegisterScreen(instance);
    instance->sceneObject().SetActive(false);
    return instance;
}

ScreenFacade::ScreenRef ScreenFacade::FindScreen(const std::string& screenName) const {
    for (const ScreenRef& screen : _screens) {
        if (screen && screen->sceneObject().name() == screenName)
            return screen;
    }
    return {};
}

// Searches the current screen of each active flow and then its layers. After a refresh the flows
// are in ascending depth, so of several matches the one in the lowest flow wins. The copy lets the
// predicate change the active list.
ScreenFacade::ScreenRef ScreenFacade::FindActiveScreen(const ScreenBase<>::ScreenPredicate& pred) const {
    if (!pred)
        return {};
    const std::vector<FlowPtr> flows = _activeScreenFlows;
    for (const FlowPtr& flow : flows) {
        ScreenRef current = flow->_pCurrentScreen();
        if (!current)
            continue;
        if (ScreenRef found = current->FindLayer(true, pred))
            return found;
    }
    return {};
}

void ScreenFacade::ForEachActiveScreen(const ScreenBase<>::ScreenAction& action) const {
    if (!action)
        return;
    const std::vector<FlowPtr> flows = _activeScreenFlows;
    for (const FlowPtr& flow : flows) {
        if (ScreenRef current = flow->_pCurrentScreen())
            current->ForEachLayer(true, action);
    }
}

// Compares flows, not screens: any screen that belongs to the last active flow counts as on top.
bool ScreenFacade::IsScreenOnTop(const ScreenRef& screen) const {
    if (!screen || _activeScreenFlows.empty())
        return false;
    FlowPtr flow = screen->_pScreenFlow();
    return flow && flow == _activeScreenFlows.back();
}

void ScreenFacade::ShowScreen(const std::string& screenName, bool doClearHistory,
                              bool doAddCurrentScreenToHistory, Callback onComplete) {
    if (screenName.empty())
        return;
    ScreenRef screen = FindScreen(screenName);
    if (!screen) {
        platform::Log::Error("ScreenFacade: Failed to find screen: " + screenName);
        return;
    }
    ShowScreen(screen, doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

void ScreenFacade::ShowScreen(const ScreenRef& screen, bool doClearHistory, bool doAddCurrentScreenToHistory,
                              Callback onComplete) {
    if (!_mainScreenFlow) {
        platform::Log::Error("ScreenFacade: ShowScreen: Null _mainScreenFlow");
        return;
    }
    FlowPtr flow = _mainScreenFlow;
    flow->ShowScreen(screen, doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

void ScreenFacade::ShowPreviousScreen(Callback onComplete) {
    if (!_mainScreenFlow) {
        platform::Log::Error("ScreenFacade: ShowPreviousScreen: Null _mainScreenFlow");
        return;
    }
    FlowPtr flow = _mainScreenFlow;
    flow->ShowPreviousScreen(std::move(onComplete));
}

void ScreenFacade::ShowNoScreen(bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete) {
    if (!_mainScreenFlow) {
        platform::Log::Error("ScreenFacade: ShowNoScreen: Null _mainScreenFlow");
        return;
    }
    FlowPtr flow = _mainScreenFlow;
    flow->ShowNoScreen(doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

bool ScreenFacade::ShowPopupOverlay(const ScreenRef& screen, Callback onShowComplete, Callback onFlowEnd) {
    // Refused before a flow is taken, so that a refused popup never holds one.
    if (!screen) {
        platform::Log::Error("ScreenFacade: ShowPopupOverlay: Null screen");
        return false;
    }
    if (screen->_pScreenFlow()) {
        platform::Log::Error(
            "ShowScreen: '" + screen->_pScreenName() +
            "' already has a different screen flow set, ie already shown in a different flow!");
        return false;
    }
    platform::Ref<ScreenFacade> self(this);
    // The flow keeps the end handler, so the handler holds the flow weakly; a strong pointer would
    // make a cycle that keeps the flow alive. The holder is filled before ShowScreen below, in
    // case the flow ends during that call.
    auto flowHolder = std::make_shared<std::weak_ptr<ScreenFlow>>();
    // A popup's flow ends once: a second end in the same frame (a zone left and a button pressed
    // by one tap) would run the caller's end again and hand the pooled flow back twice.
    FlowPtr flow = CreateScreenFlow([self, flowHolder, onFlowEnd = std::move(onFlowEnd)] {
        const FlowPtr ended = flowHolder->lock();
        if (!ended)
            return;
        // Emptying the holder first makes a second end, even one caused by onFlowEnd itself, stop
        // at the check above. The caller's callback then runs before the flow goes back to the
        // pool.
        flowHolder->reset();
        if (onFlowEnd)
            onFlowEnd();
        if (self)
            self->DestroyScreenFlow(ended);
    });
    if (!flow) {
        platform::Log::Error("ScreenFacade: ShowScreenInNewFlow: Failed to create new flow");
        return false;
    }
    *flowHolder = flow;
    flow->ShowScreen(screen, false, true, std::move(onShowComplete));
    return true;
}

ScreenFacade::FlowPtr ScreenFacade::CreateScreenFlow(Callback onFlowEnd) {
    if (!_screenFlowPool)
        return {};
    FlowPtr flow = _screenFlowPool->Allocate();
    if (!flow)
        return {};
    // The flow may have served an earlier popup, so it is reset before the new end handler is
    // attached.
    flow->Reset();
    if (onFlowEnd) {
        flow->_pOnEnd().Subscribe(platform::Delegate<void()>::Keyed(_nextHandlerKey++, std::move(onFlowEnd),
                                                                    platform::Ref<platform::Object>(this)));
    }
    if (std::find(_activeScreenFlows.begin(), _activeScreenFlows.end(), flow) == _activeScreenFlows.end())
        _activeScreenFlows.push_back(flow);
    return flow;
}

// The flow leaves the active list before it is freed, so that no refresh reads a flow that the
// pool may hand out again.
void ScreenFacade::DestroyScreenFlow(const FlowPtr& flow) {
    if (!flow)
        return;
    std::erase(_activeScreenFlows, flow);
    if (_screenFlowPool)
        _screenFlowPool->Free(flow);
}

// The sort must come first, because the other two steps depend on the order of the list.
void ScreenFacade::OnScreenChanged() {
    RefreshActiveScreenOrder();
    RefreshCurrentScreen();
    RefreshCurrentLocation();
}

void ScreenFacade::RefreshActiveScreenOrder() {
    std::stable_sort(_activeScreenFlows.begin(), _activeScreenFlows.end(),
                     [](const FlowPtr& a, const FlowPtr& b) {
                         const ScreenRef sa = a->_pCurrentScreen();
                         const ScreenRef sb = b->_pCurrentScreen();
                         // Flows with a screen come before flows without one, and two empty flows
                         // are equal, which keeps the comparison consistent for the sort. Depths
                         // 10, none and 5 end as 5, 10, none.
                         if (!sa || !sb)
                             return sa && !sb;
                         return sa->_uiScreenDepth < sb->_uiScreenDepth;
                     });
}

void ScreenFacade::RefreshCurrentScreen() {
    ScreenRef found;
    // Goes from the highest depth down and skips screens marked as layers, so a layer shown in its
    // own flow does not become current. If nothing is left, the current screen becomes empty and
    // that change is raised too.
    for (auto it = _activeScreenFlows.rbegin(); it != _activeScreenFlows.rend(); ++it) {
        ScreenRef screen = (*it)->_pCurrentScreen();
        if (screen && !screen->_isLayer) {
            found = screen;
            break;
        }
    }
    if (found != _currentScreen) {
        _currentScreen = found;
        _pOnCurrentScreenChanged().Raise();
    }
}

// Joins the screen names in depth order, so flows showing Home and Shop give Home.Shop. Flows
// without a screen sort last, so index 0 has a screen if any flow does, and no dot comes first.
// While _currentLocation is unset, even an empty location counts as a change.
void ScreenFacade::RefreshCurrentLocation() {
    std::string location;
    for (std::size_t i = 0; i < _activeScreenFlows.size(); ++i) {
        ScreenRef screen = _activeScreenFlows[i]->_pCurrentScreen();
        if (!screen)
            continue;
        if (i > 0)
            location += ".";
        location += screen->_pScreenName();
    }
    if (!_currentLocation || *_currentLocation != location) {
        _previousLocation = _currentLocation;
        _currentLocation = location;
        _pOnCurrentLocationChanged().Raise();
    }
}

bool ScreenFacade::_pIsAnyScreenTweening() const {
    return std::any_of(_activeScreenFlows.begin(), _activeScreenFlows.end(),
                       [](const FlowPtr& flow) { return flow->_pIsTransitioning(); });
}

bool ScreenFacade::ScreenToCanvasWorldPoint(platform::Vector2 screenPoint,
                                            platform::Vector3& worldPoint) const {
    return ScreenToCanvasWorldPoint(screenPoint, _uiMainCanvas, worldPoint);
}

bool ScreenFacade::ScreenToCanvasWorldPoint(platform::Vector2 screenPoint,
                                            const platform::Ref<platform::Canvas>& screenCanvas,
                                            platform::Vector3& worldPoint) const {
    // The output is reset first and written again only on success, so a false return leaves the
    // default vector and not a stale point.
    worldPoint = platform::Vector3();
    if (!screenCanvas || !_uiCamera)
        return false;
    platform::Ref<platform::RectTransform> rect =
        screenCanvas->sceneObject().FindComponent<platform::RectTransform>();
    if (!rect)
        return false;
    platform::Vector3 point;
    if (!platform::UiGeometry::ScreenToWorldPointInRect(*rect, screenPoint, _uiCamera, point))
        return false;
    worldPoint = point;
    return true;
}

// Only the current screen is asked, and it passes the key on to its own layers.
void ScreenFacade::OnDeviceBackButtonPressed(bool& isHandled) {
    if (!isHandled && _currentScreen)
        _currentScreen->NotifyDeviceBackButtonPressed(isHandled);
}

void ScreenFacade::DebugRender() const {
    // Flows are drawn side by side from x 25 in steps of 180: 25, 205, 385.
    int x = 25;
    for (const FlowPtr& flow : _activeScreenFlows) {
        if (!flow)
            continue;
        flow->DebugRender(x, 25, 180, 25);
        x += 180;
    }
}
