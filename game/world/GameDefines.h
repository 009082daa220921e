#pragma once
// GameDefines: the game's shared vocabulary: the sea level, the player's tag, the physics layer
// masks, the animator parameter hashes and layer indices, and the game's enumerations. Every
// constant is fixed for the life of the program.
//
// Animator parameters: "MoveSpeed" is a float; "IsWaving", "IsJumping", "IsFishing",
// "IsWorkingNet" and "IsRetrieve" are booleans; "Swim", "Board", "Catch" and "Drown" are
// triggers; "Dive" is a trigger for the player's dive and a boolean for the crew's escape from
// the shark.

#include <string_view>

#include "platform/anim/AnimationController.h"
#include "platform/reflect/ValueType.h"

class GameDefines {
public:
    GameDefines() = delete;

    /// World height of the sea surface; heights in the game are measured from it.
    static constexpr float WATER_LEVEL = 0.0f;
    /// Tag of the player character's collider.
    static constexpr std::string_view TAG_PLAYER = "Player";
    /// Layer 6: the boat's walkable surfaces.
    static constexpr int LAYER_BOAT = 1 << 6;
    /// Layer 7: obstacles.
    static constexpr int LAYER_OBSTACLE = 1 << 7;

    static inline const int ANIM_MOVE_SPEED_STRINGTOHASH = platform::AnimNameHash("MoveSpeed");
    static inline const int ANIM_IS_WAVING_STRINGTOHASH = platform::AnimNameHash("IsWaving");
    static inline const int ANIM_JUMP_STRINGTOHASH = platform::AnimNameHash("IsJumping");
    static inline const int ANIM_DIVE_STRINGTOHASH = platform::AnimNameHash("Dive");
    static inline const int ANIM_SWIM_STRINGTOHASH = platform::AnimNameHash("Swim");
    static inline const int ANIM_BOARD_STRINGTOHASH = platform::AnimNameHash("Board");
    static inline const int ANIM_IS_FISHING_STRINGTOHASH = platform::AnimNameHash("IsFishing");
    static inline const int ANIM_CATCH_STRINGTOHASH = platform::AnimNameHash("Catch");
    static inline const int ANIM_IS_WORKING_NET = platform::AnimNameHash("IsWorkingNet");
    static inline const int ANIM_IS_RETRIEVE = platform::AnimNameHash("IsRetrieve");
    static inline const int ANIM_DROWN = platform::AnimNameHash("Drown");

    /// Animation layer of walking.
    static constexpr int ANIMATOR_LOCOMOTION_LAYER = 1;
    /// Animation layer of swimming.
    static constexpr int ANIMATOR_SWIM_LAYER = 2;

    /// What a character is doing; characters change it only by switching behaviour.
    enum class EBehaviour {
        NONE = 0,
        WALK_BOAT = 1,
        DIVE = 2,
        SWIM = 3,
        BOARD = 4,
        JUMP = 5,
        PURCHASING = 6,
        ROAM = 7,
        WALK_TO_INTERACTABLE = 8,
        WORK = 9,
        ON_SUNKEN_BOAT = 10,
        RETURN_TO_BOAT = 11,
        JUMP_TO_ENCOUNTER = 12,
        WALK_ENCOUNTER = 13,
        JUMP_TO_BOAT = 14,
        SWIM_FROM_SHARK = 15
    };

    enum class EResourceType { NULL_ = -1, WOOD = 0, PLASTIC = 1 };

    enum class EFishType { NULL_ = -1, CLOWNFISH = 0, TUNA = 1, WHALE = 2 };

    enum class ERodState { IDLE = 0, CAST = 1, FISHING = 2, CATCH = 3, HULL_FULL = 4 };

    enum class ENetState { IDLE = 0, CAST = 1, GATHERING = 2, RETRIEVE = 3 };

    enum class EInteractableType {
        NONE = -1,
        CABIN = 0,
        HULL = 1,
        ROD = 2,
        NET = 3,
        HARPOON = 4,
        PURCHASE = 5,
        JUMP = 6,
        BOARD_BOAT = 7,
        ENCOUNTER = 8,
        CLAW = 9
    };

    enum class EEncounterType { SUNKEN_BOAT = 0, MERCHANT = 1, GARBAGE_ISLAND = 2 };
};

