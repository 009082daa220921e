#pragma once
// Engine: owns the scenes, the lifecycle bookkeeping and the engine services (log, time,
// random, device clock), and runs the frames. One engine per process; the static facades
// (Log, Time, Random, Clock, Scenes, Prefs) forward to the current one.
//
// One frame: input sampled → start pass → physics steps (0..n of `fixedStep`), each:
// OnPhysicsStep, physics, trigger callbacks → OnFrame → delayed calls → routines resumed →
// tweens → animators and navigation → OnLateFrame → camera rig → sound playback → UI events,
// network poll, asynchronous loads → GUI passes (OnGui per event) → end-of-frame waits → deferred destruction
// (repeated until nothing is pending) → scene loads that complete this frame.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DeviceClock.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneHost.h"

namespace platform {

class Component;
class AssetDatabase;
class DataFolderLock;
class DelayedCallScheduler;
class GuiSystem;
struct DeviceState;
class HttpClient;
class InputDriver;
class InputState;
struct GraphicsState;
class AnimationSystem;
class CameraRig;
class NavigationSystem;
class PhysicsWorld;
class IPrefsStore;
class RoutineScheduler;
class SceneLoadQueue;
class Scene;
class SceneObject;
class SoundSystem;
class TweenSystem;
struct UiState;

struct EngineConfig {
    /// Seconds per frame of the fixed-step clock.
    double frameStep = 1.0 / 60.0;
    double fixedStep = 0.02;
    std::uint32_t randomSeed = 0x4B656C6Du;
    /// The headless clock is settable and advances with the frames; otherwise the host's clock.
    bool settableClock = true;
    /// The settable clock starts at the system's UTC time and time-zone offset (the program's
    /// own runs, so that stored dates are real) instead of the fixed start that tests and
    /// replays use: 2026-01-01 00:00:00 UTC, offset zero, tick count zero.
    bool clockStartsAtWallTime = false;
    bool logToStderr = true;
    /// The persistent data folder; the preferences store lives there. Empty: preferences are
    /// kept in memory only for this run. The engine claims the folder for its lifetime
    /// (DataFolderLock); construction throws DataFolderLockError when another run holds it and
    /// PrefsStoreError when the store there cannot be opened for writing.
    std::string dataDir;
    /// The read-only app package (the assets folder).
    std::string appPackageDir;
    /// A store to use instead of the engine's own (tests count flushes through one); not owned.
    class IPrefsStore* prefsStore = nullptr;
};

class Engine final : public SceneHost {
public:
    /// Throws (leaving no engine current) when the data folder or its store cannot be used.
    explicit Engine(EngineConfig config = {});
    /// Frees every object without callbacks (use Quit first for the full path).
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    LogService& log() override { return log_; }
    TimeState& time() { return time_; }
    RandomGenerator& random() { return random_; }
    IPrefsStore& prefs() { return *prefs_; }
    /// The settable device clock (headless runs); null when the host's clock is used.
    SettableDeviceClock* settableClock() { return settableClock_.get(); }
    AssetDatabase& assets() { return *assets_; }
    /// The HTTP client, polled in every frame's network phase.
    HttpClient& http() { return *http_; }
    /// This frame's recorded draws (`Graphics`).
    GraphicsState& graphics() { return *graphics_; }
    /// The device input (`DeviceInput`), sampled in every frame's input phase.
    InputState& input() { return *input_; }
    /// The scriptable input: what it posts is seen from the next frame.
    InputDriver& inputDriver() { return *inputDriver_; }
    /// The sound sources and listeners; playback advances in every frame's audio phase.
    SoundSystem& sound() { return *sound_; }
    /// The headless device: opened addresses, its description, vibrations, the native bridge.
    DeviceState& device() { return *device_; }
    /// Advances animators and clip players in the animation phase.
    AnimationSystem& animation() { return *animation_; }
    /// Steps the tweens in the tween phase.
    TweenSystem& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    /// Surfaces, links and agents; agents move in the animation phase, after the animators.
    NavigationSystem& navigation() { return *navigation_; }
    GuiSystem& gui() override { return *gui_; }

    /// Static load hooks run before the first scene, in registration order. Objects they
    /// create live in the start-up scene.
    void AddLoadHook(std::function<void()> hook);
    /// Runs the load hooks (once). Frames call this themselves if it has not run.
    void Boot();

    void RunFrame();
    void RunFrames(int count);

    /// OnAppQuit to every woken component, the quit handlers, the preferences flush, then every
    /// object is destroyed through the normal destruction path (also those that callbacks create
    /// or move meanwhile), the data assets' destroy hooks run, and the preferences are flushed
    /// again, so that what OnDestroy writes at quit is kept.
    void Quit();
    bool hasQuit() const { return quit_; }
    /// Runs after OnAppQuit and before the objects are destroyed (e.g. the preferences flush).
    void AddQuitHandler(std::function<void()> handler);

