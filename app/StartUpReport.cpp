/*
 * Turns scene loads into log lines about the start-up jobs. Once ReportStartUpJobs has subscribed,
 * each load runs SceneLoaded, which looks for the facade, remembers it in g_watched and hooks the
 * job callbacks onto its events. FidelitySummary stands apart from that flow: it reads the
 * fidelity facade and the quality level when called and returns text instead of logging it.
 */
#include "app/StartUpReport.h"

#include <string>

#include "diagnostics/device/FidelityFacade.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/QualitySettings.h"
#include "platform/scene/Scene.h"
#include "runtime/startup/InitialisationFacade.h"

namespace kelmo::app {

namespace {

using Facade = VeskaMonoSingleton<InitialisationFacade>;

void Write(const std::string& what) {
    platform::Log::Info("start-up [frame " + std::to_string(platform::Time::frameCount()) + "]: " + what);
}

void JobStarted(JobManager::IJob* job) {
    Write("job '" + job->_pName() + "' started");
}
void JobFinished(JobManager::IJob* job) {
    Write("job '" + job->_pName() + "' finished");
}
void AllFinished() {
    Write("finished event: every start-up job has finished");
}

// The facade already reported on; a facade that survives later loads is reported once.
platform::Ref<InitialisationFacade> g_watched;

void SceneLoaded(platform::Scene& scene, platform::SceneLoadMode mode) {
    Write("scene '" + scene.name() + "' loaded" +
          (mode == platform::SceneLoadMode::Additive ? " additively" : ""));
    if (!Facade::_pExists())
        return;
    auto facade = Facade::_pInstance();
    JobManager* jobs = facade->_pJobManager();
    // A facade without a job manager leaves g_watched unset, so a later scene load tries it again.
    if (!jobs || facade == g_watched)
        return;
    g_watched = facade;
    Write("scene '" + scene.name() + "' holds the start-up facade on '" + facade->sceneObject().name() + "'");
    jobs->_pOnJobStarted().Subscribe(&JobStarted);
    jobs->_pOnJobFinished().Subscribe(&JobFinished);
    // A facade that has already finished gets one line now, in place of a subscription to its
    // finished event.
    if (facade->_pHasFinished()) {
        Write("no start-up job is waiting");
    } else {
        facade->_pOnFinished().Subscribe(&AllFinished);
    }
}

}  // namespace

void ReportStartUpJobs() {
    platform::Scenes::sceneLoaded().Subscribe(&SceneLoaded);
}

std::string FidelitySummary() {
    const std::string quality = "quality level: " + platform::QualitySettings::levelName();
    // Checked before _pInstance is asked for; both results end with the quality level, so it is
    // built first.
    if (!VeskaMonoSingleton<FidelityFacade>::_pExists())
        return "fidelity: the content has no fidelity switch, " + quality;
    const auto fidelity = VeskaMonoSingleton<FidelityFacade>::_pInstance();
    const bool low = fidelity->_pIsLowFidelity();
    return "fidelity: device score " + std::to_string(fidelity->_pDeviceScore()) +
           ", low fidelity: " + (low ? "yes" : "no") + ", " + quality;
}

}  // namespace kelmo::app
