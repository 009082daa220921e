#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>

#include "platform/anim/AnimationSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoadQueue.h"
#include "platform/core/Assert.h"
#include "platform/core/Errors.h"
#include "platform/core/detail/CallbackScope.h"
#include "platform/device/DeviceState.h"
#include "platform/device/QualitySettings.h"
#include "platform/gui/Gui.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/InputDriver.h"
#include "platform/input/InputState.h"
#include "platform/io/DataFolderLock.h"
#include "platform/io/Paths.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageDecoder.h"
#include "platform/scene/DelayedCallScheduler.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sound/SoundSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiState.h"

namespace platform {

namespace {
Engine* g_current = nullptr;

// A frame never runs more physics steps than this; a longer stall drops simulated time.
constexpr int kMaxPhysicsStepsPerFrame = 50;
// Callbacks that keep creating or moving objects into what is being torn down could go on for
// ever; past this many rounds the rest goes without callbacks.
constexpr int kMaxTeardownRounds = 1000;

// How many entries ahead a frame pass asks for the memory it is about to read: the entries
// point into objects all over the heap, and a callback is short, so a pass otherwise waits on
// memory for most of its time.
constexpr std::size_t kPassPrefetchDistance = 8;

inline void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Counts a destruction under way for as long as it runs.
class DestructionScope {
public:
    explicit DestructionScope(int& depth) : depth_(depth) { ++depth_; }
    ~DestructionScope() { --depth_; }
    DestructionScope(const DestructionScope&) = delete;
    DestructionScope& operator=(const DestructionScope&) = delete;

private:
    int& depth_;
};
}  // namespace

Engine::BusyScope::~BusyScope() {
    if (--engine.busy_ == 0)
        engine.CollectGarbage();
}

void Engine::LeaveCallbacks() {
    if (--busy_ == 0)
        CollectGarbage();
}

Engine::Engine(EngineConfig config) : config_(config), random_(config.randomSeed) {
    if (g_current)
        throw InvalidOperationError("Only one engine may run at a time");
    g_current = this;
    SceneHost::Install(this);
    time_.frameStep = config.frameStep;
    time_.fixedStep = config.fixedStep;
    log_.SetStderrEnabled(config.logToStderr);
    Log::Install(&log_);
    Time::Install(&time_);
    Random::Install(&random_);
    if (config.settableClock) {
        settableClock_ = std::make_unique<SettableDeviceClock>();
        if (config.clockStartsAtWallTime) {
            const SystemDeviceClock system;
            settableClock_->SetUtcNowTicks(system.UtcNowTicks());
            settableClock_->SetTimeZoneOffsetTicks(system.TimeZoneOffsetTicks());
        }
        Clock::Install(settableClock_.get());
    }
    Paths::SetPersistentDataPath(config.dataDir);
    Paths::SetAppPackagePath(config.appPackageDir);
    try {
        // The folder is claimed before its store is opened, so two runs never share a store.
        if (!config.dataDir.empty())
            dataFolderLock_ = std::make_unique<DataFolderLock>(config.dataDir);
        if (config.prefsStore) {
            prefs_ = config.prefsStore;
        } else if (!config.dataDir.empty()) {
            ownedPrefs_ = std::make_unique<SqlitePrefsStore>(config.dataDir);
            prefs_ = ownedPrefs_.get();
        } else {
            ownedPrefs_ = std::make_unique<MemoryPrefsStore>();
            prefs_ = ownedPrefs_.get();
        }
    } catch (...) {
        // No destructor runs for a constructor that throws: undo what was installed.
        UninstallCoreServices();
        throw;
    }
    Prefs::Install(prefs_);
    scenes_.push_back(std::make_unique<Scene>("StartUp", -1, nextSceneHandle_++));
    survivor_ = std::make_unique<Scene>("Survivors", -1, nextSceneHandle_++);
    activeScene_ = scenes_.front().get();
    delayedCalls_ = std::make_unique<DelayedCallScheduler>(*this);
    routines_ = std::make_unique<RoutineScheduler>(*this);
    assets_ = std::make_unique<AssetDatabase>(config.appPackageDir);
    AssetDatabase::Install(assets_.get());
    graphics_ = std::make_unique<GraphicsState>();
    Graphics::Install(graphics_.get());
    input_ = std::make_unique<InputState>();
    input_->SetAxes(assets_->settings());
    inputDriver_ = std::make_unique<InputDriver>(*input_);
    DeviceInput::Install(input_.get());
    // The script's actions due in this frame are applied before the sample, so they are seen in it.
    AddPhaseHook(FramePhase::Input, [this] {
        inputDriver_->RunDue(time_.realTime);
        input_->Sample(time_.realTime);
    });
    tweens_ = std::make_unique<TweenSystem>();
    TweenSystem::Install(tweens_.get());
    AddPhaseHook(FramePhase::Tweens, [this] { tweens_->Step(); });
    physics_ = std::make_unique<PhysicsWorld>();
    PhysicsWorld::Install(physics_.get());
    AddPhaseHook(FramePhase::Physics, [this] { physics_->Step(); });
    animation_ = std::make_unique<AnimationSystem>();
    AnimationSystem::Install(animation_.get());
    AddPhaseHook(FramePhase::Animation, [this] { animation_->Step(); });
    navigation_ = std::make_unique<NavigationSystem>();
    NavigationSystem::Install(navigation_.get());
    AddPhaseHook(FramePhase::Animation, [this] { navigation_->Step(static_cast<float>(time_.deltaTime)); });
    cameraRig_ = std::make_unique<CameraRig>();
    CameraRig::Install(cameraRig_.get());
    AddPhaseHook(FramePhase::CameraRig,
                 [this] { cameraRig_->Step(static_cast<float>(time_.unscaledDeltaTime)); });
    sceneLoads_ = std::make_unique<SceneLoadQueue>(*this, *assets_);
    http_ = std::make_unique<HttpClient>(*this);
    http_->SetBundleOpener([](std::string_view bytes) { return Ref<Object>(AssetBundle::FromBytes(bytes)); });
    http_->SetTextureDecoder([](std::string_view bytes) { return Ref<Object>(DecodeTexture(bytes)); });
    sound_ = std::make_unique<SoundSystem>();
    SoundSystem::Install(sound_.get());
    device_ = std::make_unique<DeviceState>();
    DeviceState::Install(device_.get());
    QualitySettings::Configure(assets_->settings().qualityLevels(),
                               assets_->settings().defaultQualityLevel());
    AddPhaseHook(FramePhase::Audio, [this] { sound_->Advance(time_.unscaledDeltaTime); });
    ui_ = std::make_unique<UiState>();
    UiState::Install(ui_.get());
    AddPhaseHook(FramePhase::UIEvents, [] { UiEventSystem::RunUiPhase(); });
    AddPhaseHook(FramePhase::Network, [this] { http_->Poll(); });
    AddPhaseHook(FramePhase::AsyncLoads, [this] { sceneLoads_->AdvanceAsync(); });
    AddPhaseHook(FramePhase::SceneLoads, [this] { sceneLoads_->CompleteRequests(); });
    gui_ = std::make_unique<GuiSystem>([this] { RunPass<&Component::OnGui>(kGuiPass); });
    AddPhaseHook(FramePhase::Gui, [this] { gui_->RunFrame(); });
}

Engine::~Engine() {
    ++busy_;
    http_.reset();
    // Routine frames point at their components: they go first.
    routines_.reset();
    delayedCalls_.reset();
    TweenSystem::Install(nullptr);
    tweens_.reset();
    Graphics::Install(nullptr);
    graphics_.reset();
    DeviceInput::Install(nullptr);
    inputDriver_.reset();
    input_.reset();
    UiState::Install(nullptr);
    AnimationSystem::Install(nullptr);
    CameraRig::Install(nullptr);
    animation_.reset();
    woken_.clear();
    for (auto& list : passLists_)
        list.clear();
    deferredPlacements_.clear();
    deferredMoves_.clear();
    startQueue_.clear();
    pendingDestroy_.clear();
    scenes_.clear();
    unloadedScenes_.clear();
    survivor_.reset();
    graveyard_.clear();
    SoundSystem::Install(nullptr);
    sound_.reset();
    PhysicsWorld::Install(nullptr);
    physics_.reset();
    NavigationSystem::Install(nullptr);
    navigation_.reset();
    DeviceState::Install(nullptr);
    device_.reset();
    sceneLoads_.reset();
    assets_.reset();
    AssetDatabase::Install(nullptr);
    Prefs::Install(nullptr);
    ownedPrefs_.reset();
    dataFolderLock_.reset();
    UninstallCoreServices();
}

void Engine::UninstallCoreServices() {
    if (settableClock_)
        Clock::Install(nullptr);
    Random::Install(nullptr);
    Time::Install(nullptr);
    Log::Install(nullptr);
    g_current = nullptr;
    SceneHost::Install(nullptr);
}

Engine& Engine::Current() {
    if (!g_current)
        throw InvalidOperationError("No engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

void Engine::LogException(const std::exception& e, const Object* context) {
    log_.Write(LogType::Exception, DescribeException(e), context);
}

void Engine::LogUnknownException(const Object* context) {
    log_.Write(LogType::Exception, "Exception: unknown exception", context);
}

// ---- boot, frames, application events -------------------------------------------------

void Engine::AddLoadHook(std::function<void()> hook) {
    loadHooks_.push_back(std::move(hook));
}

void Engine::Boot() {
    if (booted_)
        return;
    booted_ = true;
    BusyScope busy(*this);
    for (std::size_t i = 0; i < loadHooks_.size(); ++i) {
        auto hook = loadHooks_[i];
        Guard(nullptr, hook);
    }
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quit_; ++i)
        RunFrame();
}

void Engine::RunFrame() {
    if (quit_)
        return;
    if (inFrame_) {
        log_.Write(LogType::Error, "A frame cannot be run from inside a frame");
        return;
    }
    if (!booted_)
        Boot();
    BusyScope busy(*this);
    inFrame_ = true;
    graphics_->BeginFrame();

    time_.frameCount++;
    time_.unscaledDeltaTime = time_.frameStep;
    time_.deltaTime = time_.frameStep * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.realTime += time_.frameStep;
    if (settableClock_) {
        const Ticks target = std::llround(time_.realTime * static_cast<double>(DeviceClock::kTicksPerSecond));
        settableClock_->Advance(target - clockTicksApplied_);
        clockTicksApplied_ = target;
    }

    RunPhase(FramePhase::Input);
    StartPass();
    if (!focusSent_) {
        focusSent_ = true;
        SendAppFocus(true);
    }

    int steps = 0;
    while (time_.fixedTime + time_.fixedStep <= time_.time + 1e-9) {
        if (++steps > kMaxPhysicsStepsPerFrame) {
            time_.fixedTime = time_.time;
            break;
        }
        time_.fixedTime += time_.fixedStep;
        time_.inPhysicsStep = true;
        RunPass<&Component::OnPhysicsStep>(kPhysicsStepPass);
        RunPhase(FramePhase::Physics);
        time_.inPhysicsStep = false;
    }

    RunPass<&Component::OnFrame>(kFramePass);
    RunPhase(FramePhase::DelayedCalls);
    RunPhase(FramePhase::Routines);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    RunPass<&Component::OnLateFrame>(kLateFramePass);
    RunPhase(FramePhase::CameraRig);
    RunPhase(FramePhase::Audio);
    RunPhase(FramePhase::UIEvents);
    RunPhase(FramePhase::Network);
    RunPhase(FramePhase::AsyncLoads);
    RunPhase(FramePhase::Gui);
    RunPhase(FramePhase::FrameEnd);
    RunDestructionPhase();
    RunPhase(FramePhase::SceneLoads);
    inFrame_ = false;
}

void Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    phaseHooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Engine::RunPhase(FramePhase phase) {
    auto& hooks = phaseHooks_[static_cast<int>(phase)];
    // A deque keeps earlier elements in place when a hook adds another.
    for (std::size_t i = 0; i < hooks.size(); ++i)
        Guard(nullptr, hooks[i]);
}

void Engine::AddQuitHandler(std::function<void()> handler) {
    quitHandlers_.push_back(std::move(handler));
}

void Engine::SendToAll(const std::function<void(Component&)>& callback) {
    BusyScope busy(*this);
    std::vector<Component*> snapshot(woken_.begin(), woken_.end());
    for (Component* c : snapshot) {
        if (!c->IsAlive() || !c->owner_->IsAlive())
            continue;
        Guard(c, [&] { callback(*c); });
    }
}

void Engine::SendAppPause(bool paused) {
    SendToAll([paused](Component& c) { c.OnAppPause(paused); });
}

void Engine::SendAppFocus(bool focused) {
    SendToAll([focused](Component& c) { c.OnAppFocus(focused); });
}

void Engine::GoToBackground() {
    SendAppFocus(false);
    SendAppPause(true);
}

void Engine::ComeToForeground() {
    SendAppPause(false);
    SendAppFocus(true);
}

void Engine::Quit() {
    if (quit_)
        return;
    BusyScope busy(*this);
    SendToAll([](Component& c) { c.OnAppQuit(); });
    for (std::size_t i = 0; i < quitHandlers_.size(); ++i) {
        auto handler = quitHandlers_[i];
        Guard(nullptr, handler);
    }
    // As a device does when an app exits: what was set before quitting reaches the store.
    Guard(nullptr, [this] { prefs_->Save(); });
    quit_ = true;
    // Rounds, because destroy callbacks may create roots or move objects out of what is being
    // destroyed; every scene is empty at the end.
    for (int round = 0;; ++round) {
        bool destroyed = false;
        for (std::size_t i = 0; i < scenes_.size(); ++i)
            destroyed = DestroyRootsOf(*scenes_[i]) || destroyed;
        destroyed = DestroyRootsOf(*survivor_) || destroyed;
        if (!destroyed)
            break;
        if (round == kMaxTeardownRounds) {
            log_.Write(LogType::Error, "Destruction at quit did not settle: objects keep creating others");
            auto discard = [&](Scene& scene) {
                for (const Ref<SceneObject>& r : scene.GetRootObjects())
                    KillTree(*r.Get());
            };
            for (std::size_t i = 0; i < scenes_.size(); ++i)
                discard(*scenes_[i]);
            discard(*survivor_);
            break;
        }
    }
    pendingDestroy_.clear();
    Guard(nullptr, [this] { assets_->ShutDown(); });
    // What the destroy callbacks wrote is kept too.
    Guard(nullptr, [this] { prefs_->Save(); });
}

// ---- passes ----------------------------------------------------------------------------

void Engine::StartPass() {
    startScratch_.swap(startQueue_);
    // The queue is in wake order, so this is execution order, then wake order (and, unlike a
    // stable sort, needs no buffer).
    std::sort(startScratch_.begin(), startScratch_.end(), [](const Component* a, const Component* b) {
        return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_
                                                        : a->wakeSeq_ < b->wakeSeq_;
    });
    startKept_.clear();
    for (Component* c : startScratch_) {
        if (!c->IsAlive() || c->started_ || IsBeingDestroyed(*c))
            continue;
        if (c->enabled_ && c->owner_->activeInHierarchy_) {
            c->started_ = true;
            Guard(c, [c] { c->OnStart(); });
        } else {
            startKept_.push_back(c);
        }
    }
    // Components still waiting keep their place ahead of those that woke during this pass.
    startQueue_.insert(startQueue_.begin(), startKept_.begin(), startKept_.end());
    startScratch_.clear();
}

template <void (Component::*Callback)()>
void Engine::RunPass(Pass pass) {
    // By index over the live list: the callbacks cannot change it (see walkingPass_), and a
    // component destroyed or disabled by an earlier one is skipped by the checks below.
    const std::vector<PassEntry>& list = passLists_[pass];
    walkingPass_ = true;
    const PassEntry* const entries = list.data();
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        if (i + kPassPrefetchDistance < n) {
            // What the checks below read: the component's vtable pointer, flags and owner, and
            // the object's flags, which follow its transform's local placement.
            const PassEntry& ahead = entries[i + kPassPrefetchDistance];
            Prefetch(ahead.component);
            Prefetch(&ahead.component->owner_);
            Prefetch(&ahead.owner->activeInHierarchy_);
        }
        Component* c = entries[i].component;
        if (!entries[i].owner->activeInHierarchy_ || !c->IsAlive() || !c->started_ || !c->enabled_)
            continue;
        Guard(c, [c] { (c->*Callback)(); });
    }
    walkingPass_ = false;
    ApplyDeferredPlacements();
}

bool Engine::IsBeingDestroyed(const Component& component) const {
    if (component.IsDestroyPending())
        return true;
    for (const SceneObject* o = component.owner_; o; o = o->parent_) {
        if (o->IsDestroyPending())
            return true;
    }
    return false;
}

// ---- wake, enable, disable -------------------------------------------------------------

bool Engine::PassPrecedes(const Component* a, const Component* b) {
    return a->passOrder_ != b->passOrder_ ? a->passOrder_ < b->passOrder_ : a->wakeSeq_ < b->wakeSeq_;
}

template <class Entry>
void Engine::InsertSorted(std::vector<Entry>& list, Entry entry) {
    auto it = std::upper_bound(
        list.begin(), list.end(), EntryComponent(entry),
        [](const Component* c, const Entry& e) { return PassPrecedes(c, EntryComponent(e)); });
    list.insert(it, entry);
}

// Found by its current pass order, which is what the list is sorted by.
template <class Entry>
void Engine::EraseSorted(std::vector<Entry>& list, Component* c) {
    auto it = std::lower_bound(list.begin(), list.end(), c, [](const Entry& e, const Component* x) {
        return PassPrecedes(EntryComponent(e), x);
    });
    KELMO_ASSERT(it != list.end() && EntryComponent(*it) == c);
    list.erase(it);
}

void Engine::InsertInPassList(Component& component) {
    component.passOrder_ = component.executionOrder_;
    component.listed_ = true;
    InsertSorted(woken_, &component);
    if (walkingPass_) {
        deferredPlacements_.push_back(&component);
    } else {
        PlaceInPasses(component);
    }
}

void Engine::PlaceInPasses(Component& component) {
    static_assert(kOnPhysicsStep == 1u << kPhysicsStepPass && kOnFrame == 1u << kFramePass &&
                  kOnLateFrame == 1u << kLateFramePass && kOnGui == 1u << kGuiPass);
    const TypeInfo& type = component.GetType();
    // A class that does not declare its own type shares its base's descriptor, which cannot
    // tell whether the class overrides a callback: it takes part in every pass.
    const std::uint8_t passes = std::type_index(typeid(component)) == type.id
                                    ? type.frameCallbacks
                                    : std::uint8_t{kEveryFrameCallback | kOnGui};
    component.passes_ = passes;
    for (int p = 0; p < kPassCount; ++p) {
        if (passes & (1u << p))
            InsertSorted(passLists_[p], PassEntry{&component, component.owner_});
    }
}

void Engine::OnExecutionOrderChanged(Component& component) {
    if (walkingPass_) {
        deferredMoves_.push_back(&component);
    } else {
        MoveToExecutionOrder(component);
    }
}

void Engine::MoveToExecutionOrder(Component& c) {
    if (c.passOrder_ == c.executionOrder_)
        return;
    // Taken out under the old order, put back under the new one. A component still waiting in
    // deferredPlacements_ is in no pass yet (passes_ is empty) and is placed under the new order.
    EraseSorted(woken_, &c);
    for (int p = 0; p < kPassCount; ++p) {
        if (c.passes_ & (1u << p))
            EraseSorted(passLists_[p], &c);
    }
    c.passOrder_ = c.executionOrder_;
    InsertSorted(woken_, &c);
    for (int p = 0; p < kPassCount; ++p) {
        if (c.passes_ & (1u << p))
            InsertSorted(passLists_[p], PassEntry{&c, c.owner_});
    }
}

void Engine::ApplyDeferredPlacements() {
    // Moves first: they keep every list sorted by the orders the placements then search.
    for (std::size_t i = 0; i < deferredMoves_.size(); ++i)
        MoveToExecutionOrder(*deferredMoves_[i]);
    deferredMoves_.clear();
    for (std::size_t i = 0; i < deferredPlacements_.size(); ++i)
        PlaceInPasses(*deferredPlacements_[i]);
    deferredPlacements_.clear();
}

void Engine::Wake(Component& c) {
    c.woke_ = true;
    if (&c.owner_->transform_ == &c) {
        c.started_ = true;  // the transform has no callbacks
        return;
    }
    if (!c.executionOrderSet_)
        c.executionOrder_ = c.GetType().executionOrder;
    c.wakeSeq_ = nextWakeSeq_++;
    InsertInPassList(c);
    startQueue_.push_back(&c);
    Guard(&c, [&c] { c.OnWake(); });
}

void Engine::DeliverEnable(Component& c) {
    SceneObject& o = *c.owner_;
    if (!c.IsAlive() || !c.woke_ || !c.enabled_ || c.enableDelivered_ || c.destroying_)
        return;
    if (!o.IsAlive() || !o.activeInHierarchy_ || o.isTemplate() || InDestruction(o))
        return;
    c.enableDelivered_ = true;
    Guard(&c, [&c] { c.OnEnable(); });
}

void Engine::DeliverDisable(Component& c) {
    if (!c.enableDelivered_)
        return;
    c.enableDelivered_ = false;
    Guard(&c, [&c] { c.OnDisable(); });
}

void Engine::StopComponent(Component& c, bool destroyed) {
    for (std::size_t i = 0; i < stopHandlers_.size(); ++i) {
        auto& handler = stopHandlers_[i];
        Guard(&c, [&] { handler(c, destroyed); });
    }
}

void Engine::AddComponentStopHandler(std::function<void(Component&, bool destroyed)> handler) {
    stopHandlers_.push_back(std::move(handler));
}

class Engine::TreeSnapshotLease {
public:
    explicit TreeSnapshotLease(Engine& engine) : engine_(engine) {
        if (engine.treeSnapshotDepth_ == engine.treeSnapshots_.size())
            engine.treeSnapshots_.emplace_back();
        snapshot_ = &engine.treeSnapshots_[engine.treeSnapshotDepth_++];
    }
    ~TreeSnapshotLease() {
        snapshot_->components.clear();
        snapshot_->children.clear();
        --engine_.treeSnapshotDepth_;
    }
    TreeSnapshotLease(const TreeSnapshotLease&) = delete;
    TreeSnapshotLease& operator=(const TreeSnapshotLease&) = delete;
    TreeSnapshot* operator->() const { return snapshot_; }

private:
    Engine& engine_;
    TreeSnapshot* snapshot_;
};

bool Engine::InDestruction(const SceneObject& object) const {
    if (destructionDepth_ == 0)
        return false;
    for (const SceneObject* o = &object; o; o = o->parent_) {
        if (o->destruction_ != 0)
            return true;
    }
    return false;
}

void Engine::Settle(SceneObject& object) {
    if (object.activeInHierarchy_) {
        ActivateTree(object);
    } else {
        DeactivateTree(object);
    }
}

// The walks visit every component and every child that is still a child when its turn comes;
// wake, enable and disable are each delivered at most once, so a walk over an object that
// another walk has already handled changes nothing. A child moved away during the walk is
// handled by the move itself (Reparent settles it).
void Engine::ActivateTree(SceneObject& o) {
    // Nothing inside a destruction wakes or enables; an object saved from it is settled when
    // it moves out.
    if (!o.IsAlive() || !o.activeInHierarchy_ || o.isTemplate() || InDestruction(o))
        return;
    o.walkedActive_ = true;
    TreeSnapshotLease snapshot(*this);
    std::vector<Component*>& components = snapshot->components;
    for (auto& c : o.components_)
        components.push_back(c.get());
    for (Component* c : components) {
        // Re-checked before every wake and enable: an earlier callback may have deactivated
        // or destroyed the object.
        if (!o.IsAlive() || !o.activeInHierarchy_ || InDestruction(o))
            return;
        if (!c->IsAlive())
            continue;
        if (!c->woke_) {
            Wake(*c);
            if (!o.IsAlive() || !o.activeInHierarchy_)
                return;
        }
        DeliverEnable(*c);
    }
    std::vector<SceneObject*>& children = snapshot->children;
    for (auto& child : o.children_)
        children.push_back(child.get());
    for (SceneObject* child : children) {
        if (child->parent_ == &o)
            ActivateTree(*child);
    }
}

void Engine::DeactivateTree(SceneObject& o) {
    if (!o.IsAlive() || o.activeInHierarchy_ || o.isTemplate())
        return;
    o.walkedActive_ = false;
    TreeSnapshotLease snapshot(*this);
    std::vector<Component*>& components = snapshot->components;
    for (auto& c : o.components_)
        components.push_back(c.get());
    for (Component* c : components) {
        // A callback that made the object active again has run the activation walk over it,
        // which found the components not disabled yet still enabled: they stay so.
        if (!o.IsAlive() || o.activeInHierarchy_)
            return;
        if (!c->IsAlive() || !c->woke_)
            continue;
        DeliverDisable(*c);
        StopComponent(*c, false);
    }
    std::vector<SceneObject*>& children = snapshot->children;
    for (auto& child : o.children_)
        children.push_back(child.get());
    for (SceneObject* child : children) {
        if (child->parent_ == &o)
            DeactivateTree(*child);
    }
}

void Engine::OnComponentAttached(Component& component) {
    SceneObject& o = *component.owner_;
    // A component added inside a destruction does not wake: it goes with its object, or wakes
    // once the object is saved from it and active.
    if (o.isTemplate() || !o.IsAlive() || !o.activeInHierarchy_ || InDestruction(o))
        return;
    BusyScope busy(*this);
    Wake(component);
    DeliverEnable(component);
}

void Engine::OnActiveChanged(SceneObject& object, bool wasActiveInHierarchy) {
    BusyScope busy(*this);
    if (!wasActiveInHierarchy && object.activeInHierarchy_) {
        ActivateTree(object);
    } else if (wasActiveInHierarchy && !object.activeInHierarchy_) {
        DeactivateTree(object);
    }
}

void Engine::OnEnabledChanged(Component& component) {
    if (!component.woke_)
        return;
    BusyScope busy(*this);
    if (component.enabled_) {
        DeliverEnable(component);
    } else {
        DeliverDisable(component);
    }
}

// ---- hierarchy and scenes ----------------------------------------------------------------

std::unique_ptr<SceneObject> Engine::DetachFromOwner(SceneObject& object) {
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
        KELMO_ASSERT(it != siblings.end());
        auto owned = std::move(*it);
        siblings.erase(it);
        object.parent_ = nullptr;
        return owned;
    }
    KELMO_ASSERT(object.scene_ != nullptr);
    return object.scene_->RemoveRoot(&object);
}

