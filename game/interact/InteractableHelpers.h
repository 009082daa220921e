#pragma once
// InteractableHelpers: what the workable devices (rods, nets) share: starting work for the
// player, or offering the crew-assign overlay while a crew member is free, and pulling the
// worker onto the device's stand point.

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Transform.h"

class CharacterBase;
class InteractableBase;

class InteractableHelpers {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[InteractableHelpers] ";
    /// Units (and interpolation) per second of the pull onto the stand point.
    static constexpr float CHARACTER_POS_ROT_SPEED = 5.0f;

    /// For the player, when it has no current interactable and is neither diving nor jumping:
    /// the device becomes its current interactable; a device that already has a worker is
    /// offered no further; otherwise the crew-assign overlay shows while a crew member is free,
    /// and the player starts working it when none is.
    static void OnWorkableInteractableStart(const platform::Ref<InteractableBase>& interactable);
    /// After a device's zone is left by anyone: the crew-assign overlay ends its flow if it is
    /// showing.
    static void OnWorkableInteractableEnd();
    /// Moves the worker towards the stand point (its height kept) and turns it towards
    /// `targetRot`, both by CHARACTER_POS_ROT_SPEED × deltaTime; a player pushing the stick is
    /// left alone.
    static void UpdateCharacterPositionAndRotation(const platform::Ref<platform::Transform>& standPoint,
                                                   platform::Quaternion targetRot,
                                                   const platform::Ref<CharacterBase>& character,
                                                   float deltaTime);
};
