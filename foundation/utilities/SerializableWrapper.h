#pragma once
// VeskaEngine::SerializableWrapper<T>: a designer data asset wrapping one value. Only subclasses
// are made; each declares itself with KELMO_OBJECT and registers the designer field in its
// Reflect through `ReflectData`:  static void Reflect(platform::TypeBuilder<Self>& t) { ReflectData(t); }

#include "platform/content/DataAsset.h"
#include "platform/reflect/Reflection.h"

namespace VeskaEngine {

template <class T>
class SerializableWrapper : public platform::DataAsset {
public:
    const T& _pData() const { return _data; }

protected:
    SerializableWrapper() = default;

    /// Registers `_data` as the subclass's designer field.
    template <class Self>
    static void ReflectData(platform::TypeBuilder<Self>& t) {
        t.Field("_data", static_cast<T Self::*>(&SerializableWrapper::_data), platform::kSerialized);
    }

    T _data{};
};

}  // namespace VeskaEngine