void Engine::SetSceneRecursive(SceneObject& object, Scene* scene) {
    object.scene_ = scene;
    for (auto& child : object.children_)
        SetSceneRecursive(*child, scene);
}

void Engine::Reparent(SceneObject& object, SceneObject* parent) {
    if (parent && !parent->IsAlive()) {
        log_.Write(LogType::Error, "Cannot parent " + object.name() + " under a destroyed object", &object);
        return;
    }
    BusyScope busy(*this);
    const bool wasActive = object.activeInHierarchy_;
    Scene* scene = object.scene_;
    auto owned = DetachFromOwner(object);
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(std::move(owned));
        if (parent->scene_ != scene)
            SetSceneRecursive(object, parent->scene_);
    } else {
        scene->AddRoot(std::move(owned));
    }
    object.transform_.MarkWorldChanged();
    object.RefreshActiveFlags();
    if (object.isTemplate())
        return;
    // Inside a walk or a destruction the moved subtree may be half handled by the walk it left:
    // it is brought in line here, since that walk will not come back to it.
    if (wasActive != object.activeInHierarchy_ || object.walkedActive_ != object.activeInHierarchy_ ||
        treeSnapshotDepth_ > 0 || destructionDepth_ > 0) {
        Settle(object);
    }
}

void Engine::MoveToScene(SceneObject& root, Scene& target) {
    if (root.scene_ == &target || root.parent_)
        return;
    auto owned = root.scene_->RemoveRoot(&root);
    target.AddRoot(std::move(owned));
    SetSceneRecursive(root, &target);
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex, nextSceneHandle_++));
    return *scenes_.back();
}

