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
#include "platform/render/Shader.h"

namespace platform {

class Material : public DataAsset {
    KELMO_OBJECT(Material, DataAsset, "platform.Material")
public:
    Material() = default;

    /// A new material owned by the engine.
    static Ref<Material> Create(std::string name = "");
    /// A new material drawn by `shader`, named after it (empty: a material without a shader).
    static Ref<Material> FromShader(const Ref<Shader>& shader);

    /// The shader that draws it; empty for a material made without one.
    const Ref<Shader>& shader() const { return shader_; }
    /// The shader's name, empty without a shader.
    std::string shaderName() const;
    /// The shader's passes; 0 without a shader.
    int passCount() const;
    /// Makes pass `index` the active pass of immediate drawing (ImmediateDraw.h), in the
    /// material's current colour. False, with a logged error, for an index it has no pass of.
    bool SetPass(int index);

    /// White unless set.
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    /// The named properties; a change shows on every renderer that shares the material.
    const MaterialProperties& properties() const { return properties_; }
    MaterialProperties& properties() { return properties_; }

    static void Reflect(TypeBuilder<Material>& t) {
        t.Field("color", &Material::color_, kSerialized);
        t.Field("properties", &Material::properties_, kSerialized);
        t.Field("shader", &Material::shader_, kSerialized);
    }

private:
    Ref<Shader> shader_;
    Color color_ = Color::white();
    MaterialProperties properties_;
};

}  // namespace platform