    void SendAppPause(bool paused);
    void SendAppFocus(bool focused);
    /// Focus lost, then pause.
    void GoToBackground();
    /// Pause ended, then focus.
    void ComeToForeground();

    /// Adds work at a point of the frame; hooks of one phase run in the order added.
    void AddPhaseHook(FramePhase phase, std::function<void()> hook) override;

    // Destruction. Over a destroyed subtree: OnDisable for every component that was enabled and
    // active, parent first, then OnDestroy for every woken component, parent first; then their
    // routines and delayed calls end. Every callback may call back into the engine:
    // - A destroy of an object or component whose destruction is under way is ignored; a
    //   destroy of an object or component inside a destroyed subtree that has not had its
    //   OnDestroy yet destroys it now (DestroyNow) or in the destruction phase (Destroy).
    // - An object moved out of the subtree before its own OnDestroy survives; its components
    //   that got OnDisable get OnEnable again when it is active where it lands. An object whose
    //   OnDestroy sweep has begun is destroyed wherever it moves. An object moved or created
    //   into the subtree during the destruction gets the same callbacks and is destroyed too.
    // - Components added to an object inside a destroyed subtree do not wake.
    void Destroy(const Ref<Object>& object);
    void DestroyNow(const Ref<Object>& object);
    void RunDestructionPhase();

