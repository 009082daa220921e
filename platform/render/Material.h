#pragma once
// Material: how a renderer's surface is drawn. Renderers share materials: one material asset
// referenced by many renderers. Headless, a material is its name and its main colour.

#include <string>

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/reflect/Reflection.h"

namespace platform {

class Material : public DataAsset {
    KELMO_OBJECT(Material, DataAsset, "platform.Material")
public:
    Material() = default;

    /// A new material owned by the engine.
    static Ref<Material> Create(std::string name = "");

    /// White unless set.
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    static void Reflect(TypeBuilder<Material>& t) { t.Field("color", &Material::color_, kSerialized); }

private:
    Color color_ = Color::white();
};

}  // namespace platform
