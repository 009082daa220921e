#pragma once
// LowFidelityMaterialLookUp: the project's table of cheaper materials, one row per normal
// material. A designer data asset, reached as a data-asset singleton (its file is the
// resource named "LowFidelityMaterialLookUp"). The map is built when the singleton is first
// acquired; before that the rows are searched in order. Should two rows name one normal
// material, the first counts and the later ones are reported as a warning when the map is
// built.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Material.h"
#include "runtime/startup/VeskaDataAssetSingleton.h"

class LowFidelityMaterialLookUp : public VeskaDataAssetSingleton<LowFidelityMaterialLookUp> {
    KELMO_OBJECT(LowFidelityMaterialLookUp, VeskaDataAssetSingleton<LowFidelityMaterialLookUp>,
                 "LowFidelityMaterialLookUp")
public:
    static constexpr const char* LOG_TAG = "[LowFidelityMaterialLookUp] ";

    struct Row {
        KELMO_RECORD(Row, "LowFidelityMaterialLookUp.Row")
    public:
        platform::Ref<platform::Material> _normalMaterial;
        platform::Ref<platform::Material> _loFiMaterial;

        static void Reflect(platform::TypeBuilder<Row>& t) {
            t.Field("_normalMaterial", &Row::_normalMaterial, platform::kSerialized);
            t.Field("_loFiMaterial", &Row::_loFiMaterial, platform::kSerialized);
        }
    };

    LowFidelityMaterialLookUp() = default;

    /// The low-fidelity material of `normalMaterial`; empty for none or for a material no row
    /// names.
    platform::Ref<platform::Material> GetLowFidelityMaterial(
        const platform::Ref<platform::Material>& normalMaterial) const;

    static void Reflect(platform::TypeBuilder<LowFidelityMaterialLookUp>& t) {
        t.Field("_rows", &LowFidelityMaterialLookUp::_rows, platform::kSerialized);
    }

    /// Designer data.
    std::vector<Row> _rows;

protected:
    /// Builds the map from the rows that name a normal material, in row order.
    void Initialise() override;

private:
    // Keyed by the normal material's instance id.
    std::unordered_map<std::int32_t, platform::Ref<platform::Material>> _dict;
    bool _isBuilt = false;
};