void Engine::SetActiveScene(Scene& scene) {
    if (&scene == survivor_.get() || !scene.loaded_ || scene.unloading_) {
        log_.Write(LogType::Error, "Cannot make scene " + scene.name() + " the active scene");
        return;
    }
    if (activeScene_ == &scene)
        return;
    activeScene_ = &scene;
    Guard(nullptr, [&] { sceneLoads_->activeSceneChanged().Raise(scene); });
}

void Engine::InsertTree(std::unique_ptr<SceneObject> root, Scene& scene, SceneObject* parent, bool wake) {
    BusyScope busy(*this);
    SceneObject* raw = root.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(root));
        SetSceneRecursive(*raw, parent->scene_);
    } else {
        scene.AddRoot(std::move(root));
        SetSceneRecursive(*raw, &scene);
    }
    raw->transform_.MarkWorldChanged();
    raw->RefreshActiveFlags();
    if (wake && !raw->isTemplate())
        ActivateTree(*raw);
}

void Engine::WakeTree(SceneObject& root) {
    if (root.isTemplate())
        return;
    BusyScope busy(*this);
    ActivateTree(root);
}

bool Engine::DestroyRootsOf(Scene& scene) {
    // By handle: every destruction may add, remove and reorder the scene's roots.
    std::vector<ObjectHandle> roots;
    roots.reserve(scene.rootCount());
    for (const auto& r : scene.roots_) {
        // A root whose destruction is under way (further up the stack) finishes on its own.
        if (r && r->IsAlive() && r->destruction_ == 0)
            roots.push_back(r->handle());
    }
    for (const ObjectHandle& h : roots) {
        if (auto* root = static_cast<SceneObject*>(ObjectTable::Resolve(h)))
            DestroyObjectNow(*root);
    }
    return !roots.empty();
}

