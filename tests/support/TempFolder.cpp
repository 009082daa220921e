/*
 * Creates uniquely named folders and deletes a TempFolder's whole tree when the object ends.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace kelmo::test {

std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer that ends in a null
    // character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return std::string(buffer.data());
}

TempFolder::~TempFolder() {
    // Failed removals are ignored, because a destructor must not throw.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace kelmo::test
