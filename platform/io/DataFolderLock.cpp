#include "platform/io/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {
std::string Cause(int error) {
    return std::strerror(error);
}
}  // namespace

DataFolderLock::DataFolderLock(const std::string& folder) : folder_(folder) {
    const std::string file = (std::filesystem::path(folder) / kFileName).string();
    // Read-only is enough for the lock, and nothing is ever written to the file.
    fd_ = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        const int error = errno;
        throw DataFolderLockError("The data folder \"" + folder + "\" cannot be used: its lock file \"" +
                                  file + "\" cannot be opened: " + Cause(error));
    }
    // flock, not fcntl: its lock belongs to this open file, so a second claim from this same
    // process fails too, and closing another descriptor of the file does not drop it.
    int rc = 0;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            throw DataFolderLockError(
                "The data folder \"" + folder +
                "\" is in use by another run of the program; only one may use it at a time");
        }
        throw DataFolderLockError("The data folder \"" + folder + "\" cannot be locked: " + Cause(error));
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace platform
