#pragma once
// ComponentWithId and DataAssetWithId: bases of scene components and designer data assets that
// carry a persistent identity, a GUID text generated the first time the object is serialised
// or loaded without one, entered in per-class tables from identity to object and back.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/content/DataAsset.h"
#include "platform/reflect/Reflection.h"
#include "platform/reflect/SerializationHooks.h"
#include "platform/scene/Component.h"

namespace detail {

/// The two tables of one class: identity → object and object → identity.
struct IdentityTables {
    std::map<std::string, platform::Ref<platform::Object>> stringToObject;
    std::unordered_map<std::int32_t, std::string> objectToString;  // by instance id
};

struct GeneratedIdentity {
    std::string id;
    std::int64_t createdAtTicks;
};
GeneratedIdentity GenerateIdentity();

}  // namespace detail

class ComponentWithId : public platform::Component, public platform::ISerializationHooks {
    KELMO_OBJECT(ComponentWithId, platform::Component, "ComponentWithId", platform::ISerializationHooks)
public:
    const std::string& _pId() const { return _id; }

    std::string _id;
    std::int64_t _createdAtTicks = 0;
    bool _internalIdWasUpdated = false;

    static void Reflect(platform::TypeBuilder<ComponentWithId>& t) {
        t.Field("_id", &ComponentWithId::_id, platform::kSerialized);
    }

    void OnBeforeWrite() override { EnsureId(); }
    void OnAfterRead() override { EnsureId(); }

    static detail::IdentityTables& _tables();

private:
    void EnsureId();
};

class DataAssetWithId : public platform::DataAsset {
    KELMO_OBJECT(DataAssetWithId, platform::DataAsset, "DataAssetWithId")
public:
    static constexpr const char* LOG_TAG = "[DataAssetWithId] ";

    const std::string& _pId() const { return _id; }
    /// The registered asset with that identity, or null.
    static platform::Ref<DataAssetWithId> GetObjectWithId(const std::string& id);

    std::string _id;
    std::int64_t _createdAtTicks = 0;
    bool _internalIdWasUpdated = false;

    static void Reflect(platform::TypeBuilder<DataAssetWithId>& t) {
        t.Field("_id", &DataAssetWithId::_id, platform::kSerialized);
    }

    static detail::IdentityTables& _tables();

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void OnBeforeWrite() override { ProcessRegistration(); }
    void OnAfterRead() override { ProcessRegistration(); }

private:
    void ProcessRegistration();
    void Register(bool replace);
    void Generate();
};
