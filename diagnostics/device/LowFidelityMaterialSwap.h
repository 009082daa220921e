#pragma once
// LowFidelityMaterialSwap: on a low-fidelity device, replaces renderer materials by cheaper
// ones when it wakes; it asks the fidelity switch once and never undoes the swap.
//
// The swap function follows from the two designer materials:
//   `_lowFiMaterial` set,   `_specificNormalMaterial` empty: every material becomes `_lowFiMaterial`;
//   both set:                                                only `_specificNormalMaterial` does;
//   `_lowFiMaterial` empty, `_specificNormalMaterial` set:   only that one, to the lookup's material;
//   both empty:                                              every material, to the lookup's material.
// The lookup is the LowFidelityMaterialLookUp singleton; a material it has no row for is kept.
// Each object's first renderer with a shared material in its first slot is swapped, that slot
// only; with `_affectChildren` the whole subtree is (parents first, children in order, inactive
// ones included).

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

class LowFidelityMaterialSwap : public platform::Component {
    KELMO_OBJECT(LowFidelityMaterialSwap, platform::Component, "LowFidelityMaterialSwap")
public:
    using DSwapFunction = void (LowFidelityMaterialSwap::*)(
        platform::Renderer& renderer, const platform::Ref<platform::Material>& normalMaterial);

    LowFidelityMaterialSwap() = default;

    /// Swaps now, whatever the switch reads.
    void DoSwap();
    void DoSwap_Default(platform::Renderer& renderer,
                        const platform::Ref<platform::Material>& normalMaterial);
    void DoSwap_Specific(platform::Renderer& renderer,
                         const platform::Ref<platform::Material>& normalMaterial);
    void DoSwap_LookUp(platform::Renderer& renderer, const platform::Ref<platform::Material>& normalMaterial);
    void DoSwap_SpecificLookUp(platform::Renderer& renderer,
                               const platform::Ref<platform::Material>& normalMaterial);

    static void Reflect(platform::TypeBuilder<LowFidelityMaterialSwap>& t) {
        t.Field("_lowFiMaterial", &LowFidelityMaterialSwap::_lowFiMaterial, platform::kSerialized);
        t.Field("_specificNormalMaterial", &LowFidelityMaterialSwap::_specificNormalMaterial,
                platform::kSerialized);
        t.Field("_affectChildren", &LowFidelityMaterialSwap::_affectChildren, platform::kSerialized);
    }

    // Designer fields.
    platform::Ref<platform::Material> _lowFiMaterial;
    platform::Ref<platform::Material> _specificNormalMaterial;
    bool _affectChildren = false;

protected:
    void OnWake() override;

private:
    void SwapLookedUp(platform::Renderer& renderer, const platform::Ref<platform::Material>& normalMaterial);
};
