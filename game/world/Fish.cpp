#include "game/world/Fish.h"

#include "platform/scene/SceneObject.h"

KELMO_REGISTER_TYPE(Fish)

void Fish::ReturnToPool() {
    if (_prefabPool)
        _prefabPool->ReturnToPool(platform::Ref<platform::SceneObject>(&sceneObject()));
}
