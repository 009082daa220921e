/*
 * Keeps the one process-wide host pointer; Current() throws while it is null, and Install() hands
 * the same host to CallbackKeeper.
 */
#include "platform/scene/SceneHost.h"

#include "platform/core/Errors.h"

namespace platform {

namespace {
SceneHost* g_host = nullptr;
}  // namespace

SceneHost& SceneHost::Current() {
    if (!g_host)
        throw InvalidOperationError("No engine is running");
    return *g_host;
}

SceneHost* SceneHost::TryCurrent() noexcept {
    return g_host;
}

void SceneHost::Install(SceneHost* host) noexcept {
    g_host = host;
    CallbackKeeper::Install(host);
}

}  // namespace platform
