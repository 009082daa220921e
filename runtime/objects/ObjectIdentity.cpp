/*
 * Gives components and data assets a persistent identity and tracks it in two tables per class,
 * one for each direction. A component only fills in a missing identity. A data asset goes through
 * ProcessRegistration on enable, before writing and after reading, which compares its id field
 * with both tables and repairs whichever side disagrees. The tables outlive the single calls, so
 * what an earlier pass recorded decides the outcome of a later one.
 */
#include "runtime/objects/ObjectIdentity.h"

#include "platform/core/Log.h"
#include "platform/crypto/Guid.h"
#include "platform/text/DateTime.h"

namespace detail {

GeneratedIdentity GenerateIdentity() {
    return {platform::Guid::NewGuid().ToString(), platform::DateTime::Now().ticks()};
}

namespace {
// With `replace` the identity is rebound to this object, otherwise an existing holder keeps it.
// The reverse entry is never overwritten: the first identity recorded for an instance id stays.
void Register(IdentityTables& tables, platform::Object& object, const std::string& id, bool replace) {
    platform::Ref<platform::Object> ref(object);
    if (replace) {
        tables.stringToObject[id] = ref;
    } else {
        tables.stringToObject.emplace(id, ref);
    }
    tables.objectToString.emplace(object.InstanceId(), id);
}
}  // namespace

}  // namespace detail

detail::IdentityTables& ComponentWithId::_tables() {
    // Built at the first call, so the tables are ready whenever they are first needed. The data
    // assets have their own pair, so the two classes never share entries.
    static detail::IdentityTables tables;
    return tables;
}

void ComponentWithId::EnsureId() {
    if (!_id.empty()) return;
    auto generated = detail::GenerateIdentity();
    _id = generated.id;
    _createdAtTicks = generated.createdAtTicks;
    _internalIdWasUpdated = true;
    detail::Register(_tables(), *this, _id, false);
}

detail::IdentityTables& DataAssetWithId::_tables() {
    static detail::IdentityTables tables;
    return tables;
}

platform::Ref<DataAssetWithId> DataAssetWithId::GetObjectWithId(const std::string& id) {
    auto& tables = _tables();
    auto it = tables.stringToObject.find(id);
    if (it == tables.stringToObject.end()) return {};
    return platform::RefCast<DataAssetWithId>(it->second);
}

void DataAssetWithId::Generate() {
    auto generated = detail::GenerateIdentity();
    _id = generated.id;
    _createdAtTicks = generated.createdAtTicks;
    _internalIdWasUpdated = true;
}

void DataAssetWithId::Register(bool replace) { detail::Register(_tables(), *this, _id, replace); }

void DataAssetWithId::ProcessRegistration() {
    auto& tables = _tables();
    const std::string tag = LOG_TAG;
    // For an instance already recorded the table outranks the field. If reading data changed `_id`
    // from A to B, it is set back to A.
    if (auto known = tables.objectToString.find(InstanceId()); known != tables.objectToString.end()) {
        const std::string stored = known->second;
        if (_id != stored) {
            platform::Log::Error(tag + " Inconsistency: " + name() + " " + _id + " / " + stored);
            _id = stored;
        }
        if (!tables.stringToObject.count(stored)) {
            platform::Log::Warning(tag + " Inconsistent database tracking.");
            tables.stringToObject.emplace(stored, platform::Ref<platform::Object>(*this));
        }
        return;
    }
    if (_id.empty()) {
        Generate();
        Register(false);
        return;
    }
    if (auto holder = tables.stringToObject.find(_id); holder != tables.stringToObject.end()) {
        const platform::Ref<platform::Object>& registered = holder->second;
        // The identity already points to this asset and only the reverse entry is missing, so that
        // alone is added.
        if (registered == platform::Ref<platform::Object>(*this)) {
            platform::Log::Warning(tag + " Inconsistent database tracking.");
            tables.objectToString.emplace(InstanceId(), _id);
        } else if (!registered) {
            platform::Log::Warning(tag + " Unexpected registration problem.");
            // The previous holder no longer exists. Replacing is required here, since a plain
            // insert would keep the dead reference.
            Register(true);
        } else {
            // A copy of another live asset: it takes an identity of its own.
            Generate();
            Register(false);
        }
        return;
    }
    // The usual case for an asset loaded with an identity that nobody holds yet.
    Register(false);
}

void DataAssetWithId::OnEnable() {
    ProcessRegistration();
    // Cleared after the processing, so an identity generated during enabling does not leave the
    // flag set.
    _internalIdWasUpdated = false;
}

void DataAssetWithId::OnDestroy() {
    platform::Log::Warning(std::string(LOG_TAG) + " Unexpected object destroyed. " + _id);
    auto& tables = _tables();
    tables.stringToObject.erase(_id);
    tables.objectToString.erase(InstanceId());
    // Cleared last because it is the key for the first erase. With the field empty and both
    // entries gone, another pass would generate a new identity.
    _id.clear();
}

KELMO_REGISTER_TYPE(ComponentWithId)
KELMO_REGISTER_TYPE(DataAssetWithId)