void Engine::UnloadSceneNow(Scene& scene, Scene* successor) {
    if (&scene == survivor_.get()) {
        log_.Write(LogType::Error, "The surviving scene cannot be unloaded");
        return;
    }
    if (!scene.loaded_ || scene.unloading_)
        return;
    BusyScope busy(*this);
    scene.unloading_ = true;
    // Rounds: destroy callbacks may create roots in this scene or detach objects to its roots.
    for (int round = 0; DestroyRootsOf(scene); ++round) {
        if (round == kMaxTeardownRounds) {
            log_.Write(LogType::Error,
                       "Unloading scene " + scene.name() + " did not settle: objects keep creating others");
            for (const Ref<SceneObject>& r : scene.GetRootObjects()) {
                if (r->destruction_ == 0)
                    KillTree(*r.Get());
            }
            break;
        }
    }
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end())
        return;
    unloadedScenes_.push_back(std::move(*it));
    scenes_.erase(it);
    if (activeScene_ == &scene) {
        if (successor && successor->loaded_ && !successor->unloading_ && successor != survivor_.get()) {
            activeScene_ = successor;
            return;
        }
        Scene* next = nullptr;
        for (const auto& s : scenes_) {
            if (!s->unloading_) {
                next = s.get();
                break;
            }
        }
        if (!next)
            next = &CreateScene("StartUp", -1);
        activeScene_ = nullptr;
        SetActiveScene(*next);
    }
}

