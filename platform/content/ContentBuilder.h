#pragma once
// ContentBuilder: builds object trees and data assets from their JSON text, strictly. Any
// fault (unknown type, unknown field, wrong field type, dangling reference, bad structure)
// throws ContentError naming the place; the caller logs it with the file name and drops
// everything built from that file, so nothing is half-loaded.
//
// Object trees are built detached (in no scene, like templates) so nothing wakes while they are
// built; the caller inserts them where they belong.
//
// Object JSON:
//   {"id": 1, "name": "Boat", "tag": "None", "layer": 0, "active": true,
//    "transform": {"position": {"x":0,"y":0,"z":0}, "euler": {"x":0,"y":90,"z":0} | "rotation": {...},
//                  "scale": {"x":1,"y":1,"z":1}},
//    "components": [{"id": 2, "type": "Boat", "enabled": true, "executionOrder": 0, "fields": {...}}],
//    "children": [ ...objects... ]}
// References in fields: null, {"ref": id} (an object or component of the same file),
// {"asset": "templates/Wood"} (another file's template root or data asset), optionally with
// "component": "TypeName" (that component of the template's root).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/json/JsonNode.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class AssetDatabase;
class DataAsset;

class ContentError : public FormatError {
public:
    ContentError(const std::string& place, const std::string& message)
        : FormatError(place.empty() ? message : place + ": " + message) {}
    const char* TypeName() const noexcept override { return "ContentError"; }
};

class ContentBuilder {
public:
    explicit ContentBuilder(AssetDatabase& assets) : assets_(assets) {}

    /// Builds one detached object tree; its fields are read by `ResolveFields`.
    std::unique_ptr<SceneObject> BuildObject(const JsonNode& node, const std::string& place);
    /// Reads the fields of every component built so far, resolving references, then runs their
    /// after-deserialize hooks.
    void ResolveFields();
    /// Reads the designer fields of a record at `instance`.
    void ReadFields(const TypeInfo& type, void* instance, const JsonNode& fields, const std::string& place);
    /// Reads the designer fields of an object (a component or a data asset).
    void ReadObjectFields(Object& object, const JsonNode& fields, const std::string& place);

    /// Reads one value strictly into `value` of `type`.
    void ReadValue(const JsonNodePtr& node, const ValueType& type, void* value, const std::string& place);

private:
    void BuildInto(SceneObject& object, const JsonNode& node, const std::string& place);
    void ReadMembers(const TypeInfo& type, Object* object, void* record, const JsonNode& fields,
                     const std::string& place);
    Object* ResolveReference(const JsonNode& node, const ValueType& type, const std::string& place);

    AssetDatabase& assets_;
    std::unordered_map<std::int64_t, Object*> ids_;
    struct Pending {
        Component* component;
        JsonNodePtr fields;
        std::string place;
    };
    std::vector<Pending> pending_;
    std::vector<Component*> built_;
};

/// The kind of a JSON value as a content error names it: "null", "a string", "an integer", ...
const char* ContentKindName(const JsonNodePtr& node);

/// The object or component of `object` that a reference field of `target` type can hold:
/// the object itself, its owner, or its first component of that type; null when none fits.
Object* AdaptReference(Object* object, const TypeInfo& target);

}  // namespace platform
