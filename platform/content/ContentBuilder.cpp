/*
 * Builds scene objects from JSON in two passes. BuildObject creates the detached tree with its
 * transforms, children and components, enters each id in ids_, and queues the "fields" nodes in
 * pending_. ResolveFields then reads the queued fields, so a reference may name an id that comes
 * later in the tree or in another tree built before that call. ReadMembers finds each field
 * through reflection, and ReadValue stores by value kind, recursing for lists and records. Bad
 * input leaves through a ContentError whose place string grows with each level of nesting.
 */
#include "platform/content/ContentBuilder.h"

#include <cmath>
#include <limits>

#include "platform/content/AssetDatabase.h"
#include "platform/content/DataAsset.h"
#include "platform/json/JsonLimits.h"
#include "platform/reflect/SerializationHooks.h"
#include "platform/scene/Transform.h"

namespace platform {

// An empty pointer stands for JSON null here, which is why it is tested before the type is read.
// Int and Long share one name because IntegerOf accepts both, so the difference would tell a
// content author nothing.
const char* ContentKindName(const JsonNodePtr& node) {
    if (!node)
        return "null";
    switch (node->type()) {
        case JsonType::None:
            return "nothing";
        case JsonType::Object:
            return "an object";
        case JsonType::Array:
            return "an array";
        case JsonType::String:
            return "a string";
        case JsonType::Int:
        case JsonType::Long:
            return "an integer";
        case JsonType::Double:
            return "a number";
        case JsonType::Boolean:
            return "a boolean";
    }
    // Reached only when type() holds a value outside the listed enumerators.
    return "a value";
}

namespace {

// Being noreturn lets IntegerOf end with this call and callers use the node right after their
// check. A string where a number belongs reads "expected a number, found a string".
[[noreturn]] void Expected(const std::string& place, const char* what, const JsonNodePtr& node) {
    throw ContentError(place, std::string("expected ") + what + ", found " + ContentKindName(node));
}

bool IsNumber(const JsonNodePtr& node) {
    return node && (node->type() == JsonType::Int || node->type() == JsonType::Long ||
                    node->type() == JsonType::Double);
}

double NumberOf(const JsonNodePtr& node, const std::string& place) {
    if (!IsNumber(node))
        Expected(place, "a number", node);
    const double value = node->GetDouble();
    // Infinity and NaN must stop here: NaN compares false with everything, so it would pass the
    // magnitude test in FloatOf.
    if (!std::isfinite(value))
        throw ContentError(place, "number out of range");
    return value;
}

// A float field takes only numbers that stay finite as a float.
float FloatOf(const JsonNodePtr& node, const std::string& place) {
    const double value = NumberOf(node, place);
    // The test is made in double, before narrowing, because converting a double beyond the float
    // range is undefined. With a limit near 3.4028e38, 3e38 passes and 1e39 is refused.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw ContentError(place, "number out of range for a float");
    }
    return static_cast<float>(value);
}

// Content text quoted in a message, cut short when long.
std::string Quoted(const std::string& text) {
    return "'" + JsonExcerpt(text) + "'";
}

// Integers may be written as integral numbers ("3" or "3.0"); anything else is refused.
std::int64_t IntegerOf(const JsonNodePtr& node, const std::string& place, double min, double max) {
    // Both bounds are inclusive in this branch. For a maximum written as 9223372036854775807.0 the
    // bound rounds to 2^63, and so does the largest 64-bit integer when converted, so that integer
    // still passes.
    if (node && (node->type() == JsonType::Int || node->type() == JsonType::Long)) {
        const std::int64_t v = node->GetLong();
        if (static_cast<double>(v) < min || static_cast<double>(v) > max)
            throw ContentError(place, "integer out of range");
        return v;
    }
    if (node && node->type() == JsonType::Double) {
        const double d = node->GetDouble();
        // NaN fails the first test because it differs from itself, and the infinities fail the
        // range test. The upper bound is exclusive here: a bound of 2^63 does not fit
        // std::int64_t, so the cast below must not see it. 2.5 is refused, 3.0 becomes 3.
        if (std::trunc(d) != d || !(d >= min && d < max))
            throw ContentError(place, "expected an integer");
        return static_cast<std::int64_t>(d);
    }
    // Null, strings, booleans, arrays and objects end here; numbers have returned or thrown above.
    Expected(place, "an integer", node);
}

// The order of `names` is the order of the floats at `out`, which must have room for all of them.
// A component left out keeps the value it had, so the caller chooses the default: {"y": 2} with
// names x, y, z writes out[1] and nothing else. An empty object is valid and changes nothing.
void ReadFloats(const JsonNodePtr& node, float* out, std::initializer_list<const char*> names,
                const std::string& place) {
    if (!node || !node->IsObject())
        Expected(place, "an object of components", node);
    for (const auto& member : node->members()) {
        bool known = false;
        int i = 0;
        for (const char* n : names) {
            if (member.key == n) {
                out[i] = FloatOf(member.value, place + "." + member.key);
                known = true;
            }
            ++i;
        }
        // A misspelt component would otherwise look like one left out and silently keep its
        // default.
        if (!known)
            throw ContentError(place, "unknown component " + Quoted(member.key));
    }
}

// One key a content object may hold, with the kind of value it takes (for messages).
struct Key {
    const char* name;
    // Appears in the message after "expected"; it does not make RequireKnownKeys check the value's
    // type, which stays with the code that reads the key.
    const char* kind;
};

// Refuses keys that are not listed, and null for any listed key: no key of an object, a
// transform, a component or a reference takes null, so a null there is a mistake and is
// reported rather than read as an absent key.
void RequireKnownKeys(const JsonNode& node, std::initializer_list<Key> keys, const std::string& place) {
    for (const auto& member : node.members()) {
        const Key* known = nullptr;
        for (const Key& k : keys) {
            if (member.key == k.name)
                known = &k;
        }
        // Must come before the null test, which dereferences `known`.
        if (!known)
            throw ContentError(place, "unknown key " + Quoted(member.key));
        // Once this has passed, a listed key that is present has a value. Callers rely on it: an
        // empty result from Find means the key is absent, and ResolveReference uses "asset"
        // without a null test.
        if (!member.value)
            Expected(place + "." + member.key, known->kind, member.value);
    }
}

// Shared by the root and its children, so both take the same keys. A key added here is accepted
// but has no effect until BuildInto reads it. The list has static storage, so the array behind it
// lives as long as the program.
const std::initializer_list<Key> kObjectKeys = {
    {"id", "an integer"},       {"name", "a string"},        {"tag", "a string"},
    {"layer", "an integer"},    {"hideFlags", "an integer"}, {"active", "a boolean"},
    {"transform", "an object"}, {"components", "an array"},  {"children", "an array"},
};

}  // namespace

