#pragma once
// The host's report of the start-up jobs: once a loaded scene holds the start-up facade, the
// host writes each job's start and finish and the facade's finished event to the log, with the
// frame they happened in. The framework itself stays silent about them.

namespace kelmo::app {

/// Subscribes to scene loads; call once, after the engine is made.
void ReportStartUpJobs();

}  // namespace kelmo::app