std::size_t Engine::liveObjectCount() const {
    std::size_t count = 0;
    auto countScene = [&](const Scene& scene) {
        for (const auto& r : scene.roots_) {
            if (!r)
                continue;
            r->VisitSubtree(true, [&](const SceneObject&) {
                ++count;
                return true;
            });
        }
    };
    for (const auto& s : scenes_)
        countScene(*s);
    countScene(*survivor_);
    return count;
}

// ---- destruction -------------------------------------------------------------------------

void Destroy(const Ref<Object>& object) {
    Engine::Current().Destroy(object);
}
void DestroyNow(const Ref<Object>& object) {
    Engine::Current().DestroyNow(object);
}

void Engine::Destroy(const Ref<Object>& ref) {
    Object* o = ref.Get();
    if (!o || o->destroyPending_)
        return;
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->owner_ && &c->owner_->transform_ == c) {
            log_.Write(LogType::Error, "A transform cannot be destroyed; destroy its object instead", o);
            return;
        }
        if (c->owner_ && c->owner_->isTemplate()) {
            log_.Write(LogType::Error, "A template's components cannot be destroyed", o);
            return;
        }
        if (c->destroying_ || c->destroyDelivered_)
            return;
    } else if (auto* so = dynamic_cast<SceneObject*>(o)) {
        if (so->isTemplate()) {
            log_.Write(LogType::Error, "A template cannot be destroyed", o);
            return;
        }
        if (so->destruction_ != 0)
            return;
    } else if (!dynamic_cast<DataAsset*>(o)) {
        log_.Write(LogType::Error, "This object cannot be destroyed here", o);
        return;
    }
    o->destroyPending_ = true;
    pendingDestroy_.push_back(o->handle());
}

