// CACHE-CONTROL values of a stored download: any text gives a lifetime in seconds that is never
// 0 (0 means "no lifetime checks", which only a missing header gives), and only a value holding a
// max-age directive can give one other than -1 (stale). A negative max-age is kept as it stands;
// like -1, any lifetime below 1 second makes the copy stale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/DownloadCacheFiles.h"
#include "fuzz/FuzzSupport.h"

using kelmo::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const std::int64_t seconds = DownloadCacheFiles::ParseCacheControlSeconds(value);
    Require(seconds != 0, "a lifetime is never 0", value);
    if (value.find("max-age") == std::string_view::npos)
        Require(seconds == -1, "only max-age gives a lifetime", value);
    return 0;
}