Object* AdaptReference(Object* object, const TypeInfo& target) {
    if (!object)
        return nullptr;
    // An exact fit goes first, so a reference to the second of two components of the same type
    // stays on that one instead of moving to the first.
    if (object->GetType().IsA(target))
        return object;
    SceneObject* owner = dynamic_cast<SceneObject*>(object);
    if (!owner) {
        if (auto* c = dynamic_cast<Component*>(object))
            owner = &c->sceneObject();
    }
    // Something that is neither a scene object nor a component, such as a data asset, has no
    // relatives to search.
    if (!owner)
        return nullptr;
    if (owner->GetType().IsA(target))
        return owner;
    // The lowest index wins, which for content is the order of the "components" array. Children
    // are not searched.
    for (std::size_t i = 0; i < owner->componentCount(); ++i) {
        Component& c = owner->GetComponentAt(i);
        if (c.GetType().IsA(target))
            return &c;
    }
    return nullptr;
}

// The caller owns the returned tree and must keep it alive until ResolveFields has run, since
// ids_, pending_ and built_ hold plain pointers into it. The name given at creation stays when the
// content has no "name".
std::unique_ptr<SceneObject> ContentBuilder::BuildObject(const JsonNode& node, const std::string& place) {
    if (!node.IsObject())
        throw ContentError(place, "expected an object");
    RequireKnownKeys(node, kObjectKeys, place);
    auto object = SceneObject::CreateDetached("New Object");
    BuildInto(*object, node, place);
    return object;
}