    // Scenes.
    Scene& startupScene() { return *scenes_.front(); }
    Scene& activeScene() override { return *activeScene_; }
    void SetActiveScene(Scene& scene) override;
    Scene& survivorScene() override { return *survivor_; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const override { return scenes_; }

    /// Live components that have woken, in pass order.
    std::size_t wokenComponentCount() const { return woken_.size(); }
    std::size_t liveObjectCount() const;

private:
    // The scene host's entry points, for the engine layer's own pieces (SceneHost.h).
    void OnComponentAttached(Component& component) override;
    void OnActiveChanged(SceneObject& object, bool wasActiveInHierarchy) override;
    void OnEnabledChanged(Component& component) override;
    void OnExecutionOrderChanged(Component& component) override;
    void Reparent(SceneObject& object, SceneObject* parent) override;
    void MoveToScene(SceneObject& root, Scene& target) override;
    void InsertTree(std::unique_ptr<SceneObject> root, Scene& scene, SceneObject* parent, bool wake) override;
    void WakeTree(SceneObject& root) override;
    Scene& CreateScene(std::string name, int buildIndex) override;
    /// Destroys every object of the scene now (also those that callbacks create in it or move
    /// into it meanwhile) and removes it from the loaded scenes; the scene object itself stays
    /// readable, not loaded, for the rest of the run. When it was the active scene, `successor`
    /// (when given and loaded) becomes the active one without the active-scene event, which the
    /// caller raises once it is ready; otherwise the first loaded scene does, with the event.
    /// Nothing for a scene that is unloaded or being unloaded.
    void UnloadSceneNow(Scene& scene, Scene* successor) override;
    RoutineScheduler& routines() override { return *routines_; }
    DelayedCallScheduler& delayedCalls() override { return *delayedCalls_; }
    SceneLoadQueue& sceneLoads() override { return *sceneLoads_; }
    void AddComponentStopHandler(std::function<void(Component&, bool destroyed)> handler) override;
    void ReportException(const std::exception& e, const Object* context) override {
        LogException(e, context);
    }
    void ReportUnknownException(const Object* context) override { LogUnknownException(context); }
    void EnterCallbacks() override { ++busy_; }
    void LeaveCallbacks() override;

    // Held by every entry point that runs callbacks: memory of objects destroyed meanwhile is
    // kept until the outermost scope ends, so nothing in flight ever touches freed memory.
    struct BusyScope {
        explicit BusyScope(Engine& e) : engine(e) { ++engine.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        Engine& engine;
    };

    /// The facades installed before anything can fail (clock, random, time, log, the host).
    void UninstallCoreServices();
    void LogException(const std::exception& e, const Object* context);
    void LogUnknownException(const Object* context);
    void SetSceneRecursive(SceneObject& object, Scene* scene);
    std::unique_ptr<SceneObject> DetachFromOwner(SceneObject& object);

    void ActivateTree(SceneObject& object);
    void DeactivateTree(SceneObject& object);
    /// Runs the activation or deactivation walk that brings `object`'s subtree in line with
    /// its active state (walks are idempotent).
    void Settle(SceneObject& object);
    /// True while `object` or one of its ancestors is being destroyed.
    bool InDestruction(const SceneObject& object) const;
    void DisableForDestruction(SceneObject& object);
    void SweepForDestruction(SceneObject& object, std::uint32_t destruction,
                             std::vector<SceneObject*>& taken);
    void CollectJoined(SceneObject& object, std::uint32_t destruction, std::vector<SceneObject*>& joined);
    /// Stops, marks dead and buries `top`'s subtree without callbacks.
    void KillTree(SceneObject& top);
    /// Destroys the roots `scene` holds now; false when there was none to destroy.
    bool DestroyRootsOf(Scene& scene);
    void Wake(Component& component);
    void DeliverEnable(Component& component);
    void DeliverDisable(Component& component);
    void StopComponent(Component& component, bool destroyed);
    // The per-frame passes, each with its own list of the components whose type defines its
    // callback.
    enum Pass { kPhysicsStepPass, kFramePass, kLateFramePass, kGuiPass, kPassCount };
    // A pass entry carries the component's object too (a component never changes object), so
    // the walk fetches both at once instead of one after the other.
    struct PassEntry {
        Component* component;
        SceneObject* owner;
    };
    static Component* EntryComponent(Component* c) { return c; }
    static Component* EntryComponent(const PassEntry& e) { return e.component; }
    static bool PassPrecedes(const Component* a, const Component* b);
    template <class Entry>
    static void InsertSorted(std::vector<Entry>& list, Entry entry);
    template <class Entry>
    static void EraseSorted(std::vector<Entry>& list, Component* component);
    void InsertInPassList(Component& component);
    void PlaceInPasses(Component& component);
    void MoveToExecutionOrder(Component& component);
    void ApplyDeferredPlacements();
    void StartPass();
    template <void (Component::*Callback)()>
    void RunPass(Pass pass);
    void RunPhase(FramePhase phase);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void Bury(std::unique_ptr<Object> object);
    void CollectGarbage();
    bool IsBeingDestroyed(const Component& component) const;
    void SendToAll(const std::function<void(Component&)>& callback);

    EngineConfig config_;
    LogService log_;
    TimeState time_;
    RandomGenerator random_;
    std::unique_ptr<SettableDeviceClock> settableClock_;
    std::unique_ptr<DataFolderLock> dataFolderLock_;
    std::unique_ptr<IPrefsStore> ownedPrefs_;
    IPrefsStore* prefs_ = nullptr;

    std::vector<std::unique_ptr<Scene>> scenes_;          // load order; the start-up scene first
    std::vector<std::unique_ptr<Scene>> unloadedScenes_;  // kept, so that held references stay valid
    std::unique_ptr<Scene> survivor_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;

    // Every woken component (application events go to all), and per pass the components that
    // take part in it; each sorted by (pass order, wake order). A pass walks its list by index:
    // nothing is inserted or moved while it runs (those wait in the deferred lists until it
    // ends) and dead entries are compacted by CollectGarbage, outside every pass.
    std::vector<Component*> woken_;
    std::vector<PassEntry> passLists_[kPassCount];
    std::vector<Component*> deferredPlacements_;  // woken during a pass
    std::vector<Component*> deferredMoves_;       // execution order changed during a pass
    bool walkingPass_ = false;
    std::vector<Component*> startQueue_;  // woken, not yet started, in wake order
    std::vector<Component*> startScratch_;
    std::vector<Component*> startKept_;
    std::vector<ObjectHandle> pendingDestroy_;
    std::vector<ObjectHandle> destroyBatch_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    // Snapshots of the activation and deactivation walks, one per nesting depth (callbacks may
    // activate other objects), kept so that a warm walk allocates nothing. A deque, so that a
    // deeper walk adding a level leaves the shallower ones in place.
    struct TreeSnapshot {
        std::vector<Component*> components;
        std::vector<SceneObject*> children;
    };
    class TreeSnapshotLease;
    std::deque<TreeSnapshot> treeSnapshots_;
    std::size_t treeSnapshotDepth_ = 0;
    std::uint64_t nextWakeSeq_ = 1;
    std::uint32_t nextDestruction_ = 1;
    int destructionDepth_ = 0;  // destructions under way
    int busy_ = 0;
    bool passListDirty_ = false;

    std::vector<std::function<void()>> loadHooks_;
    std::vector<std::function<void()>> quitHandlers_;
    std::deque<std::function<void()>> phaseHooks_[static_cast<int>(FramePhase::Count)];
    std::vector<std::function<void(Component&, bool)>> stopHandlers_;
    bool booted_ = false;
    bool focusSent_ = false;
    bool quit_ = false;
    bool inFrame_ = false;
    Ticks clockTicksApplied_ = 0;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<AssetDatabase> assets_;
    std::unique_ptr<SceneLoadQueue> sceneLoads_;
    std::unique_ptr<DelayedCallScheduler> delayedCalls_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<GraphicsState> graphics_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<InputDriver> inputDriver_;
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<DeviceState> device_;
    std::unique_ptr<UiState> ui_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<CameraRig> cameraRig_;
    std::unique_ptr<GuiSystem> gui_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavigationSystem> navigation_;
};

/// Destroys an object or component in this frame's destruction phase (or the next one when
/// called outside a frame). Until then it stays live and gets its callbacks except OnStart.
void Destroy(const Ref<Object>& object);
/// Destroys now, running the same callbacks; for teardown and tests.
void DestroyNow(const Ref<Object>& object);

}  // namespace platform
