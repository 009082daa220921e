#pragma once
// VeskaDataAssetReference: a scene singleton holding a designer list of data assets, so that
// code can find a data asset by type (VeskaDataAssetSingleton falls back on it).
//
// The first lookup moves the registered reference's list into a static cache; later lookups
// read the cache only (an empty result is cached too). Destroying the registered reference
// resets the cache, so the next lookup fills it again from whichever reference is then found
// or created; destroying a duplicate leaves the cache alone.

#include <optional>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "runtime/startup/VeskaMonoSingleton.h"

class VeskaDataAssetReference : public VeskaMonoSingleton<VeskaDataAssetReference> {
    KELMO_OBJECT(VeskaDataAssetReference, VeskaMonoSingleton<VeskaDataAssetReference>, "VeskaDataAssetReference")
public:
    VeskaDataAssetReference() = default;

    /// The first live data asset of type T (or derived from T) in the reference list, or empty.
    template <class T>
    static platform::Ref<T> GetDataAsset() {
        if (!_dataAssetsArray) _dataAssetsArray = GetAllDataAssets();
        for (const auto& asset : *_dataAssetsArray) {
            if (!asset) continue;
            if (auto found = platform::RefCast<T>(asset)) return found;
        }
        return {};
    }

    /// The registered reference's list, moved out of it (its list is left empty); an empty list
    /// when no reference can be had.
    static std::vector<platform::Ref<platform::DataAsset>> GetAllDataAssets();

    static void Reflect(platform::TypeBuilder<VeskaDataAssetReference>& t) {
        t.Field("_dataAssets", &VeskaDataAssetReference::_dataAssets, platform::kSerialized);
    }

    /// Designer list of data assets of any type.
    std::vector<platform::Ref<platform::DataAsset>> _dataAssets;

protected:
    void OnDestroy() override;

private:
    static inline std::optional<std::vector<platform::Ref<platform::DataAsset>>> _dataAssetsArray;
};
