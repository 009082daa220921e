/*
 * Maps normal materials to cheaper ones. `Initialise` indexes the designer rows by instance id,
 * and lookups use that index once it is complete or scan the rows until then. Both paths let the
 * first matching row win, so they agree.
 */
#include "diagnostics/device/LowFidelityMaterialLookUp.h"

#include <string>

#include "platform/core/Log.h"

KELMO_REGISTER_TYPE(LowFidelityMaterialLookUp)

void LowFidelityMaterialLookUp::Initialise() {
    VeskaDataAssetSingleton::Initialise();
    _dict.clear();
    _dict.reserve(_rows.size());
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        const Row& row = _rows[i];
        if (!row._normalMaterial)
            continue;
        // `emplace` leaves an existing entry alone. A first row with no low-fidelity material
        // still takes the key, so a later duplicate that has one is ignored.
        if (!_dict.emplace(row._normalMaterial.InstanceId(), row._loFiMaterial).second) {
            platform::Log::Warning(std::string(LOG_TAG) + "Row " + std::to_string(i) +
                                   " names the material '" + row._normalMaterial->name() +
                                   "' again; the first row for it is kept and this one is ignored");
        }
    }
    _isBuilt = true;
}

platform::Ref<platform::Material> LowFidelityMaterialLookUp::GetLowFidelityMaterial(
    const platform::Ref<platform::Material>& normalMaterial) const {
    if (!normalMaterial)
        return {};
    if (_isBuilt) {
        const auto found = _dict.find(normalMaterial.InstanceId());
        return found == _dict.end() ? platform::Ref<platform::Material>() : found->second;
    }
    for (const Row& row : _rows) {
        if (row._normalMaterial == normalMaterial)
            return row._loFiMaterial;
    }
    return {};
}
