#pragma once
// DataAsset: designer data that lives outside any scene (level tables, fish records). A data
// asset file is loaded once per run; every reference to it is the same object. Data assets are
// enabled when loaded or created, their destroy hook runs when they are destroyed, unloaded or
// at quit, and the serialization hooks run after their fields are read and before they are
// written.

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

class DataAsset : public Object {
    KELMO_OBJECT(DataAsset, Object, "platform.DataAsset")
public:
    DataAsset() = default;

    /// The asset path it was loaded from ("data/Level1"), empty for one made at run time.
    const std::string& assetPath() const { return assetPath_; }

    /// Makes a data asset of type T at run time (enabled at once); the engine owns it.
    template <class T>
    static Ref<T> Create() {
        return RefCast<T>(CreateOfType(T::StaticType()));
    }
    static Ref<DataAsset> CreateOfType(const TypeInfo& type);

    /// Run the serialization hooks (before the fields are written, after they were read).
    void BeforeSerialize() { OnBeforeWrite(); }
    void AfterDeserialize() { OnAfterRead(); }

    /// A named object this asset holds, for content's `{"asset": path, "part": name}`
    /// references (a mixer's groups); null when it holds none of that name.
    virtual Object* FindPart(std::string_view name) {
        (void)name;
        return nullptr;
    }

protected:
    virtual void OnEnable() {}
    virtual void OnDestroy() {}
    virtual void OnAfterRead() {}
    virtual void OnBeforeWrite() {}

private:
    friend class AssetDatabase;
    std::string assetPath_;
    bool enabled_ = false;
};

/// Text (or bytes) from the app package, such as a text resource of the app package.
class TextResource final : public Object {
    KELMO_OBJECT(TextResource, Object, "platform.TextResource")
public:
    TextResource() = default;
    const std::string& text() const { return text_; }
    const std::string& bytes() const { return text_; }

private:
    friend class AssetDatabase;
    std::string text_;
};

}  // namespace platform
