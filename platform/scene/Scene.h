#pragma once
// Scene: a loaded set of root objects. The engine keeps the loaded scenes in load order,
// plus the surviving scene (always loaded, walked last by queries) that holds the roots
// marked to survive scene loads. A scene stays readable for the rest of the run once it has
// been unloaded (`isLoaded()` false, no roots), so a `Scene&` held across its unload never
// dangles.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/LoadOperation.h"
#include "platform/scene/SceneObject.h"

namespace platform {

/// Single: the new scene replaces every loaded scene (survivors stay); Additive: it joins them.
enum class SceneLoadMode { Single, Additive };

class Scene {
public:
    Scene(std::string name, int buildIndex, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Index in the build's scene list, -1 for scenes made in code.
    int buildIndex() const { return buildIndex_; }
    /// Unique per scene for the process.
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }

    std::size_t rootCount() const { return roots_.size() - holes_; }
    SceneObject& GetRoot(std::size_t index) const {
        Compact();
        return *roots_.at(index);
    }
    std::vector<Ref<SceneObject>> GetRootObjects() const;

private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;

    void AddRoot(std::unique_ptr<SceneObject> object);
    /// Constant time: the root's slot is emptied and the list closed up later, in one go.
    std::unique_ptr<SceneObject> RemoveRoot(SceneObject* object);
    /// The roots in order without empty slots (callers that use positions, or reorder).
    std::vector<std::unique_ptr<SceneObject>>& DenseRoots() {
        Compact();
        return roots_;
    }
    /// Renumbers the roots after a caller reordered `DenseRoots()`.
    void ReindexRoots();
    void Compact() const;

    std::string name_;
    int buildIndex_;
    int handle_;
    bool loaded_ = true;
    bool unloading_ = false;
    // In hierarchy order; a removed root leaves an empty slot until the next compaction.
    mutable std::vector<std::unique_ptr<SceneObject>> roots_;
    mutable std::size_t holes_ = 0;
};

/// Static access to the current engine's scenes and scene queries.
class Scenes {
public:
    /// Creates an empty loaded scene (it does not become active).
    static Scene& CreateScene(std::string name);
    static Scene& activeScene();
    static void SetActiveScene(Scene& scene);
    /// Loaded scenes in load order, without the surviving scene.
    static std::size_t sceneCount();
    static Scene& GetSceneAt(std::size_t index);
    static Scene& survivorScene();

    // Loading (see SceneLoadQueue.h for the rules).
    /// Loads a scene of the build's list or an opened bundle at the end of this frame.
    static void LoadScene(const std::string& name, SceneLoadMode mode = SceneLoadMode::Single);
    static void LoadScene(int buildIndex, SceneLoadMode mode = SceneLoadMode::Single);
    /// Loads in the frame after this one; the operation reports progress and completion.
    static LoadOperationPtr LoadSceneAsync(const std::string& name,
                                           SceneLoadMode mode = SceneLoadMode::Single);
    static LoadOperationPtr LoadSceneAsync(int buildIndex, SceneLoadMode mode = SceneLoadMode::Single);
    /// Destroys the scene's objects and removes it, in the frame after this one.
    static LoadOperationPtr UnloadSceneAsync(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCountInBuildSettings();
    /// The path of the build list's scene at `buildIndex` within the content ("scenes/NAME.json"),
    /// empty outside the list.
    static std::string GetScenePathByBuildIndex(int buildIndex);
    /// Raised with the new active scene.
    static Event<Scene&>& activeSceneChanged();
    static Event<Scene&, SceneLoadMode>& sceneLoaded();

    /// Moves the root of `object`'s hierarchy into the surviving scene; the hierarchy is kept.
    static void MarkSurvivor(const Ref<Object>& object);

    /// Visits the loaded scenes in load order (survivor last), each root depth-first
    /// pre-order; objects inactive in the hierarchy and their subtrees only when
    /// `includeInactive`. Stops when `visit` returns false.
    static void VisitObjects(bool includeInactive, const std::function<bool(const SceneObject&)>& visit);

    /// The first enabled component of type T on an object active in the hierarchy, in the
    /// loaded scenes' order.
    template <class T>
    static Ref<T> FindFirstActive() {
        Ref<T> found;
        VisitObjects(false, [&](const SceneObject& o) {
            for (std::size_t i = 0; i < o.componentCount(); ++i) {
                Component& c = o.GetComponentAt(i);
                if (!c.IsAlive() || !c.enabled())
                    continue;
                if (auto* t = dynamic_cast<T*>(&c)) {
                    found = Ref<T>(t);
                    return false;
                }
            }
            return true;
        });
        return found;
    }

    /// Every component of type T in the loaded scenes, on objects active in the hierarchy, or
    /// on any object with `includeInactive`.
    template <class T>
    static std::vector<Ref<T>> FindAll(bool includeInactive = false) {
        std::vector<Ref<T>> out;
        VisitObjects(includeInactive, [&](const SceneObject& o) {
            for (std::size_t i = 0; i < o.componentCount(); ++i) {
                Component& c = o.GetComponentAt(i);
                if (!c.IsAlive())
                    continue;
                if (auto* t = dynamic_cast<T*>(&c))
                    out.emplace_back(t);
            }
            return true;
        });
        return out;
    }
};

}  // namespace platform
