/*
 * Creates named materials and makes a material's pass the active one for immediate drawing,
 * through the shared graphics state. A material without a shader has no passes, so SetPass refuses
 * any index for it.
 */
#include "platform/render/Material.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/Graphics.h"

namespace platform {

Ref<Material> Material::Create(std::string name) {
    Ref<Material> material = DataAsset::Create<Material>();
    if (material)
        material->SetName(std::move(name));
    return material;
}

// The shader's name is copied once, here; shaderName() asks the shader itself each time.
Ref<Material> Material::FromShader(const Ref<Shader>& shader) {
    Ref<Material> material = Create(shader ? shader->name() : std::string());
    if (material)
        material->shader_ = shader;
    return material;
}

std::string Material::shaderName() const {
    return shader_ ? shader_->name() : std::string();
}

int Material::passCount() const {
    return shader_ ? shader_->passCount() : 0;
}

bool Material::SetPass(int index) {
    if (index < 0 || index >= passCount()) {
        Log::Error("SetPass: material " + name() + " has no pass " + std::to_string(index));
        return false;
    }
    GraphicsState& state = Graphics::State();
    state.hasActivePass = true;
    // Takes the colour as it is now: after a SetColor, immediate drawing keeps the old colour
    // until SetPass is called again.
    state.activePassColour = color_;
    state.activePassMaterial = Ref<Material>(this);
    return true;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Material)
