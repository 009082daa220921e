/*
 * Looks shaders up by trying the folder's files in turn, and gives each shader read with a
 * non-empty name field that name as its object name.
 */
#include "platform/render/Shader.h"

#include "platform/content/Resources.h"

namespace platform {

Ref<Shader> Shader::Find(std::string_view name) {
    for (const std::string& path : Resources::ListFolder("shaders")) {
        if (Ref<Shader> shader = Resources::Load<Shader>(path); shader && shader->name() == name)
            return shader;
    }
    return {};
}

void Shader::OnAfterRead() {
    if (!shaderName_.empty())
        SetName(shaderName_);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Shader)
