#pragma once
// Shark: circles a sunken boat, its fin turning with it. When the wreck's encounter ends with the
// survivor still waiting, the fin leaves the shark and chases the swimming survivor; within 10
// units it turns, goes under where the survivor is, the death effect plays, and 5 s after the
// catch "ShUsCm" is saved true and the fin is destroyed. With nobody to chase the shark sinks.
//
// The survivor may be gone before the fin gets there (drowned, destroyed): the fin then sinks and
// is destroyed instead of staying behind, and an eating routine already under way goes on at the
// survivor's last position.

#include <string_view>

#include "game/world/CharacterBase.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Transform.h"

class Shark : public platform::Component {
    KELMO_OBJECT(Shark, platform::Component, "Shark")
public:
    enum class EState { CIRCLE_BOAT = 0, SWIM_AFTER_SURVIVOR = 1, EAT_SURVIVOR = 2 };

    static constexpr std::string_view SAVE_KEY_USED_CAMERA = "ShUsCm";
    static constexpr const char* DEBUG_LOG_PREFIX = "[Shark] ";
    /// The fin starts eating within this distance of the survivor.
    static constexpr float EAT_DISTANCE = 10.0f;

    Shark() = default;

    EState _pState() const { return _state; }

    void KillSurvivor(platform::Ref<CharacterBase> survivor);
    /// The shark goes down (with the fin, while it is attached).
    void Sink();
    void SwitchState(EState state);

    static void Reflect(platform::TypeBuilder<Shark>& t);

    // Designer fields.
    /// Degrees per second.
    float _rotateSpeed = 0.0f;
    /// Units per second.
    float _chaseSpeed = 0.0f;
    platform::Ref<platform::Transform> _fin;
    platform::Ref<platform::ParticleEffect> _deathPfx;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    platform::Routine EatSurvivor();
    /// Sinks the detached fin and destroys it; once.
    void LoseFin();
    /// The survivor's position while it lives, else where it was last seen.
    platform::Vector3 SurvivorPosition();

    EState _state = EState::CIRCLE_BOAT;
    platform::Ref<CharacterBase> _survivor;
    platform::Vector3 _survivorLastPosition;
    bool _finLost = false;
};
