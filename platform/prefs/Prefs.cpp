/*
 * Resolves the current store anew on each call, so values written to the fallback are not carried
 * into one installed later.
 */
#include "platform/prefs/Prefs.h"

#include "platform/prefs/MemoryPrefsStore.h"

namespace platform {

namespace {
IPrefsStore* g_installed = nullptr;

IPrefsStore& Fallback() {
    static MemoryPrefsStore store;
    return store;
}
}  // namespace

void Prefs::Install(IPrefsStore* store) {
    g_installed = store;
}
IPrefsStore& Prefs::Current() {
    return g_installed ? *g_installed : Fallback();
}

}  // namespace platform
