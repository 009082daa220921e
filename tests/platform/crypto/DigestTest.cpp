/*
 * Compares the SHA-256 and MD5 hex digests of a few inputs with fixed values in lowercase. Both
 * functions get the same bytes.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Digest.h"

namespace {

// The input is a std::string because it carries its length. With a plain C string the three-byte
// input a, NUL, b would end after the a, and its digest would be that of another text.
struct Vector {
    std::string input;
    const char* sha256;
    const char* md5;
};

TEST(Digest, KnownVectors) {
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "900150983cd24fb0d6963f7d28e17f72"},
        {"250", "1e472b39b105d349bcd069c4a711b44a2fffb8e274714bb07ecfff69a9a7f67b",
         "6c9882bbac1c7093bd25041881277658"},
        // Every byte counts: an embedded NUL and multi-byte UTF-8.
        {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138",
         "70350f6027bce3713f6b76473084309b"},
        {"\xC3\xA9", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c",
         "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(platform::Digest::Sha256Hex(v.input), v.sha256);
        EXPECT_EQ(platform::Digest::Md5Hex(v.input), v.md5);
    }
}

}  // namespace
