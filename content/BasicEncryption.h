#pragma once
// BasicEncryption: the reversible text scrambler of form fields. Every UTF-16 code unit of the
// text, last first, becomes its code plus its position plus a fixed addend as (at least) four
// hexadecimal digits; a random filler digit goes before every third digit from the third on;
// the whole is reversed and each digit replaced by the letter at its index in a 16-letter key.
// n code units thus give 4n + floor(4n / 3) letters (0, 1, 3 units: 0, 5, 16 letters).
//
// - The key and the addend come from the build information ("FORM_SCRAMBLE_KEY": 16 distinct
//   lower-case letters; "FORM_SCRAMBLE_ADDEND": a three-digit positive integer), with built-in
//   defaults when missing or invalid. An override key must be valid (ArgumentError otherwise).
// - The fast forms copy only the first four digits of a value, so a code unit whose value
//   needs five (code + position + addend > FFFF) does not come back; the others keep them all.
// - Unscrambling malformed text (a letter outside the key, a digit count that is no multiple
//   of four, a value outside the code-unit range) never reads out of range: the immediate form
//   throws FormatError; the resumable one logs an error and calls back with "".
// - The resumable forms (`encrypt`, `decrypt`) run as routines on the one component, pausing a
//   frame after every `CHARACTER_THRESHOLD` steps of each stage. One runs at a time: a request
//   made while one runs waits its turn and is started when the running one has called back.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

class BasicEncryption : public platform::Component {
    KELMO_OBJECT(BasicEncryption, platform::Component, "BasicEncryption")
public:
    using ReturnFunction = platform::Delegate<void(const std::string& returnString)>;

    static constexpr std::string_view LOG_TAG = "[BasicEncryption] ";
    static constexpr std::string_view bases = "0123456789ABCDEF";
    static constexpr int CHARACTER_THRESHOLD = 200;
    static constexpr std::string_view KEY_BUILD_INFO_KEY = "FORM_SCRAMBLE_KEY";
    static constexpr std::string_view ADDEND_BUILD_INFO_KEY = "FORM_SCRAMBLE_ADDEND";
    static constexpr std::string_view KEY_BUILT_IN = "qwertyuiopasdfgh";
    static constexpr int ADDEND_BUILT_IN = 317;

    BasicEncryption() = default;

    /// The key and addend in use (read from the build information once).
    static const std::string& keyDefault();
    static int addend();

    /// The one component, created on first use ("BasicEncryption", kept across scene loads).
    static platform::Ref<BasicEncryption> Instance();

    static std::string EncryptImmediateFast(std::string_view input,
                                            const std::optional<std::string>& keyOverride = std::nullopt);
    /// Throws FormatError for text that is not scrambled with the key.
    static std::string DecryptImmediateFast(std::string_view input,
                                            const std::optional<std::string>& keyOverride = std::nullopt);
    /// At once, all digits kept, with `keyDefault`.
    std::string encryptImmediate(std::string_view input) const;

    void encrypt(std::string input, ReturnFunction returnOnEncryptionComplete);
    void decrypt(std::string input, ReturnFunction returnOnDecryptionComplete);
    void encrpytionComplete(const std::string& returnString);
    void decrpytionComplete(const std::string& returnString);
    bool _pIsBusy() const { return _isBusy; }

    /// The digits of the code unit at `idx` from the end of `input`, plus `idx` and the addend.
    static std::string GetEncryptedHexString(std::u16string_view input, int idx);
    /// The code unit of the four digits at `idx` of `digits` (idx / 4 and the addend taken off).
    static char16_t GetDecryptedHexString(std::string_view digits, int idx);
    /// The code unit at output position `idx` of `charCount` groups of four digits in `buffer`.
    static char16_t GetDecryptedHexString2(std::string_view buffer, int charCount, int idx);

    static bool IsEncryptionKeyValid(std::string_view key);

private:
    struct Pending {
        bool encrypting = true;
        std::string input;
        ReturnFunction callback;
    };

    void StartNext();
    platform::Routine Encrypt(std::string input);
    platform::Routine Decrypt(std::string input);

    ReturnFunction returnOnEncryptionComplete;
    ReturnFunction returnOnDecryptionComplete;
    bool _isBusy = false;
    std::deque<Pending> _pending;

    static inline platform::Ref<BasicEncryption> instance;
};