// The caller must have passed `node` through RequireKnownKeys. A key left out keeps what creation
// gave the object. Components are added before children, and each child goes through this same
// method, so ids and queued fields of the whole tree land in the same lists.
void ContentBuilder::BuildInto(SceneObject& object, const JsonNode& node, const std::string& place) {
    if (JsonNodePtr name = node.Find("name")) {
        if (name->type() != JsonType::String)
            Expected(place + ".name", "a string", name);
        object.SetName(name->GetString());
    }
    if (JsonNodePtr tag = node.Find("tag")) {
        if (tag->type() != JsonType::String)
            Expected(place + ".tag", "a string", tag);
        // Tags come from a closed list in the project settings, so a misspelt tag fails at load
        // time instead of quietly matching nothing later.
        if (!assets_.settings().IsTag(tag->GetString())) {
            throw ContentError(place + ".tag",
                               "tag " + Quoted(tag->GetString()) + " is not defined in project.json");
        }
        object.SetTag(tag->GetString());
    }
    if (JsonNodePtr layer = node.Find("layer")) {
        object.SetLayer(static_cast<int>(IntegerOf(layer, place + ".layer", 0, 31)));
    }
    if (JsonNodePtr hideFlags = node.Find("hideFlags")) {
        // The upper limit is the largest 32-bit signed integer, so the cast to int keeps the
        // value.
        object.SetHideFlags(static_cast<int>(IntegerOf(hideFlags, place + ".hideFlags", 0, 2147483647)));
    }
    if (JsonNodePtr id = node.Find("id")) {
        // The limits lie inside the range where a double holds each integer exactly (2^53, about
        // 9.007e15), so an id written as 5.0 and a reference written as 5 meet on the same key.
        // ResolveReference uses the same limits.
        const std::int64_t key = IntegerOf(id, place + ".id", -9e15, 9e15);
        // emplace keeps the earlier entry and reports false on a duplicate. Objects and components
        // share this one map, so an object and a component cannot both have id 1.
        if (!ids_.emplace(key, &object).second)
            throw ContentError(place + ".id", "id used twice");
    }
    if (JsonNodePtr transform = node.Find("transform")) {
        const std::string tp = place + ".transform";
        if (!transform->IsObject())
            Expected(tp, "an object", transform);
        RequireKnownKeys(*transform,
                         {{"position", "an object of components"},
                          {"rotation", "an object of components"},
                          {"euler", "an object of components"},
                          {"scale", "an object of components"}},
                         tp);
        Transform& t = object.transform();
        if (JsonNodePtr p = transform->Find("position")) {
            Vector3 v;
            ReadFloats(p, &v.x, {"x", "y", "z"}, tp + ".position");
            t.SetLocalPosition(v);
        }
        if (JsonNodePtr r = transform->Find("rotation")) {
            // Starts from identity, so components left out keep the values of no rotation; w stays
            // 1 unless given.
            Quaternion q = Quaternion::identity();
            ReadFloats(r, &q.x, {"x", "y", "z", "w"}, tp + ".rotation");
            t.SetLocalRotation(q);
        }
        // Read after "rotation", so when content gives both, the euler angles are the ones that
        // stay.
        if (JsonNodePtr e = transform->Find("euler")) {
            Vector3 v;
            ReadFloats(e, &v.x, {"x", "y", "z"}, tp + ".euler");
            t.SetLocalEulerAngles(v);
        }
        if (JsonNodePtr s = transform->Find("scale")) {
            // Starts from one, not zero, so {"x": 2} gives (2, 1, 1) and does not flatten the
            // object.
            Vector3 v = Vector3::one();
            ReadFloats(s, &v.x, {"x", "y", "z"}, tp + ".scale");
            t.SetLocalScale(v);
        }
    }
    if (JsonNodePtr components = node.Find("components")) {
        if (!components->IsArray())
            Expected(place + ".components", "an array", components);
        for (int i = 0; i < components->Count(); ++i) {
            const std::string cp = place + ".components[" + std::to_string(i) + "]";
            JsonNodePtr c = components->At(i);
            // Tested before RequireKnownKeys, which takes a reference and so cannot be given a
            // null element.
            if (!c || !c->IsObject())
                Expected(cp, "an object", c);
            RequireKnownKeys(*c,
                             {{"id", "an integer"},
                              {"type", "a type name"},
                              {"enabled", "a boolean"},
                              {"executionOrder", "an integer"},
                              {"fields", "an object"}},
                             cp);
            JsonNodePtr typeName = c->Find("type");
            // "type" is the one required key of a component. When it is missing, typeName is empty
            // and the message says "found null".
            if (!typeName || typeName->type() != JsonType::String)
                Expected(cp + ".type", "a type name", typeName);
            const TypeInfo* type = TypeRegistry::FindByName(typeName->GetString());
            if (!type)
                throw ContentError(cp + ".type", "unknown type " + Quoted(typeName->GetString()));
            // Three cases are refused: types that are not components, Transform and its subtypes
            // because the object already has its transform, and types with no factory, which
            // cannot be created by name.
            if (!type->IsA(Component::StaticType()) || type->IsA(Transform::StaticType()) || !type->factory) {
                throw ContentError(
                    cp + ".type", Quoted(typeName->GetString()) + " is not a component that content can add");
            }
            Ref<Component> added = object.AddComponent(*type);
            Component* component = added.Get();
            // An empty result is an error here, whereas CopyInto in Instantiate.cpp skips such a
            // component and goes on.
            if (!component)
                throw ContentError(cp + ".type", "cannot create " + Quoted(typeName->GetString()));
            // Each component is listed, with or without "fields", because the after-read hook is
            // due even when there is nothing to read. pending_ receives only those that have
            // fields.
            built_.push_back(component);
            if (JsonNodePtr enabled = c->Find("enabled")) {
                if (enabled->type() != JsonType::Boolean)
                    Expected(cp + ".enabled", "a boolean", enabled);
                component->SetEnabled(enabled->GetBoolean());
            }
            if (JsonNodePtr order = c->Find("executionOrder")) {
                // One billion either way fits an int, so the cast keeps the value.
                component->SetExecutionOrder(
                    static_cast<int>(IntegerOf(order, cp + ".executionOrder", -1e9, 1e9)));
            }
            if (JsonNodePtr id = c->Find("id")) {
                const std::int64_t key = IntegerOf(id, cp + ".id", -9e15, 9e15);
                if (!ids_.emplace(key, component).second)
                    throw ContentError(cp + ".id", "id used twice");
            }
            if (JsonNodePtr fields = c->Find("fields")) {
                if (!fields->IsObject())
                    Expected(cp + ".fields", "an object", fields);
                // The place is stored with the node so that an error found later, in
                // ResolveFields, still names this component.
                pending_.push_back({component, fields, cp + ".fields"});
            }
        }
    }
    if (JsonNodePtr children = node.Find("children")) {
        if (!children->IsArray())
            Expected(place + ".children", "an array", children);
        for (int i = 0; i < children->Count(); ++i) {
            const std::string childPlace = place + ".children[" + std::to_string(i) + "]";
            JsonNodePtr c = children->At(i);
            if (!c || !c->IsObject())
                Expected(childPlace, "an object", c);
            RequireKnownKeys(*c, kObjectKeys, childPlace);
            // The child is attached to the parent's transform as it is created, so it is part of
            // the detached tree before its own content is read.
            Ref<SceneObject> child = SceneObject::Create("New Object", Ref<Transform>(object.transform()));
            BuildInto(*child, *c, childPlace);
        }
    }
    // Last, so that children built under an inactive parent read as inactive too.
    if (JsonNodePtr active = node.Find("active")) {
        if (active->type() != JsonType::Boolean)
            Expected(place + ".active", "a boolean", active);
        object.SetActive(active->GetBoolean());
    }
}

