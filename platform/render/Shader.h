#pragma once
// Shader: how a material's passes draw. Headless, a shader is its name and its list of passes,
// read from a file in assets/resources/shaders/ and found by its name (not the file's):
//   assets/resources/shaders/DebugDraw.json:
//   {"type": "platform.Shader", "fields": {"name": "DebugDrawShader",
//                                          "passes": [{"name": "Unlit", "lit": false}]}}
// A file without "name" names its shader after the file.

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"

namespace platform {

class Shader final : public DataAsset {
    KELMO_OBJECT(Shader, DataAsset, "platform.Shader")
public:
    struct Pass {
        KELMO_RECORD(Pass, "platform.Shader.Pass")
    public:
        std::string name;
        /// Whether the pass lights what it draws (false: plain colour).
        bool lit = false;
        static void Reflect(TypeBuilder<Pass>& t) {
            t.Field("name", &Pass::name, kSerialized);
            t.Field("lit", &Pass::lit, kSerialized);
        }
    };

    Shader() = default;

    /// The shader of that name among the files of resources/shaders/ (the first in file-name
    /// order), loading it the first time; empty when there is none. The name only ever selects
    /// among the files there.
    static Ref<Shader> Find(std::string_view name);

    const std::vector<Pass>& passes() const { return passes_; }
    int passCount() const { return static_cast<int>(passes_.size()); }

    static void Reflect(TypeBuilder<Shader>& t) {
        t.Field("name", &Shader::shaderName_, kSerialized);
        t.Field("passes", &Shader::passes_, kSerialized);
    }

protected:
    void OnAfterRead() override;

private:
    std::string shaderName_;
    std::vector<Pass> passes_;
};

}  // namespace platform