void Engine::DestroyNow(const Ref<Object>& ref) {
    Object* o = ref.Get();
    if (!o)
        return;
    BusyScope busy(*this);
    if (auto* so = dynamic_cast<SceneObject*>(o)) {
        if (so->isTemplate()) {
            log_.Write(LogType::Error, "A template cannot be destroyed", o);
            return;
        }
        DestroyObjectNow(*so);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(*c);
    } else if (auto* asset = dynamic_cast<DataAsset*>(o)) {
        Guard(asset, [&] { assets_->DestroyDataAsset(*asset); });
    }
}

void Engine::RunDestructionPhase() {
    BusyScope busy(*this);
    int rounds = 0;
    while (!pendingDestroy_.empty()) {
        if (++rounds > 1000) {
            log_.Write(LogType::Error, "Destruction did not settle: objects keep destroying others");
            pendingDestroy_.clear();
            break;
        }
        destroyBatch_.swap(pendingDestroy_);
        for (const ObjectHandle& h : destroyBatch_) {
            Object* o = ObjectTable::Resolve(h);
            if (!o)
                continue;
            if (auto* so = dynamic_cast<SceneObject*>(o)) {
                DestroyObjectNow(*so);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            } else if (auto* asset = dynamic_cast<DataAsset*>(o)) {
                Guard(asset, [&] { assets_->DestroyDataAsset(*asset); });
            }
        }
        destroyBatch_.clear();
    }
}