// Call it once all trees that refer to each other are built. All fields of all components are read
// before the first hook runs, so a hook can follow a reference to another component of the same
// batch and find that one's fields read too. If a field throws, no hook has run.
void ContentBuilder::ResolveFields() {
    for (const Pending& p : pending_) {
        ReadObjectFields(*p.component, *p.fields, p.place);
    }
    // Emptying both lists makes a later call handle only what was built since. ids_ is kept, so
    // later content can still refer to these ids, and reusing one still counts as a duplicate.
    pending_.clear();
    for (Component* c : built_)
        NotifyAfterRead(*c);
    built_.clear();
}

void ContentBuilder::ReadFields(const TypeInfo& type, void* instance, const JsonNode& fields,
                                const std::string& place) {
    // A record is plain storage and not an Object, so its address is passed as it is and serves
    // for each field.
    ReadMembers(type, nullptr, instance, fields, place);
}

void ContentBuilder::ReadObjectFields(Object& object, const JsonNode& fields, const std::string& place) {
    ReadMembers(object.GetType(), &object, nullptr, fields, place);
}

// Exactly one of `object` and `record` is set. The loop follows the JSON members, not the type's
// fields, so a field the content leaves out keeps the value it had, and the order of reading is
// the order in the text.
void ContentBuilder::ReadMembers(const TypeInfo& type, Object* object, void* record, const JsonNode& fields,
                                 const std::string& place) {
    for (const auto& member : fields.members()) {
        // The excerpt is for messages; the lookup below uses the full key.
        const std::string fp = place + "." + JsonExcerpt(member.key);
        const FieldInfo* field = FindField(type, member.key);
        if (!field)
            throw ContentError(fp, "unknown field of " + type.qualifiedName);
        // A field that exists but is not open to content gets its own message, so the author can
        // tell it from a misspelling.
        if (!field->serialized || !field->address)
            throw ContentError(fp, "not a designer field of " + type.qualifiedName);
        // A field may be declared in a base class, so its address is taken from the part of the
        // object that belongs to the declaring type, not from the start of the object.
        void* owner = object ? InstanceAddress(*field->declaringType, *object) : record;
        ReadValue(member.value, *field->type, field->address(owner), fp);
    }
}

