#pragma once
// Material: how a renderer's surface is drawn. Renderers share materials: one material asset
// referenced by many renderers. Headless, a material is its name, its main colour and its named
// properties (floats, vectors, colours) that shaders and services such as `Water` read; content
// lists them under `properties` (assets/README.md).

#include <string>

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/MaterialProperties.h"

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

    /// The named properties; a change shows on every renderer that shares the material.
    const MaterialProperties& properties() const { return properties_; }
    MaterialProperties& properties() { return properties_; }

    static void Reflect(TypeBuilder<Material>& t) {
        t.Field("color", &Material::color_, kSerialized);
        t.Field("properties", &Material::properties_, kSerialized);
    }

private:
    Color color_ = Color::white();
    MaterialProperties properties_;
};

}  // namespace platform
