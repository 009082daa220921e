#pragma once
// BootParams: the parameters the application was booted with, and the addresses built from
// them. This platform passes no boot parameters.

#include <optional>
#include <string>
#include <string_view>

class BootParams {
public:
    BootParams() = delete;

    static constexpr const char* PREPEND_FILE_PATH = "file:///";
    static constexpr const char* LOG_TAG = "[BootParams] ";

    /// PREPEND_FILE_PATH followed by the application's data path (the app package), fixed when
    /// first asked for.
    static const std::string& FULL_DATA_PATH();

    /// The named boot parameter; none exist on this platform, so always empty.
    static std::optional<std::string> GetBootParam(std::string_view value, bool doValidate = true);

    /// Percent-unescapes `url`; a result that begins with "http" is returned as it is, anything
    /// else is taken as a file name below the data path: FULL_DATA_PATH with "%20" read as a
    /// blank, "/", then the unescaped name.
    static std::string ValidateURL(std::string_view url);
};
