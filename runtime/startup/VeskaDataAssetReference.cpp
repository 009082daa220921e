#include "runtime/startup/VeskaDataAssetReference.h"

#include <utility>

KELMO_REGISTER_TYPE(VeskaDataAssetReference)

std::vector<platform::Ref<platform::DataAsset>> VeskaDataAssetReference::GetAllDataAssets() {
    std::vector<platform::Ref<platform::DataAsset>> result;
    if (auto reference = _pInstance()) {
        result = std::move(reference->_dataAssets);
        reference->_dataAssets.clear();
    }
    return result;
}

void VeskaDataAssetReference::OnDestroy() {
    // Tested before the base step, which forgets the instance. A duplicate's list was never
    // read, so its destroy must not throw away what the cache holds.
    const bool wasInstance = IsSingletonInstance();
    VeskaMonoSingleton::OnDestroy();
    if (wasInstance) _dataAssetsArray.reset();
}