namespace {
void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        CollectSubtree(o.GetChild(i), out);
}
}  // namespace

// The first half of a destruction: OnDisable, parent first (routines end with the components,
// after OnDestroy). Every step checks that the object is still inside a destruction: one moved
// out by a callback was settled by that move.
void Engine::DisableForDestruction(SceneObject& o) {
    if (!o.IsAlive() || !InDestruction(o))
        return;
    o.walkedActive_ = false;
    TreeSnapshotLease snapshot(*this);
    std::vector<Component*>& components = snapshot->components;
    for (auto& c : o.components_)
        components.push_back(c.get());
    for (Component* c : components) {
        if (!o.IsAlive() || !InDestruction(o))
            return;
        if (c->IsAlive())
            DeliverDisable(*c);
    }
    std::vector<SceneObject*>& children = snapshot->children;
    for (auto& child : o.children_)
        children.push_back(child.get());
    for (SceneObject* child : children) {
        if (child->parent_ == &o)
            DisableForDestruction(*child);
    }
}

// The second half: OnDestroy, parent first. The sweep takes each object for this destruction
// as it reaches it (from then on it is destroyed wherever it moves) and passes over children
// that left before their turn: they survive. Each component gets OnDestroy once, so sweeping
// an object again (a nested destruction over the same objects) sends only what is missing.
void Engine::SweepForDestruction(SceneObject& o, std::uint32_t destruction,
                                 std::vector<SceneObject*>& taken) {
    if (!o.IsAlive())
        return;
    if (o.destruction_ != destruction) {
        o.destruction_ = destruction;
        taken.push_back(&o);
    }
    TreeSnapshotLease snapshot(*this);
    std::vector<Component*>& components = snapshot->components;
    for (auto& c : o.components_)
        components.push_back(c.get());
    for (Component* c : components) {
        if (!c->IsAlive() || !c->woke_ || c->destroyDelivered_ || c == &o.transform_)
            continue;
        // Enabled again after the disable half (or moved in since): disabled first.
        if (c->enableDelivered_)
            DeliverDisable(*c);
        if (!c->IsAlive() || c->destroyDelivered_)
            continue;
        c->destroyDelivered_ = true;
        Guard(c, [c] { c->OnDestroy(); });
    }
    std::vector<SceneObject*>& children = snapshot->children;
    for (auto& child : o.children_)
        children.push_back(child.get());
    for (SceneObject* child : children) {
        if (child->parent_ == &o)
            SweepForDestruction(*child, destruction, taken);
    }
}

