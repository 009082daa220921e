#pragma once
// Analytics: the stand-in for the usage-analytics service. It sends nothing anywhere; it
// counts its starts (per engine) and logs one line on the first.

namespace platform {

class Analytics {
public:
    static void Start();
    /// How often `Start` ran in this engine.
    static int startCount();
};

}  // namespace platform
