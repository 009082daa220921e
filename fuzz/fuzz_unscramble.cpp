// Form scrambling: arbitrary text is unscrambled, and ASCII text is scrambled and unscrambled.
// Unscrambling never crashes or reads out of range: it gives a text or throws FormatError; the
// scrambled form of a text has 4n + floor(4n / 3) key letters for n code units and comes back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/BasicEncryption.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"

using kelmo::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)BasicEncryption::DecryptImmediateFast(text);
    } catch (const platform::FormatError&) {
    }

    std::string ascii(text);
    for (char& c : ascii)
        c = static_cast<char>(c & 0x7F);
    const std::string scrambled = BasicEncryption::EncryptImmediateFast(ascii);
    const std::size_t digits = 4 * ascii.size();
    Require(scrambled.size() == digits + digits / 3, "the scrambled length", ascii);
    Require(scrambled.find_first_not_of(BasicEncryption::keyDefault()) == std::string::npos,
            "only key letters");
    Require(BasicEncryption::DecryptImmediateFast(scrambled) == ascii, "ASCII text comes back", ascii);
    return 0;
}
