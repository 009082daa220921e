#pragma once
// SaveDataLoadHook: the save facade's static load hook, run by the engine once before the
// first scene (in no fixed order with the engine's other load hooks). It sets the facade up
// (default back-end over the preferences store, global group reading its key list), loads at
// once when the application's opening has already been handled, and then subscribes the
// facade's `Load` to the application's open event and its `Save` to the close event (each
// subscription makes sure the open/close tracker exists).

namespace VeskaEngine::SaveData {

class SaveDataLoadHook {
public:
    SaveDataLoadHook() = delete;
    static void StaticInit();
};

}  // namespace VeskaEngine::SaveData
