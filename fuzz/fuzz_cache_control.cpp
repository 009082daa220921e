// CACHE-CONTROL values of a stored download: any text gives a lifetime of -1 (stale) or a
// positive number of seconds, never 0, and only a value holding a max-age directive can give a
// positive one.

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
    Require(seconds == -1 || seconds > 0, "a lifetime is -1 or positive", value);
    if (value.find("max-age") == std::string_view::npos)
        Require(seconds == -1, "only max-age gives a lifetime", value);
    return 0;
}
