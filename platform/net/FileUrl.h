#pragma once
// Local-file URLs of the HTTP client, resolved to a file that may be read:
// - "file://PATH": the device file at PATH, which must be absolute ("file:///data/x" names
//   /data/x); no host part, no percent-decoding.
// - "jar:file://PACKAGE!/assets/ENTRY": ENTRY inside the app package, where PACKAGE is the app
//   package folder (`Paths::appPackagePath()`). ENTRY is a relative path that stays inside the
//   package: no ".." part, no symbolic link leading out of it.
// Either must name a regular file (never a folder, device, pipe or socket).

#include <string>
#include <string_view>

namespace platform {

struct FileUrlTarget {
    /// The file to read; empty when refused.
    std::string path;
    /// Why the URL was refused; empty when `path` is set.
    std::string error;
};

/// The URL begins with "file://" or "jar:file://".
bool IsFileUrl(std::string_view url);

/// Resolves a local-file URL against the app package folder `appPackagePath`.
FileUrlTarget ResolveFileUrl(std::string_view url, std::string_view appPackagePath);

}  // namespace platform
