/*
 * Ties loading and saving of the store to the application's opening and closing.
 */
#include "runtime/savedata/SaveDataLoadHook.h"

#include "platform/core/Delegate.h"
#include "runtime/lifecycle/AppOpenCloseEvents.h"
#include "runtime/savedata/SaveDataFacade.h"

namespace VeskaEngine::SaveData {

void SaveDataLoadHook::StaticInit() {
    SaveDataFacade::_pDefaultBackend();  // first use: the facade sets itself up
    // The hook has no fixed place in the start order, so the opening may already be past; this
    // load makes up for it.
    if (AppOpenCloseEvents::_pHasHandledAppOpen())
        SaveDataFacade::Load();
    AppOpenCloseEvents::_pOnAppOpen().Subscribe(platform::Delegate<void()>(&SaveDataFacade::Load));
    AppOpenCloseEvents::_pOnAppClose().Subscribe(platform::Delegate<void()>(&SaveDataFacade::Save));
}

}  // namespace VeskaEngine::SaveData
