#pragma once
// VeskaDataAssetSingleton<T>: the base of designer data assets that exist once (`T` is the
// deriving class itself). `_pInstance()` acquires the asset when none is held: the resource
// named after T's simple name, else the first T of the VeskaDataAssetReference list, else
// (with a warning) a new in-memory T with default values; `Initialise()` runs once per
// acquisition.

#include <string>

#include "platform/content/DataAsset.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "runtime/startup/VeskaDataAssetReference.h"

template <class T>
class VeskaDataAssetSingleton : public platform::DataAsset {
    KELMO_OBJECT(VeskaDataAssetSingleton, platform::DataAsset, "VeskaEngine.VeskaDataAssetSingleton")
public:
    static platform::Ref<T> _pInstance() {
        if (_instance) return _instance;
        _instance = platform::Resources::Load<T>(platform::SimpleTypeName<T>());
        if (!_instance) _instance = VeskaDataAssetReference::GetDataAsset<T>();
        if (!_instance) {
            platform::Log::Warning("VeskaDataAssetSingleton instance of type [" + platform::TypeName<T>() +
                                   "] couldn't be found. Does it exist? Is it in a Resources folder, or has it "
                                   "been added to the VeskaDataAssetReference?");
            _instance = platform::DataAsset::Create<T>();
        }
        if (_instance) static_cast<VeskaDataAssetSingleton*>(_instance.Get())->Initialise();
        return _instance;
    }
    static bool _pExists() { return static_cast<bool>(_instance); }

protected:
    VeskaDataAssetSingleton() = default;
    /// Called once per acquisition of the asset.
    virtual void Initialise() {}

private:
    static inline platform::Ref<T> _instance;
};
