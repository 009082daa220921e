#pragma once
// Temporary folders for tests.

#include <string>

namespace kelmo::test {

/// Creates a new empty folder under the system's temporary folder and returns its path.
std::string MakeTempFolder(const std::string& prefix);

/// A temporary folder removed with everything in it when the object ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "kelmo-") : path_(MakeTempFolder(prefix)) {}
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace kelmo::test
