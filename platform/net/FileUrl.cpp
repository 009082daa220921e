/*
 * Decides whether a URL names a readable local file and yields either its path or the reason for
 * refusal. ResolveFileUrl picks the branch by scheme: device files need only an absolute path,
 * while package entries are first checked by their text and then with symbolic links resolved.
 * Both branches end in RequireRegularFile.
 */
#include "platform/net/FileUrl.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kJarScheme = "jar:file://";
constexpr std::string_view kPackageEntryPrefix = "assets/";

FileUrlTarget Refuse(std::string message) {
    return {{}, std::move(message)};
}

// Follows symbolic links, so a link to a regular file passes. Other status errors, such as a
// folder that may not be searched, are also reported as not found.
FileUrlTarget RequireRegularFile(const fs::path& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return Refuse("File not found: " + path.string());
    if (status.type() != fs::file_type::regular)
        return Refuse("Not a regular file: " + path.string());
    return {path.string(), {}};
}

// Absolute, lexically normal, without a trailing separator.
fs::path NormalFolder(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    // "/data/app/" has an empty file name, so its parent "/data/app" is taken. The root stays as
    // it is.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

// Compares whole path parts, so "/data/app2" is not inside "/data/app". The folder counts as
// inside itself.
bool IsInside(const fs::path& folder, const fs::path& path) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

FileUrlTarget ResolveDeviceFile(std::string_view path) {
    if (path.empty() || path.front() != '/')
        return Refuse("A file URL must name an absolute path");
    return RequireRegularFile(fs::path(std::string(path)));
}

FileUrlTarget ResolvePackageFile(std::string_view rest, std::string_view appPackagePath) {
    std::size_t bang = rest.find("!/");
    if (bang == std::string_view::npos)
        return Refuse("A package URL must name an entry after \"!/\"");
    if (appPackagePath.empty())
        return Refuse("There is no app package");
    // Only the package path is made absolute, so a relative path in the URL does not match it.
    fs::path package = NormalFolder(fs::absolute(fs::path(std::string(appPackagePath))));
    fs::path archive = NormalFolder(fs::path(std::string(rest.substr(0, bang))));
    if (archive != package)
        return Refuse("A package URL must name the app package");

    std::string_view entry = rest.substr(bang + 2);
    if (entry.substr(0, kPackageEntryPrefix.size()) != kPackageEntryPrefix) {
        return Refuse("A package entry must lie below \"assets/\"");
    }
    // The prefix is dropped, not mapped to a folder: "assets/a/b.txt" names "a/b.txt" directly
    // below the package.
    fs::path relative = fs::path(std::string(entry.substr(kPackageEntryPrefix.size())));
    // "assets//x" leaves "/x", and joining an absolute path would replace the package folder
    // altogether.
    if (relative.empty() || relative.is_absolute())
        return Refuse("Not a package entry: " + std::string(entry));
    for (const fs::path& part : relative) {
        if (part == "..")
            return Refuse("A package entry must not leave the package");
    }
    fs::path full = package / relative;
    std::error_code ec;
    // The test for ".." cannot see symbolic links, so both paths are resolved before they are
    // compared. Missing parts are tolerated here and reported as not found later.
    fs::path realPackage = fs::weakly_canonical(package, ec);
    // The second call runs only after the first succeeded, as it would otherwise overwrite the
    // error in `ec`.
    fs::path realFull = ec ? fs::path() : fs::weakly_canonical(full, ec);
    if (ec || !IsInside(realPackage, realFull))
        return Refuse("A package entry must not leave the package");
    return RequireRegularFile(full);
}

}  // namespace

// The match is exact, so an upper-case scheme is not a file URL.
bool IsFileUrl(std::string_view url) {
    return url.substr(0, kFileScheme.size()) == kFileScheme || url.substr(0, kJarScheme.size()) == kJarScheme;
}

FileUrlTarget ResolveFileUrl(std::string_view url, std::string_view appPackagePath) {
    // System calls end a path at the first NUL, so the file opened could differ from the one
    // checked.
    if (url.find('\0') != std::string_view::npos)
        return Refuse("A file URL must not contain NUL characters");
    if (url.substr(0, kJarScheme.size()) == kJarScheme) {
        return ResolvePackageFile(url.substr(kJarScheme.size()), appPackagePath);
    }
    if (url.substr(0, kFileScheme.size()) == kFileScheme)
        return ResolveDeviceFile(url.substr(kFileScheme.size()));
    return Refuse("Not a file URL");
}

}  // namespace platform
