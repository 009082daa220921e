#pragma once
// SystemInfo: the hardware and graphics facts the device reports about itself, and its unique
// identifier. Headless the device is one fixed phone (`SystemFacts`' defaults), as the screen
// is a fixed 1080 x 1920, so every run on every machine sees the same device; the host or a
// test sets any fact with `SetFacts`. The operating-system description is DeviceInfo's.

#include <string>
#include <string_view>

namespace platform {

/// What kind of device runs the program.
enum class DeviceKind { Unknown, Handheld, Console, Desktop };
/// The graphics interface the device draws with.
enum class GraphicsInterface { None, Headless, OpenGLES, Vulkan };
/// How far textures whose sides are not powers of two are supported.
enum class TextureSupport { None, Restricted, Full };

/// "Unknown", "Handheld", "Console", "Desktop".
std::string_view NameOf(DeviceKind kind);
/// "None", "Headless", "OpenGLES", "Vulkan".
std::string_view NameOf(GraphicsInterface graphicsInterface);
/// "None", "Restricted", "Full".
std::string_view NameOf(TextureSupport support);

struct SystemFacts {
    std::string deviceModel = "Kelmo Headless Phone";
    /// The name the user gave the device.
    std::string deviceName = "Headless phone";
    DeviceKind deviceKind = DeviceKind::Handheld;
    /// The largest texture side, in pixels.
    int maxTextureSize = 8192;
    TextureSupport nonPowerOfTwoTextures = TextureSupport::Full;
    int processorCount = 8;
    std::string processorType = "ARMv8 64-bit (8 cores)";
    /// Main memory in megabytes.
    int systemMemoryMB = 4096;
    /// How many render targets can be drawn into at once.
    int renderTargetCount = 8;
    bool supports3DTextures = true;
    bool supportsAccelerometer = true;
    bool supportsComputeShaders = true;
    bool supportsGyroscope = true;
    bool supportsImageEffects = true;
    bool supportsLocationService = true;
    bool supportsRenderTextures = true;
    bool supportsRenderToCubemap = true;
    bool supportsShadows = true;
    bool supportsSparseTextures = false;
    bool supportsVibration = true;
    int graphicsDeviceId = 0;
    std::string graphicsDeviceName = "Kelmo headless renderer";
    GraphicsInterface graphicsInterface = GraphicsInterface::Headless;
    std::string graphicsVendor = "Kelmo";
    int graphicsVendorId = 0;
    std::string graphicsVersion = "Headless 1.0";
    /// Graphics memory in megabytes.
    int graphicsMemoryMB = 2048;
    bool graphicsMultiThreaded = false;
    /// The shader capability level (45 for 4.5).
    int shaderLevel = 45;
    /// The device's unique identifier: 32 lower-case hexadecimal digits; empty when the device
    /// gives none.
    std::string deviceUniqueIdentifier = "4b656c6d6f48656164706c65737331aa";
};

class SystemInfo {
public:
    /// The current engine's device facts (a process default without an engine).
    static const SystemFacts& facts();
    /// Replaces every fact.
    static void SetFacts(SystemFacts facts);
    static const std::string& operatingSystem();
    static const std::string& deviceUniqueIdentifier() { return facts().deviceUniqueIdentifier; }
};

}  // namespace platform