// `value` must point to storage of exactly the type that `type` describes, because the casts below
// are not checked. Null is refused for every kind except ObjectRef. A throw can leave an aggregate
// partly written, so the target is to be dropped after an error.
void ContentBuilder::ReadValue(const JsonNodePtr& node, const ValueType& type, void* value,
                               const std::string& place) {
    switch (type.kind) {
        case ValueKind::Bool:
            if (!node || node->type() != JsonType::Boolean)
                Expected(place, "a boolean", node);
            *static_cast<bool*>(value) = node->GetBoolean();
            return;
        // Both 32-bit limits are exact as doubles, so the range test has no rounding.
        case ValueKind::Int:
            *static_cast<std::int32_t*>(value) =
                static_cast<std::int32_t>(IntegerOf(node, place, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
            return;
        case ValueKind::Long:
            *static_cast<std::int64_t*>(value) =
                IntegerOf(node, place, -9223372036854775808.0, 9223372036854775807.0);
            return;
        // Read as a signed integer with a minimum of 0, so -1 is refused instead of wrapping to a
        // huge unsigned value. The largest value that can result is 2^63 - 1.
        case ValueKind::ULong: {
            const std::int64_t v = IntegerOf(node, place, 0, 9223372036854775807.0);
            *static_cast<std::uint64_t*>(value) = static_cast<std::uint64_t>(v);
            return;
        }
        case ValueKind::Float:
            *static_cast<float*>(value) = FloatOf(node, place);
            return;
        case ValueKind::Double:
            *static_cast<double*>(value) = NumberOf(node, place);
            return;
        case ValueKind::String:
            if (!node || node->type() != JsonType::String)
                Expected(place, "a string", node);
            *static_cast<std::string*>(value) = node->GetString();
            return;
        case ValueKind::Enum: {
            // A string must name a member. A number is stored as given, tested for range but not
            // against the members.
            if (node && node->type() == JsonType::String) {
                std::int64_t v = 0;
                if (!type.enumInfo->TryParse(node->GetString(), v)) {
                    throw ContentError(
                        place, Quoted(node->GetString()) + " is not a member of " + type.enumInfo->name);
                }
                type.SetEnum(value, v);
                return;
            }
            type.SetEnum(value, IntegerOf(node, place, -9e18, 9e18));
            return;
        }
        // The vector, color and rect kinds are written as consecutive floats, so the names must
        // follow the memory order of the struct. A change to either has to be made in both.
        case ValueKind::Vector2:
            ReadFloats(node, static_cast<float*>(value), {"x", "y"}, place);
            return;
        case ValueKind::Vector3:
            ReadFloats(node, static_cast<float*>(value), {"x", "y", "z"}, place);
            return;
        case ValueKind::Vector4:
        case ValueKind::Quaternion:
            ReadFloats(node, static_cast<float*>(value), {"x", "y", "z", "w"}, place);
            return;
        case ValueKind::Color:
            ReadFloats(node, static_cast<float*>(value), {"r", "g", "b", "a"}, place);
            return;
        case ValueKind::Rect:
            ReadFloats(node, static_cast<float*>(value), {"x", "y", "width", "height"}, place);
            return;
        case ValueKind::Box: {
            if (!node || !node->IsObject())
                Expected(place, "an object", node);
            RequireKnownKeys(*node,
                             {{"center", "an object of components"}, {"extents", "an object of components"}},
                             place);
            // The box is treated as six floats in a row: the center fills 0 to 2 and the extents
            // fill 3 to 5. Either key may be left out, and its floats then stay as they are.
            float* f = static_cast<float*>(value);
            if (JsonNodePtr c = node->Find("center"))
                ReadFloats(c, f, {"x", "y", "z"}, place + ".center");
            if (JsonNodePtr e = node->Find("extents"))
                ReadFloats(e, f + 3, {"x", "y", "z"}, place + ".extents");
            return;
        }
        case ValueKind::ObjectRef: {
            // Null is a real value here: it clears the reference, including one set by default.
            if (!node) {
                type.SetRef(value, nullptr);
                return;
            }
            Object* target = ResolveReference(*node, type, place);
            // ResolveReference returns a fitting object or throws; the result of SetRef is still
            // tested so that a refused store cannot pass unnoticed.
            if (!type.SetRef(value, target))
                throw ContentError(place, "reference does not fit " + type.objectType()->qualifiedName);
            return;
        }
        case ValueKind::List: {
            if (!node || !node->IsArray())
                Expected(place, "an array", node);
            // Resized once, before the loop, so element addresses hold while the elements are
            // read. The list ends up as long as the array, and an empty array empties it. An error
            // in the third element has a place ending in "[2]".
            type.Resize(value, static_cast<std::size_t>(node->Count()));
            for (int i = 0; i < node->Count(); ++i) {
                ReadValue(node->At(i), *type.element, type.ElementAt(value, static_cast<std::size_t>(i)),
                          place + "[" + std::to_string(i) + "]");
            }
            return;
        }
        case ValueKind::Record: {
            if (!node || !node->IsObject())
                Expected(place, "an object", node);
            // Goes back through ReadMembers, so records may nest and may hold lists and
            // references.
            ReadFields(*type.objectType(), value, *node, place);
            return;
        }
    }
}

// Returns an object that fits the field's type, or throws; the result is not null.
Object* ContentBuilder::ResolveReference(const JsonNode& node, const ValueType& type,
                                         const std::string& place) {
    if (!node.IsObject())
        throw ContentError(place, "expected a reference ({\"ref\": id} or {\"asset\": path})");
    const TypeInfo& target = *type.objectType();
    if (node.ContainsKey("ref")) {
        // Listing "ref" alone also refuses a node that has both "ref" and "asset", so there is no
        // question of which one counts.
        RequireKnownKeys(node, {{"ref", "an integer"}}, place);
        JsonNodePtr ref = node.Find("ref");
        const std::int64_t key = IntegerOf(ref, place + ".ref", -9e15, 9e15);
        // Complete only after the first pass, which is why fields are not read while objects are
        // still being built.
        auto it = ids_.find(key);
        if (it == ids_.end())
            throw ContentError(place, "dangling reference to id " + std::to_string(key));
        // An id of an object can fill a field of a component type, and the reverse: if id 1 is an
        // object and the field wants a component type, the object's first such component is
        // stored.
        Object* adapted = AdaptReference(it->second, target);
        if (!adapted)
            throw ContentError(place, "id " + std::to_string(key) + " holds no " + target.qualifiedName);
        return adapted;
    }
    if (node.ContainsKey("asset")) {
        RequireKnownKeys(
            node, {{"asset", "an asset path"}, {"component", "a type name"}, {"part", "a part name"}}, place);
        JsonNodePtr asset = node.Find("asset");
        if (asset->type() != JsonType::String)
            Expected(place + ".asset", "an asset path", asset);
        Object* loaded = assets_.Load(asset->GetString());
        if (!loaded)
            throw ContentError(place, "dangling reference to asset " + Quoted(asset->GetString()));
        Object* adapted = loaded;
        if (JsonNodePtr part = node.Find("part")) {
            if (part->type() != JsonType::String)
                Expected(place + ".part", "a part name", part);
            auto* data = dynamic_cast<DataAsset*>(loaded);
            // Parts exist only in data assets. Any other kind of asset gives null here and ends in
            // the same "holds no part" error as an unknown name.
            adapted = data ? data->FindPart(part->GetString()) : nullptr;
            if (!adapted)
                throw ContentError(place, "asset " + Quoted(asset->GetString()) + " holds no part " +
                                              Quoted(part->GetString()));
        }
        if (JsonNodePtr component = node.Find("component")) {
            if (component->type() != JsonType::String)
                Expected(place + ".component", "a type name", component);
            // Naming the type matters when the field's own type is broad: a field that takes any
            // component would otherwise get the first one on the template's root.
            const TypeInfo* ct = TypeRegistry::FindByName(component->GetString());
            if (!ct)
                throw ContentError(place + ".component", "unknown type " + Quoted(component->GetString()));
            adapted = AdaptReference(loaded, *ct);
            if (!adapted)
                throw ContentError(place,
                                   "asset " + Quoted(asset->GetString()) + " has no " + ct->qualifiedName);
        }
        // The choice made so far is fitted to the field once more. A field that holds a scene
        // object, for example, gets the owner of the component named above.
        adapted = AdaptReference(adapted, target);
        if (!adapted)
            throw ContentError(place,
                               "asset " + Quoted(asset->GetString()) + " holds no " + target.qualifiedName);
        return adapted;
    }
    // Reached when the object has neither "ref" nor "asset", an empty object included.
    throw ContentError(place, "expected a reference ({\"ref\": id} or {\"asset\": path})");
}

}  // namespace platform
