#pragma once
// DataFolderLock: the claim of one process on a data folder for as long as the object lives.
//
// The lock is an exclusive advisory lock on the file "data-folder.lock" in the folder, taken
// without waiting. A second claim on the same folder fails, from another process or from this
// one; the claim ends when the object is destroyed or the process ends, however it ends, so a
// killed run never leaves the folder claimed. The lock file itself stays in the folder.

#include <string>

#include "platform/core/Errors.h"

namespace platform {

/// The data folder is claimed by another process, or no lock can be taken in it.
class DataFolderLockError : public IOError {
public:
    using IOError::IOError;
    const char* TypeName() const noexcept override { return "DataFolderLockError"; }
};

class DataFolderLock {
public:
    static constexpr const char* kFileName = "data-folder.lock";

    /// Claims `folder` (which must exist). Throws DataFolderLockError naming the folder and the
    /// cause when another claim holds it or the lock file cannot be made or locked.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    int fd_ = -1;
};

}  // namespace platform
