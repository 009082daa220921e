/*
 * Creates, writes, flushes, closes and renames in that order, and each failing step ends in Fail,
 * which throws. Until the rename the target is not touched, so cleaning up means removing only the
 * temporary file.
 */
#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/Errors.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw IOError(what + " '" + path + "': " + std::strerror(error));
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty())
        throw IOError("Cannot write a file without a path");
    // mkstemp needs a writable template; the temporary name lives beside the target so that
    // the rename never crosses file systems.
    std::string temporary = path + ".tmp-XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        Fail("Cannot create a file beside", path, errno);
    // mkstemp filled in the X characters in place; the real name is copied back because unlink and
    // rename need it.
    temporary.assign(name.data());

    // The error is passed in by value, since close and unlink may overwrite errno before the
    // message is built.
    auto abandon = [&](const std::string& what, int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        Fail(what, path, error);
    };
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            abandon("Cannot write", errno);
        }
        // write may accept fewer bytes than asked, so the loop continues from the first unwritten
        // one.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0)
        abandon("Cannot flush", errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot close", path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot replace", path, error);
    }
}

}  // namespace platform
