/*
 * Clones object trees and data assets while the program runs. Copy first builds the whole
 * structure with CopyInto, which records each source and its copy in a CopyMap; CopyFields then
 * copies field values, turning references inside the tree towards the copies. After that the tree
 * is placed and handed to the scene host. The component functions clone the owner's tree and use
 * the same map to find the matching component. Data assets have no tree and take a shorter path of
 * their own.
 */
#include "platform/content/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "platform/content/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/reflect/Reflection.h"
#include "platform/reflect/SerializationHooks.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"

namespace platform {

namespace {

class CopyMap final : public RefRemapper {
public:
    void Add(const Object& source, const Object& copy) { map_[Key(source.handle())] = copy.handle(); }
    // A handle that was not recorded comes back unchanged, so a reference to something outside the
    // copied tree keeps pointing at the same object.
    ObjectHandle Map(const ObjectHandle& source) const override {
        auto it = map_.find(Key(source));
        return it == map_.end() ? source : it->second;
    }

private:
    // The slot goes in the upper 32 bits and the generation in the lower: slot 5, generation 2
    // gives 5 * 4294967296 + 2 = 21474836482. A slot used again with a new generation therefore
    // has a different key.
    static std::uint64_t Key(const ObjectHandle& h) { return (std::uint64_t(h.slot) << 32) | h.generation; }
    std::unordered_map<std::uint64_t, ObjectHandle> map_;
};

// Plain pointers, used only until CopyFields returns, which is before the tree is inserted and
// callbacks can destroy anything.
struct ComponentPair {
    const Component* source;
    Component* copy;
};

// Copies structure and settings but no component fields, since the map is complete only when the
// outermost call returns. The name is left to whoever creates `copy`: the root gets the "(Clone)"
// suffix, children keep theirs.
void CopyInto(SceneObject& copy, const SceneObject& source, CopyMap& map, std::vector<ComponentPair>& pairs) {
    copy.SetTag(source.tag());
    copy.SetLayer(source.layer());
    copy.SetHideFlags(source.hideFlags());
    Transform& t = copy.transform();
    t.SetLocalPosition(source.transform().localPosition());
    t.SetLocalRotation(source.transform().localRotation());
    t.SetLocalScale(source.transform().localScale());
    map.Add(source, copy);
    map.Add(source.transform(), t);
    // Starts at 1 to pass over the transform, which the copy already has and which was copied and
    // mapped above.
    for (std::size_t i = 1; i < source.componentCount(); ++i) {
        const Component& c = source.GetComponentAt(i);
        if (!c.IsAlive())
            continue;
        Ref<Component> added = copy.AddComponent(c.GetType());
        Component* made = added.Get();
        if (!made)
            continue;  // logged by AddComponent
        made->SetEnabled(c.enabled());
        // Carried over only when set on the source itself, so a copy without an override stays
        // without one.
        if (c.executionOrderOverridden())
            made->SetExecutionOrder(c.executionOrder());
        map.Add(c, *made);
        pairs.push_back({&c, made});
    }
    for (std::size_t i = 0; i < source.childCount(); ++i) {
        const SceneObject& child = source.GetChild(i);
        if (!child.IsAlive())
            continue;
        Ref<SceneObject> childCopy = SceneObject::Create(child.name(), Ref<Transform>(t));
        CopyInto(*childCopy, child, map, pairs);
    }
    // Set after the children exist, and from the object's own flag: one that is inactive merely
    // because of its parent is copied as active itself.
    copy.SetActive(source.activeSelf());
}

// Three separate passes: all sources prepare their fields, then all values are copied, then all
// copies are told. A hook on a copy can thus rely on the other copies having their fields. The
// const_casts are there because the hooks and address functions take non-const objects.
void CopyFields(const std::vector<ComponentPair>& pairs, const CopyMap& map) {
    for (const ComponentPair& p : pairs)
        NotifyBeforeWrite(const_cast<Component&>(*p.source));
    for (const ComponentPair& p : pairs) {
        for (const FieldInfo* field : SerializedFields(p.source->GetType())) {
            if (!field->address)
                continue;
            void* from = InstanceAddress(*field->declaringType, const_cast<Component&>(*p.source));
            void* to = InstanceAddress(*field->declaringType, *p.copy);
            // Source and copy have the same type, so one field description serves both. The map
            // redirects object references on the way.
            field->type->Copy(field->address(to), field->address(from), &map);
        }
    }
    for (const ComponentPair& p : pairs)
        NotifyAfterRead(*p.copy);
}

// hasPose takes precedence over worldPositionStays. With neither, the copy keeps the source's
// local values under the new parent.
struct Placement {
    Transform* parent = nullptr;
    bool worldPositionStays = false;
    bool hasPose = false;
    Vector3 position;
    Quaternion rotation;
};

// Builds the copy detached, places it, inserts it and only then wakes it. By ref: a callback of
// the wake may destroy the copy.
Ref<SceneObject> Copy(const SceneObject& source, const Placement& placement, CopyMap& map) {
    std::vector<ComponentPair> pairs;
    std::unique_ptr<SceneObject> copy = SceneObject::CreateDetached(source.name() + "(Clone)");
    CopyInto(*copy, source, map, pairs);
    CopyFields(pairs, map);

    Transform& t = copy->transform();
    Transform* parent = placement.parent;
    if (placement.hasPose) {
        // The requested pose is in world space, so under a parent it is converted to local space.
        // With an unrotated, unscaled parent at (10, 0, 0), a position of (12, 0, 0) becomes (2,
        // 0, 0). The scale stays the source's local scale.
        const Matrix4 toParent = parent ? parent->fromWorldMatrix() : Matrix4::identity();
        t.SetLocalPosition(parent ? toParent.MultiplyPoint3x4(placement.position) : placement.position);
        t.SetLocalRotation(parent ? Quaternion::Inverse(parent->rotation()) * placement.rotation
                                  : placement.rotation);
    } else if (parent && placement.worldPositionStays) {
        // As re-parenting with the world placement kept: position and rotation exactly, the
        // world scale as far as a local scale can express it.
        const Transform& s = source.transform();
        t.SetLocalPosition(parent->fromWorldMatrix().MultiplyPoint3x4(s.position()));
        t.SetLocalRotation(Quaternion::Inverse(parent->rotation()) * s.rotation());
        const Vector3 worldScale = s.worldScale();
        const Vector3 parentScale = parent->worldScale();
        // A world scale of 6 under a parent scale of 3 gives 2. A parent scale of 0 gives 0, which
        // keeps infinity and NaN out of the transform.
        auto divide = [](float world, float by) { return by == 0.0f ? 0.0f : world / by; };
        t.SetLocalScale(Vector3(divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                divide(worldScale.z, parentScale.z)));
    }
    // Taken before the move below, which leaves `copy` empty.
    Ref<SceneObject> made(copy.get());
    SceneHost& engine = SceneHost::Current();
    SceneObject* parentObject = parent ? &parent->sceneObject() : nullptr;
    engine.InsertTree(std::move(copy), engine.activeScene(), parentObject, true);
    return made;
}

const SceneObject& RequireSource(const Ref<SceneObject>& source) {
    if (!source)
        throw ArgumentNullError("original", "There is nothing to copy: the source is empty.");
    return *source;
}

}  // namespace

Ref<SceneObject> Instantiate(const Ref<SceneObject>& source, Transform* parent, bool worldPositionStays) {
    CopyMap map;
    return Copy(RequireSource(source), {parent, worldPositionStays, false, {}, {}}, map);
}

// Position and rotation are in world space even when a parent is given.
Ref<SceneObject> Instantiate(const Ref<SceneObject>& source, Vector3 position, Quaternion rotation,
                             Transform* parent) {
    CopyMap map;
    return Copy(RequireSource(source), {parent, false, true, position, rotation}, map);
}

namespace {
// The component's whole object is cloned, children included, and the result is the counterpart of
// `source` in that clone.
Ref<Component> CopyComponentTree(const Ref<Component>& source, const Placement& placement) {
    if (!source)
        throw ArgumentNullError("original", "There is nothing to copy: the source is empty.");
    CopyMap map;
    Copy(source->sceneObject(), placement, map);
    // Through the map's handles only: the wake may have destroyed the source or the copy.
    return Ref<Component>::FromHandle(map.Map(source.handle()));
}
}  // namespace

Ref<Component> InstantiateComponent(const Ref<Component>& source, Transform* parent,
                                    bool worldPositionStays) {
    return CopyComponentTree(source, {parent, worldPositionStays, false, {}, {}});
}

Ref<Component> InstantiateComponent(const Ref<Component>& source, Vector3 position, Quaternion rotation,
                                    Transform* parent) {
    return CopyComponentTree(source, {parent, false, true, position, rotation});
}

Ref<DataAsset> InstantiateDataAsset(const Ref<DataAsset>& source) {
    if (!source)
        throw ArgumentNullError("original", "There is nothing to copy: the source is empty.");
    const TypeInfo& type = source->GetType();
    // A type that cannot be created is logged and gives an empty reference, while an empty source
    // throws.
    if (!type.factory) {
        Log::Error("Cannot copy a data asset of type " + type.qualifiedName);
        return {};
    }
    std::unique_ptr<Object> made = type.factory();
    // The cast holds because the factory belongs to the source's own type, which is a DataAsset.
    std::unique_ptr<DataAsset> copy(static_cast<DataAsset*>(made.release()));
    source->BeforeSerialize();
    for (const FieldInfo* field : SerializedFields(type)) {
        if (!field->address)
            continue;
        void* from = InstanceAddress(*field->declaringType, *source);
        void* to = InstanceAddress(*field->declaringType, *copy);
        // No map is passed: the copy refers to the same objects as the source does.
        field->type->Copy(field->address(to), field->address(from), nullptr);
    }
    copy->SetName(source->name() + "(Clone)");
    copy->AfterDeserialize();
    // Handed over last, when the name and fields are set and the hook has run; from here the
    // database owns the copy.
    return Ref<DataAsset>(&AssetDatabase::Current().Adopt(std::move(copy)));
}

}  // namespace platform
