#pragma once
// The host's report of the start-up jobs: once a loaded scene holds the start-up facade, the
// host writes each job's start and finish and the facade's finished event to the log, with the
// frame they happened in. The framework itself stays silent about them. The summary also
// tells how the fidelity switch judged the device.

#include <string>

namespace kelmo::app {

/// Subscribes to scene loads; call once, after the engine is made.
void ReportStartUpJobs();

/// "fidelity: device score 1455, low fidelity: no, quality level: High"; read while the
/// content still runs (before the quit). Names the missing switch when the content has none.
std::string FidelitySummary();

}  // namespace kelmo::app
