#pragma once
// SceneHost: what scene objects, their components and the engine pieces above them (content,
// network, rendering) need of the engine that runs them. The engine implements it and installs
// itself as the current host for its lifetime.
//
// Internal to the engine layer: framework and game code never include this header; they use
// the facades (`Scenes`, `Time`, `Log`, …) and, in a host, `platform/engine/Engine.h`.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/detail/CallbackScope.h"

namespace platform {

class Component;
class DelayedCallScheduler;
class GuiSystem;
class LogService;
class Object;
class RoutineScheduler;
class Scene;
class SceneLoadQueue;
class SceneObject;

/// Points of the frame where subsystems of the engine layer hook their work.
enum class FramePhase {
    Input,
    Physics,  // after OnPhysicsStep, inside every physics step
    DelayedCalls,
    Routines,
    Tweens,
    Animation,
    CameraRig,  // after OnLateFrame, on the unscaled clock: virtual cameras and their directors
    Audio,      // after OnLateFrame and the camera rig: sound playback advanced
    UIEvents,
    Network,
    AsyncLoads,
    Gui,       // the immediate-mode GUI passes, just before the end-of-frame waits
    FrameEnd,  // end-of-frame waits
    SceneLoads,
    Count
};

class SceneHost : public detail::CallbackKeeper {
public:
    /// The running engine; throws InvalidOperationError when none runs.
    static SceneHost& Current();
    /// The running engine, or null.
    static SceneHost* TryCurrent() noexcept;

    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

    /// Calls `fn`, catching and logging (type Exception, with the context object) anything it
    /// throws: the callback boundary.
    template <class F>
    void Guard(const Object* context, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportException(e, context);
        } catch (...) {
            ReportUnknownException(context);
        }
    }

    // Lifecycle entry points of scene objects and components.
    virtual void OnComponentAttached(Component& component) = 0;
    virtual void OnActiveChanged(SceneObject& object, bool wasActiveInHierarchy) = 0;
    virtual void OnEnabledChanged(Component& component) = 0;
    /// A woken component's execution order changed: it moves to its new place in the passes,
    /// at once between passes, or once the pass in progress ends.
    virtual void OnExecutionOrderChanged(Component& component) = 0;
    /// Moves `object` under `parent` (a root of its scene when null), running the activation
    /// callbacks when its active-in-hierarchy state changes.
    virtual void Reparent(SceneObject& object, SceneObject* parent) = 0;
    virtual void MoveToScene(SceneObject& root, Scene& target) = 0;
    /// Inserts a fully built detached tree into `scene` (or under `parent`, in its scene), then
    /// wakes what is active in the hierarchy unless `wake` is false.
    virtual void InsertTree(std::unique_ptr<SceneObject> root, Scene& scene, SceneObject* parent,
                            bool wake) = 0;
    /// Wakes and enables an inserted tree (what is active in the hierarchy).
    virtual void WakeTree(SceneObject& root) = 0;

    // Scenes.
    virtual Scene& CreateScene(std::string name, int buildIndex) = 0;
    /// Destroys every object of the scene now and removes it from the loaded scenes; when it
    /// was the active scene, `successor` (when given) becomes the active one (Engine.cpp).
    virtual void UnloadSceneNow(Scene& scene, Scene* successor = nullptr) = 0;
    virtual Scene& activeScene() = 0;
    virtual void SetActiveScene(Scene& scene) = 0;
    virtual Scene& survivorScene() = 0;
    virtual const std::vector<std::unique_ptr<Scene>>& loadedScenes() const = 0;

    // Services and hooks.
    virtual LogService& log() = 0;
    virtual RoutineScheduler& routines() = 0;
    virtual DelayedCallScheduler& delayedCalls() = 0;
    virtual SceneLoadQueue& sceneLoads() = 0;
    /// The immediate-mode GUI (platform/gui), reached by the `Gui` calls.
    virtual GuiSystem& gui() = 0;
    /// Adds work at a point of the frame; hooks of one phase run in the order added.
    virtual void AddPhaseHook(FramePhase phase, std::function<void()> hook) = 0;
    /// Called when a component stops: destroyed, or its object leaves the hierarchy's active
    /// state. Routines and other per-component work hook here.
    virtual void AddComponentStopHandler(std::function<void(Component&, bool destroyed)> handler) = 0;

protected:
    SceneHost() = default;
    ~SceneHost() override = default;
    /// Makes `host` the current one (null: none).
    static void Install(SceneHost* host) noexcept;

    virtual void ReportException(const std::exception& e, const Object* context) = 0;
    virtual void ReportUnknownException(const Object* context) = 0;
};

}  // namespace platform
