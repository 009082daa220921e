/*
 * Finds the surface a link belongs to by walking up its object's parents, and registers the link
 * on waking.
 */
#include "platform/navigation/NavLink.h"

#include "platform/navigation/NavSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// Searched on each call, so a link moved under another surface changes owner.
NavSurface* NavLink::surface() const {
    for (const SceneObject* o = &sceneObject(); o; o = o->parent()) {
        if (NavSurface* s = o->FindComponent<NavSurface>().Get())
            return s;
    }
    return nullptr;
}

void NavLink::OnWake() {
    if (NavigationSystem* system = NavigationSystem::TryCurrent())
        system->Add(*this);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::NavLink)
