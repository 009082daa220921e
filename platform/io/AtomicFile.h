#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a new
// temporary file in the target's folder, are flushed to the device, and the temporary file is
// then renamed over the target in one step. On any failure the temporary file is removed and
// the target is left as it was.

#include <string>
#include <string_view>

namespace platform {

/// Writes `bytes` as the whole file at `path` (created or replaced). The folder must exist.
/// Throws IOError, whose message names the failing step and the system's reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
