#pragma once
// BoatWake: the foam behind the boat. While the world moves faster than 1 unit a second the foam
// scrolls and the wake sits where it was placed; at 1 or slower the foam stops and the wake sinks
// 3 units out of sight. It eases towards its place each frame and writes the foam speed into
// the overrides of every renderer it found on wake. Nothing happens without a game manager.

#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class BoatWake : public platform::Component {
    KELMO_OBJECT(BoatWake, platform::Component, "BoatWake")
public:
    /// The wake material's vector property of the foam's scrolling.
    static constexpr std::string_view MAT_FOAM_SPEED_PARAM = "_FoamSpeed";

    BoatWake() = default;

    static void Reflect(platform::TypeBuilder<BoatWake>& t);

    // Designer field.
    /// The foam's scrolling while the world moves.
    platform::Vector4 DEFAULT_FOAM_DIRECTION{-0.7f, 0.0f, 0.0f, 0.0f};

protected:
    /// Takes the renderers of this object and its active descendants and the local position.
    void OnWake() override;
    void OnFrame() override;

private:
    std::vector<platform::Ref<platform::Renderer>> _wakeRens;
    platform::MaterialOverrides _mpb;
    platform::Ref<platform::Transform> _transform;
    platform::Vector3 _originPosition;
};
