/*
 * Replaces shared materials on this object, or on its whole subtree, when the device is weak.
 * `OnWake` consults the fidelity facade and `DoSwap` does the work: it picks one swap function
 * from the designer fields, then applies it to each visited object that has a renderer and a
 * material. The lookup variants end in `SwapLookedUp`, which fetches the replacement from the
 * material table.
 */
#include "diagnostics/device/LowFidelityMaterialSwap.h"

#include "diagnostics/device/FidelityFacade.h"
#include "diagnostics/device/LowFidelityMaterialLookUp.h"
#include "platform/scene/SceneObject.h"

KELMO_REGISTER_TYPE(LowFidelityMaterialSwap)

void LowFidelityMaterialSwap::OnWake() {
    const auto fidelity = VeskaMonoSingleton<FidelityFacade>::_pInstance();
    if (fidelity && fidelity->_pIsLowFidelity())
        DoSwap();
}

void LowFidelityMaterialSwap::DoSwap() {
    // Chosen once, since the designer fields are the same for the whole visit.
    DSwapFunction swap = nullptr;
    if (_lowFiMaterial)
        swap = _specificNormalMaterial ? &LowFidelityMaterialSwap::DoSwap_Specific
                                       : &LowFidelityMaterialSwap::DoSwap_Default;
    else
        swap = _specificNormalMaterial ? &LowFidelityMaterialSwap::DoSwap_SpecificLookUp
                                       : &LowFidelityMaterialSwap::DoSwap_LookUp;

    const auto swapOne = [&](const platform::SceneObject& object) {
        const auto renderer = object.FindComponent<platform::Renderer>();
        // Returns true here as well, so that an object without a renderer does not end the subtree
        // visit before its children are reached.
        if (!renderer)
            return true;
        const auto material = renderer->sharedMaterial();
        if (material)
            (this->*swap)(*renderer, material);
        return true;
    };
    if (_affectChildren)
        sceneObject().VisitSubtree(true, swapOne);
    else
        swapOne(sceneObject());
}

void LowFidelityMaterialSwap::DoSwap_Default(platform::Renderer& renderer,
                                             const platform::Ref<platform::Material>&) {
    renderer.SetSharedMaterial(_lowFiMaterial);
}

void LowFidelityMaterialSwap::DoSwap_Specific(platform::Renderer& renderer,
                                              const platform::Ref<platform::Material>& normalMaterial) {
    // Compares with the material the renderer holds now, so one that was already swapped to a
    // different material no longer matches.
    if (normalMaterial == _specificNormalMaterial)
        renderer.SetSharedMaterial(_lowFiMaterial);
}

void LowFidelityMaterialSwap::DoSwap_LookUp(platform::Renderer& renderer,
                                            const platform::Ref<platform::Material>& normalMaterial) {
    SwapLookedUp(renderer, normalMaterial);
}

void LowFidelityMaterialSwap::DoSwap_SpecificLookUp(platform::Renderer& renderer,
                                                    const platform::Ref<platform::Material>& normalMaterial) {
    if (normalMaterial == _specificNormalMaterial)
        SwapLookedUp(renderer, normalMaterial);
}

// A material the table has no row for is kept: clearing it would leave the renderer drawing
// nothing.
void LowFidelityMaterialSwap::SwapLookedUp(platform::Renderer& renderer,
                                           const platform::Ref<platform::Material>& normalMaterial) {
    const auto lookUp = VeskaDataAssetSingleton<LowFidelityMaterialLookUp>::_pInstance();
    if (!lookUp)
        return;
    // The current material is the key, so repeated swaps can chain: with rows A to B and B to C, a
    // second `DoSwap` moves a renderer from B to C.
    const auto loFi = lookUp->GetLowFidelityMaterial(normalMaterial);
    if (loFi)
        renderer.SetSharedMaterial(loFi);
}
