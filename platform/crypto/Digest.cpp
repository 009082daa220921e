/*
 * Hashes the given bytes in one OpenSSL call and spells the raw digest as lowercase hex. The
 * public methods differ only in the algorithm they hand to HexDigest.
 */
#include "platform/crypto/Digest.h"

#include <openssl/evp.h>

#include "platform/core/Errors.h"

namespace platform {

namespace {

std::string HexDigest(const EVP_MD* algorithm, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, algorithm, nullptr) != 1) {
        throw InvalidOperationError("The digest could not be computed.");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits come first, so the byte 0x3C is written as "3c".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace

std::string Digest::Sha256Hex(std::string_view utf8) {
    return HexDigest(EVP_sha256(), utf8);
}
std::string Digest::Md5Hex(std::string_view utf8) {
    return HexDigest(EVP_md5(), utf8);
}

}  // namespace platform
