#pragma once
// Application: settings of the running application as a whole. The target frame rate is kept
// and readable; the fixed-step host runs its frames at its own step and does not pace by it (a
// real-time host will).

namespace platform {

class Application {
public:
    /// The platform's own rate: the device decides.
    static constexpr int kPlatformDefaultFrameRate = -1;

    /// Frames per second the application asks for; kPlatformDefaultFrameRate until set.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace platform