// Objects below the taken ones that this destruction has not taken: moved or created there
// after the sweep passed.
void Engine::CollectJoined(SceneObject& o, std::uint32_t destruction, std::vector<SceneObject*>& joined) {
    for (auto& child : o.children_) {
        if (!child->IsAlive())
            continue;
        if (child->destruction_ == destruction) {
            CollectJoined(*child, destruction, joined);
        } else {
            joined.push_back(child.get());
        }
    }
}

void Engine::KillTree(SceneObject& top) {
    if (!top.IsAlive())
        return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(top, subtree);
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
            if (!c->IsAlive())
                continue;
            // A component that never woke has no routines or calls, but may be the body of others'.
            if (c->woke_ || c->routineBodyCount_ > 0)
                StopComponent(*c, true);
            c->MarkDead();
        }
    }
    for (SceneObject* o : subtree)
        o->MarkDead();
    passListDirty_ = true;
    if (top.parent_ || top.scene_) {
        std::unique_ptr<SceneObject> owned = DetachFromOwner(top);
        if (owned)
            Bury(std::move(owned));
    }
}

void Engine::DestroyObjectNow(SceneObject& root) {
    // A second destroy of an object whose destruction is under way is ignored.
    if (!root.IsAlive() || root.destruction_ != 0)
        return;
    BusyScope busy(*this);
    DestructionScope counted(destructionDepth_);
    const std::uint32_t destruction = nextDestruction_++;
    root.destruction_ = destruction;
    std::vector<SceneObject*> taken{&root};

    DisableForDestruction(root);
    SweepForDestruction(root, destruction, taken);

    // Whatever landed below a taken object meanwhile gets the same two halves, until nothing
    // new arrives.
    std::vector<SceneObject*> joined;
    for (int round = 0;; ++round) {
        joined.clear();
        for (SceneObject* o : taken) {
            const bool top = !o->parent_ || o->parent_->destruction_ != destruction;
            if (o->IsAlive() && o->destruction_ == destruction && top)
                CollectJoined(*o, destruction, joined);
        }
        if (joined.empty())
            break;
        if (round == kMaxTeardownRounds) {
            log_.Write(LogType::Error, "Destruction did not settle: objects keep moving into it", &root);
            break;
        }
        for (SceneObject* o : joined) {
            if (!o->IsAlive() || o->destruction_ == destruction || !InDestruction(*o))
                continue;
            DisableForDestruction(*o);
            if (o->IsAlive() && InDestruction(*o))
                SweepForDestruction(*o, destruction, taken);
        }
    }

    for (std::size_t i = 0; i < taken.size(); ++i) {
        SceneObject* o = taken[i];
        if (!o->IsAlive() || o->destruction_ != destruction)
            continue;
        if (!o->parent_ || o->parent_->destruction_ != destruction)
            KillTree(*o);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (!c.IsAlive() || !c.owner_ || c.destroying_ || c.destroyDelivered_)
        return;
    SceneObject& o = *c.owner_;
    if (&o.transform_ == &c || o.isTemplate())
        return;
    BusyScope busy(*this);
    DestructionScope counted(destructionDepth_);
    c.destroying_ = true;
    DeliverDisable(c);
    if (c.IsAlive() && c.woke_ && !c.destroyDelivered_) {
        c.destroyDelivered_ = true;
        Guard(&c, [&c] { c.OnDestroy(); });
    }
    if (!c.IsAlive())
        return;
    if (c.woke_ || c.routineBodyCount_ > 0)
        StopComponent(c, true);
    c.MarkDead();
    passListDirty_ = true;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        std::unique_ptr<Object> owned(it->release());
        o.components_.erase(it);
        Bury(std::move(owned));
    }
}

void Engine::Bury(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

void Engine::CollectGarbage() {
    ++busy_;
    while (passListDirty_ || !graveyard_.empty()) {
        if (passListDirty_) {
            passListDirty_ = false;
            auto dead = [](const Component* c) { return !c->IsAlive(); };
            std::erase_if(woken_, dead);
            for (auto& list : passLists_)
                std::erase_if(list, [](const PassEntry& e) { return !e.component->IsAlive(); });
            std::erase_if(startQueue_, dead);
        }
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
    --busy_;
}

}  // namespace platform
