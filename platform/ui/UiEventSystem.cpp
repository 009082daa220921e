/*
 * Runs the UI's part of a frame and finds what lies under a screen point. RunUiPhase brings
 * placement and layout up to date before it hands the current event system to its input module, so
 * hit tests made from there see this frame's rectangles. HitTest sorts the canvases and asks
 * Counts about their graphics, front to back, until one accepts the point. The lists of systems,
 * canvases and layouts are shared through UiState.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiGridLayout.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiInputModule.h"
#include "platform/ui/UiState.h"

namespace platform {

Ref<UiEventSystem> UiEventSystem::current() {
    const auto& systems = UiState::Current().eventSystems;
    // Walks from the end of the list; testing before decrementing keeps the unsigned index from
    // wrapping, also when the list is empty.
    for (std::size_t i = systems.size(); i-- > 0;) {
        UiEventSystem* system = systems[i].Get();
        if (system && system->isActiveAndEnabled())
            return systems[i];
    }
    return {};
}

void UiEventSystem::OnEnable() {
    UiState::Enlist(UiState::Current().eventSystems, Ref<UiEventSystem>(this));
}

void UiEventSystem::OnDisable() {
    UiState::Delist(UiState::Current().eventSystems, Ref<UiEventSystem>(this));
}

bool UiEventSystem::Counts(const UiGraphic& graphic, const Canvas& canvas, Vector2 screenPoint,
                           const Ref<Camera>& camera) {
    if (!graphic.hitTarget() || !graphic.isActiveAndEnabled() || graphic.canvas() != &canvas)
        return false;
    const RectTransform* rect = graphic.rectTransform();
    if (!rect || !UiGeometry::RectContainsScreenPoint(*rect, screenPoint, camera))
        return false;
    // The walk starts at the graphic's own object and goes on to the root, past the canvas, so a
    // mask above the canvas clips as well. A mask whose object has no RectTransform clips nothing.
    for (const SceneObject* o = &graphic.sceneObject(); o; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const auto* mask = dynamic_cast<const RectMask*>(&o->GetComponentAt(i));
            if (!mask || !mask->IsAlive() || !mask->enabled())
                continue;
            const RectTransform* maskRect = o->FindComponent<RectTransform>().Get();
            if (maskRect && !UiGeometry::RectContainsScreenPoint(*maskRect, screenPoint, camera))
                return false;
        }
    }
    return UiGroup::CombinedFor(graphic.sceneObject()).blocksPointer;
}

UiEventSystem::Hit UiEventSystem::HitTest(Vector2 screenPoint) {
    struct Entry {
        Canvas* canvas;
        bool overlay;
        int order;
        std::size_t enabled;
    };
    std::vector<Entry> canvases;
    const auto& enabled = UiState::Current().canvases;
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        Canvas* canvas = enabled[i].Get();
        if (!canvas || !canvas->isActiveAndEnabled())
            continue;
        // A missing event camera alone does not make an overlay: a world space canvas without a
        // camera is sorted with the later group.
        canvases.push_back(
            {canvas, !canvas->eventCamera() && canvas->rootCanvas().renderMode() != RenderMode::WorldSpace,
             canvas->effectiveSortingOrder(), i});
    }
    // An overlay of order 1 comes before a camera canvas of order 5. Between two overlays of order
    // 2 at list places 0 and 3, the one at 3 comes first.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
        if (a.overlay != b.overlay)
            return a.overlay;
        if (a.order != b.order)
            return a.order > b.order;
        return a.enabled > b.enabled;
    });
    std::vector<UiGraphic*> graphics;
    for (const Entry& entry : canvases) {
        const Ref<Camera> camera = entry.canvas->eventCamera();
        graphics.clear();
        // The subtree may hold nested canvases, whose graphics are gathered here too. Counts turns
        // them down because their nearest canvas is another one, and they are tried under that
        // canvas's own entry.
        entry.canvas->sceneObject().VisitSubtree(false, [&](const SceneObject& o) {
            for (std::size_t i = 0; i < o.componentCount(); ++i)
                if (auto* g = dynamic_cast<UiGraphic*>(&o.GetComponentAt(i)); g && g->IsAlive())
                    graphics.push_back(g);
            return true;
        });
        for (std::size_t i = graphics.size(); i-- > 0;) {
            if (Counts(*graphics[i], *entry.canvas, screenPoint, camera))
                return {Ref<SceneObject>(&graphics[i]->sceneObject()), camera};
        }
    }
    return {};
}

void UiEventSystem::RunUiPhase() {
    UiState& state = UiState::Current();
    for (std::size_t i = 0; i < state.canvases.size(); ++i)
        if (Canvas* canvas = state.canvases[i].Get())
            canvas->RefreshPlacement();
    for (std::size_t i = 0; i < state.layouts.size(); ++i)
        if (UiGridLayout* layout = state.layouts[i].Get(); layout && layout->isActiveAndEnabled())
            layout->LayoutIfDirty();
    // Looked up only after the layouts, so placement and layout run even when no event system is
    // enabled.
    Ref<UiEventSystem> system = current();
    if (!system)
        return;
    const SceneObject& object = system->sceneObject();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        auto* module = dynamic_cast<UiInputModule*>(&object.GetComponentAt(i));
        // The first live and enabled module on the object gets the frame; returning here keeps a
        // second one from handling the same input again.
        if (module && module->IsAlive() && module->isActiveAndEnabled()) {
            module->Process(*system);
            return;
        }
    }
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::UiEventSystem)
