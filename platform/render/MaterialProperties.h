#pragma once
// MaterialProperties: a material's named shader inputs, in three kinds (float, 4D vector,
// colour), each kind with names of its own. A value type; content lists each kind as entries of
// a name and a value. `MaterialOverrides` is the same value held by one renderer: what it sets
// stands for the shared material's property of that kind and name on that renderer alone.
//
// Setting a name that is present replaces its value; a later entry of one name read from
// content wins over an earlier one. Setting a value that is present never allocates, so a
// per-frame write of the same names is free once warm.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/reflect/Reflection.h"

namespace platform {

class MaterialProperties {
    KELMO_RECORD(MaterialProperties, "platform.MaterialProperties")
public:
    struct FloatEntry {
        KELMO_RECORD(FloatEntry, "platform.MaterialProperties.FloatEntry")
    public:
        std::string name;
        float value = 0.0f;
        static void Reflect(TypeBuilder<FloatEntry>& t);
    };
    struct VectorEntry {
        KELMO_RECORD(VectorEntry, "platform.MaterialProperties.VectorEntry")
    public:
        std::string name;
        Vector4 value;
        static void Reflect(TypeBuilder<VectorEntry>& t);
    };
    struct ColorEntry {
        KELMO_RECORD(ColorEntry, "platform.MaterialProperties.ColorEntry")
    public:
        std::string name;
        Color value = Color::white();
        static void Reflect(TypeBuilder<ColorEntry>& t);
    };

    MaterialProperties() = default;

    void SetFloatProperty(std::string_view name, float value);
    void SetVectorProperty(std::string_view name, Vector4 value);
    void SetColorProperty(std::string_view name, Color value);

    /// The value of that kind and name, or nothing when it is not set.
    std::optional<float> FindFloatProperty(std::string_view name) const;
    std::optional<Vector4> FindVectorProperty(std::string_view name) const;
    std::optional<Color> FindColorProperty(std::string_view name) const;

    /// True when no property of any kind is set.
    bool empty() const { return floats_.empty() && vectors_.empty() && colors_.empty(); }
    void Clear();

    static void Reflect(TypeBuilder<MaterialProperties>& t);

private:
    std::vector<FloatEntry> floats_;
    std::vector<VectorEntry> vectors_;
    std::vector<ColorEntry> colors_;
};

/// A renderer's own property values over its shared materials (`Renderer::SetOverrides`).
class MaterialOverrides : public MaterialProperties {
public:
    MaterialOverrides() = default;
};

}  // namespace platform
