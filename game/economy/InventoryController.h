#pragma once
// InventoryController: what the player owns apart from coins: an amount per resource type and an
// amount per fish type (the fish in the hull). The state is game-wide and static; the controller
// is a start-up job that loads it once and writes it back on every save event of the save
// facade.
//
// Saved data (global group): "ic_" holds the inventory as the record serializer's compact JSON,
// e.g. {"_resources":[{"_type":0,"_amount":1}],"_fish":[]}, and "ic_h" the SHA-256 of exactly
// that text as 64 lowercase hex digits. A missing key, a digest that does not match (compared
// exactly, so upper-case hex does not match) or text that does not read as an inventory gives
// the empty inventory, silently; the next save overwrites the keys. Loading raises no event.
//
// Until the job has run there is no inventory: changes do nothing, queries report empty results.
// Entries are kept once made, also at 0, and saved so. Amounts have no lower bound (callers check
// first); they stop at the limits of an int instead of wrapping. Main thread only; the events are
// raised inside the changing call.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/GameDefines.h"
#include "platform/core/Event.h"
#include "platform/reflect/Reflection.h"
#include "runtime/startup/InitialisationObject.h"

class InventoryController : public InitialisationObject {
    KELMO_OBJECT(InventoryController, InitialisationObject, "InventoryController")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[InventoryController] ";
    static constexpr std::string_view SAVE_KEY = "ic_";
    static constexpr std::string_view SAVE_KEY_HASH = "ic_h";

    /// An amount of one resource type (also one requirement line of a boat upgrade).
    struct Resource {
        KELMO_RECORD(Resource, "InventoryController.Resource")
    public:
        Resource() = default;
        Resource(GameDefines::EResourceType type, int amount) : _type(type), _amount(amount) {}
        GameDefines::EResourceType _type = GameDefines::EResourceType::WOOD;
        int _amount = 0;
        static void Reflect(platform::TypeBuilder<Resource>& t);
    };

    /// An amount of one fish type.
    struct Fish {
        KELMO_RECORD(Fish, "InventoryController.Fish")
    public:
        Fish() = default;
        Fish(GameDefines::EFishType type, int amount) : _type(type), _amount(amount) {}
        GameDefines::EFishType _type = GameDefines::EFishType::CLOWNFISH;
        int _amount = 0;
        static void Reflect(platform::TypeBuilder<Fish>& t);
    };

    /// The saved record: one entry per type in practice, in the order the types were first added.
    struct Inventory {
        KELMO_RECORD(Inventory, "InventoryController.Inventory")
    public:
        std::vector<Resource> _resources;
        std::vector<Fish> _fish;

        /// Adds to the first entry of the type, or appends an entry; then the resource event.
        void AddResource(GameDefines::EResourceType type, int amount);
        /// Takes from the first entry of the type, then the resource event; without an entry of
        /// the type nothing changes and nothing is raised.
        void RemoveResource(GameDefines::EResourceType type, int amount);
        void AddFish(GameDefines::EFishType type, int amount);
        void RemoveFish(GameDefines::EFishType type, int amount);
        /// Raise the controller's events.
        void OnInventoryChanged();
        void OnFishChanged();

        static void Reflect(platform::TypeBuilder<Inventory>& t);
    };

    InventoryController() = default;

    /// The player's inventory; null until the start-up job has run.
    static Inventory* _pInventory() { return _inventory.get(); }
    /// Raised after every change of a resource amount.
    static platform::Event<>& _OnInventoryChanged();
    /// Raised after every change of a fish amount.
    static platform::Event<>& _OnNumFishChanged();

    static void AddInventory(GameDefines::EResourceType resourceType, int amount);
    static void RemoveResource(GameDefines::EResourceType resourceType, int amount);
    static void AddFish(GameDefines::EFishType type, int amount);
    static void RemoveFish(GameDefines::EFishType type, int amount);
    /// Some entry of the type holds more than 0.
    static bool HasResource(GameDefines::EResourceType resourceType);
    /// The sum of all fish amounts; 0 without an inventory.
    static int GetNumFish();
    /// `fishType` becomes the type of the first fish entry above 0 and the result is true; when
    /// there is none (or no inventory yet) it becomes NULL_ and the result is false.
    static bool TryGetFishType(GameDefines::EFishType& fishType);
    /// SHA-256 of the UTF-8 bytes of `saveString`, as 64 lowercase hex digits.
    static std::string CryptoHash(std::string_view saveString);
    static void AddDebug() {}

    /// The job's start: subscribes `Save` to the save event, loads, and finishes at once.
    void startInitialising() override;
    /// The save-event handler: writes "ic_" and "ic_h"; nothing without an inventory.
    static void Save();

private:
    static void Load();

    static inline std::unique_ptr<Inventory> _inventory;
};
