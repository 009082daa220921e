#pragma once
// Message digests of text, as lowercase hexadecimal.

#include <string>
#include <string_view>

namespace platform {

class Digest {
public:
    /// SHA-256 of the bytes of `utf8`: 64 lowercase hex digits.
    static std::string Sha256Hex(std::string_view utf8);
    /// MD5 of the bytes of `utf8`: 32 lowercase hex digits.
    static std::string Md5Hex(std::string_view utf8);
};

}  // namespace platform
