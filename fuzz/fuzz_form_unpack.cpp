// Packed form fields: entries made from the input are packed into one scrambled field and
// unpacked again, and arbitrary text is unpacked as a packed field. Unpacking never crashes (a
// malformed field throws FormatError); a packed list comes back as it was, in order, with "&",
// "=" and empty values intact.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/BasicEncryption.h"
#include "content/FormDataEncryption.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"

using kelmo::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    std::vector<FormDataEntry> arbitrary = {{"packed", std::string(whole)}};
    try {
        FormDataEncryption::DecryptImmediate(arbitrary, std::nullopt, std::string("packed"));
    } catch (const platform::FormatError&) {
    }

    kelmo::fuzz::Input input(data, size);
    std::vector<FormDataEntry> entries;
    while (entries.size() < 16) {
        const std::string_view key = input.Piece('\0');
        const std::string_view value = input.Piece('\0');
        if (key.empty() && value.empty())
            break;
        entries.emplace_back(std::string(key), std::string(value), true);
    }
    const std::vector<FormDataEntry> original = entries;
    FormDataEncryption::EncryptImmediate(entries, std::nullopt, std::string("packed"));
    FormDataEncryption::DecryptImmediate(entries, std::nullopt, std::string("packed"));
    Require(entries.size() == original.size(), "every entry comes back");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Require(entries[i].key == original[i].key, "keys come back", original[i].key);
        Require(entries[i].value == original[i].value, "values come back", original[i].value);
    }
    return 0;
}
