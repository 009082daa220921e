// Download header-info files: arbitrary text is read as a stored header-info file, and headers
// made from the input are written and read back. Nothing may crash; reading never yields a key
// twice; headers free of the characters the reader drops ("{", "}", TAB, CR, LF) read back
// exactly as written, in order, with "Set-Cookie" left out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/DownloadCacheFiles.h"
#include "fuzz/FuzzSupport.h"
#include "platform/text/TextCase.h"

using kelmo::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    DownloadHeaderMap read;
    DownloadCacheFiles::ReadHeaderInfoTokens(DownloadCacheFiles::StripHeaderInfo(whole), read);
    for (std::size_t i = 0; i < read.size(); ++i) {
        for (std::size_t j = i + 1; j < read.size(); ++j)
            Require(read.entries()[i].first != read.entries()[j].first, "a key is read once",
                    read.entries()[i].first);
    }

    kelmo::fuzz::Input input(data, size);
    DownloadHeaderMap written;
    while (true) {
        const std::string_view key = input.Piece('\0');
        const std::string_view value = input.Piece('\0');
        if (key.empty() && value.empty())
            break;
        written.Add(std::string(key), std::string(value));
    }
    DownloadHeaderMap back;
    DownloadCacheFiles::ReadHeaderInfoTokens(
        DownloadCacheFiles::StripHeaderInfo(DownloadCacheFiles::WriteHeaderInfo(written)), back);
    DownloadHeaderMap expected;
    bool plain = true;
    for (const auto& [key, value] : written.entries()) {
        plain &= (key + value).find_first_of("{}\t\r\n") == std::string::npos;
        if (!platform::EqualsOrdinalIgnoreCase(key, "Set-Cookie"))
            expected.Add(key, value);
    }
    if (plain)
        Require(back.entries() == expected.entries(), "plain headers read back as written");
    return 0;
}
