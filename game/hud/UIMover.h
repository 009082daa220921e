#pragma once
// UIMover: a pooled flying icon on the game screen's canvas. A flight runs between a world point
// (seen through the main camera and turned into a canvas point each frame, so its end of the
// flight follows a moving camera) and a canvas point, or between two canvas points. It takes
// about 1 / speed seconds, arcs sideways along x by xOffset at mid-flight, shrinks towards half
// size, then runs its completion once and goes back to its pool. A completion belongs to one
// flight only: a reused icon never repeats an earlier one.

#include <optional>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSprite.h"
#include "runtime/pools/PrefabPool.h"

class UIMover : public platform::Component, public PrefabPool::IPoolCallbacks {
    KELMO_OBJECT(UIMover, platform::Component, "UIMover", PrefabPool::IPoolCallbacks)
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[UIMover] ";
    /// Squared distance to the end at which a flight has arrived.
    static constexpr float DEST_DIST_SQRD = 0.0001f;

    enum class EMoveType { SCREEN_TO_WORLD = 0, WORLD_TO_SCREEN = 1, SCREEN_TO_SCREEN = 2 };

    UIMover() = default;

    /// Sets up and starts a flight; an omitted point keeps that field's previous value.
    void Begin(std::optional<platform::Vector3> startPos, std::optional<platform::Vector3> endPos,
               float speed, float xOffset, platform::Ref<platform::UiSprite> icon, EMoveType moveType,
               platform::Delegate<void()> onComplete);
    /// One step of the flight; true once arrived.
    bool MoveToDestination();

    /// The canvas point of a world point seen by `camera` (zero without a screen facade).
    static platform::Vector3 WorldToCanvasPoint(const platform::Ref<platform::Camera>& camera,
                                                platform::Vector3 worldPoint);

    float _pProgress() const { return _moveDuration; }

    void OnInstantiated(PrefabPool& pool) override;
    void OnAllocatedFromPool() override;
    void OnReturnToPool() override {}

    static void Reflect(platform::TypeBuilder<UIMover>& t);

    // Designer field.
    platform::Ref<platform::UiImage> _image;

protected:
    void OnFrame() override;

private:
    platform::Ref<platform::RectTransform> _rect;
    platform::Ref<platform::Camera> _mainCamera;
    platform::Vector3 _worldPos;
    platform::Vector3 _end;
    platform::Vector3 _start;
    float _speed = 0.0f;
    float _xOffset = 0.0f;
    platform::Delegate<void()> _onComplete;
    float _moveDuration = 0.0f;
    platform::Ref<PrefabPool> _pool;
    EMoveType _moverType = EMoveType::WORLD_TO_SCREEN;
};