KELMO_ENUM(GameDefines::EBehaviour, "GameDefines.EBehaviour",
           {{GameDefines::EBehaviour::NONE, "NONE"},
            {GameDefines::EBehaviour::WALK_BOAT, "WALK_BOAT"},
            {GameDefines::EBehaviour::DIVE, "DIVE"},
            {GameDefines::EBehaviour::SWIM, "SWIM"},
            {GameDefines::EBehaviour::BOARD, "BOARD"},
            {GameDefines::EBehaviour::JUMP, "JUMP"},
            {GameDefines::EBehaviour::PURCHASING, "PURCHASING"},
            {GameDefines::EBehaviour::ROAM, "ROAM"},
            {GameDefines::EBehaviour::WALK_TO_INTERACTABLE, "WALK_TO_INTERACTABLE"},
            {GameDefines::EBehaviour::WORK, "WORK"},
            {GameDefines::EBehaviour::ON_SUNKEN_BOAT, "ON_SUNKEN_BOAT"},
            {GameDefines::EBehaviour::RETURN_TO_BOAT, "RETURN_TO_BOAT"},
            {GameDefines::EBehaviour::JUMP_TO_ENCOUNTER, "JUMP_TO_ENCOUNTER"},
            {GameDefines::EBehaviour::WALK_ENCOUNTER, "WALK_ENCOUNTER"},
            {GameDefines::EBehaviour::JUMP_TO_BOAT, "JUMP_TO_BOAT"},
            {GameDefines::EBehaviour::SWIM_FROM_SHARK, "SWIM_FROM_SHARK"}})

KELMO_ENUM(GameDefines::EResourceType, "GameDefines.EResourceType",
           {{GameDefines::EResourceType::NULL_, "NULL"},
            {GameDefines::EResourceType::WOOD, "WOOD"},
            {GameDefines::EResourceType::PLASTIC, "PLASTIC"}})

KELMO_ENUM(GameDefines::EFishType, "GameDefines.EFishType",
           {{GameDefines::EFishType::NULL_, "NULL"},
            {GameDefines::EFishType::CLOWNFISH, "CLOWNFISH"},
            {GameDefines::EFishType::TUNA, "TUNA"},
            {GameDefines::EFishType::WHALE, "WHALE"}})

KELMO_ENUM(GameDefines::ERodState, "GameDefines.ERodState",
           {{GameDefines::ERodState::IDLE, "IDLE"},
            {GameDefines::ERodState::CAST, "CAST"},
            {GameDefines::ERodState::FISHING, "FISHING"},
            {GameDefines::ERodState::CATCH, "CATCH"},
            {GameDefines::ERodState::HULL_FULL, "HULL_FULL"}})

KELMO_ENUM(GameDefines::ENetState, "GameDefines.ENetState",
           {{GameDefines::ENetState::IDLE, "IDLE"},
            {GameDefines::ENetState::CAST, "CAST"},
            {GameDefines::ENetState::GATHERING, "GATHERING"},
            {GameDefines::ENetState::RETRIEVE, "RETRIEVE"}})

KELMO_ENUM(GameDefines::EInteractableType, "GameDefines.EInteractableType",
           {{GameDefines::EInteractableType::NONE, "NONE"},
            {GameDefines::EInteractableType::CABIN, "CABIN"},
            {GameDefines::EInteractableType::HULL, "HULL"},
            {GameDefines::EInteractableType::ROD, "ROD"},
            {GameDefines::EInteractableType::NET, "NET"},
            {GameDefines::EInteractableType::HARPOON, "HARPOON"},
            {GameDefines::EInteractableType::PURCHASE, "PURCHASE"},
            {GameDefines::EInteractableType::JUMP, "JUMP"},
            {GameDefines::EInteractableType::BOARD_BOAT, "BOARD_BOAT"},
            {GameDefines::EInteractableType::ENCOUNTER, "ENCOUNTER"},
            {GameDefines::EInteractableType::CLAW, "CLAW"}})

KELMO_ENUM(GameDefines::EEncounterType, "GameDefines.EEncounterType",
           {{GameDefines::EEncounterType::SUNKEN_BOAT, "SUNKEN_BOAT"},
            {GameDefines::EEncounterType::MERCHANT, "MERCHANT"},
            {GameDefines::EEncounterType::GARBAGE_ISLAND, "GARBAGE_ISLAND"}})
