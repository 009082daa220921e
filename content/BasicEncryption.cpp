/*
 * Turns text into lower-case letters and back, either within one call or spread over frames by
 * routines. The routines serve one queue: encrypt and decrypt append a request, and StartNext
 * takes the oldest, stores a wrapped callback in the slot for its direction and starts the
 * routine. The routine ends in the completion method for that direction, which empties the slot
 * and runs the wrapper; the wrapper clears the busy flag, calls the requester and starts the next
 * request. Both directions must agree on key, addend, filler positions and group size, so a change
 * to one needs the matching change in the other.
 */
#include "content/BasicEncryption.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "diagnostics/device/TolvakBuildInfo.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/NumberParse.h"
#include "platform/text/TextUnits.h"

KELMO_REGISTER_TYPE(BasicEncryption)

namespace {

// Digits per code unit. IsFillerPosition also uses it as the filler period, because three digits
// and one filler make four characters.
constexpr std::size_t kGroup = 4;

char FillerDigit() {
    // Seeded once, on the first call. The filler's value carries no information, since
    // unscrambling drops it by position, so the same text may scramble to different letters each
    // time.
    static std::minstd_rand generator(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return BasicEncryption::bases[generator() % 16];
}

int DigitValue(char c) {
    // Upper-case digits only: "F" gives 15, "f" gives -1.
    const std::size_t at = BasicEncryption::bases.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Each position is compared with the 16 digits in order and replaced at each match.
char ToLetter(char c, std::string_view key) {
    // The loop goes on after a match, which works only because key letters are lower case and so
    // never equal a later digit. IsEncryptionKeyValid secures that.
    for (std::size_t d = 0; d < BasicEncryption::bases.size(); ++d) {
        if (c == BasicEncryption::bases[d])
            c = key[d];
    }
    return c;
}

// The digit of a key letter; other characters stay (`keep`) or give 0 (dropped).
char ToDigit(char c, std::string_view key, bool& isKeyLetter) {
    // A character outside the key comes back unchanged with the flag false, and the caller
    // decides: DecryptImmediateFast keeps it, Decrypt leaves it out.
    isKeyLetter = false;
    for (std::size_t d = 0; d < key.size(); ++d) {
        if (c == key[d]) {
            c = BasicEncryption::bases[d];
            isKeyLetter = true;
        }
    }
    return c;
}

// A filler precedes the digits at 2, 5, 8, ...: every fourth character from the third is one.
bool IsFillerPosition(std::size_t index) {
    return index % kGroup == 2;
}

// Returns a reference to the static default or into the caller's optional, so an override must
// outlive the use of the result.
const std::string& CheckedKey(const std::optional<std::string>& keyOverride) {
    if (!keyOverride)
        return BasicEncryption::keyDefault();
    if (!BasicEncryption::IsEncryptionKeyValid(*keyOverride))
        throw platform::ArgumentError("The scrambling key must be 16 distinct lower-case letters");
    return *keyOverride;
}

// With addend 317 and the built-in key, "A" is 65 + 0 + 317 = 382, hexadecimal 017E. A filler x
// makes it 01x7E, reversing gives E7x10, and the letters are g, i, the letter of x, w and q.
std::string Scramble(std::string_view input, std::string_view key, bool fast) {
    const std::u16string units = platform::ToUtf16(input);
    std::string digits;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const std::string hex = BasicEncryption::GetEncryptedHexString(units, static_cast<int>(k));
        // The cut keeps every group at exactly four digits: a value of 10005 (hexadecimal) is
        // stored as 1000, and the groups after it stay aligned.
        digits += fast ? hex.substr(0, kGroup) : hex;
    }
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= 2 && (i - 2) % 3 == 0)
            out += FillerDigit();
        out += digits[i];
    }
    std::reverse(out.begin(), out.end());
    for (char& c : out)
        c = ToLetter(c, key);
    return out;
}

}  // namespace

// The choice is fixed at the first call, so the returned reference stays valid across the pauses
// of a routine and later calls use the same key.
const std::string& BasicEncryption::keyDefault() {
    static const std::string key = [] {
        const std::string configured = TolvakBuildInfo::GetVar(KEY_BUILD_INFO_KEY, std::string(KEY_BUILT_IN));
        return IsEncryptionKeyValid(configured) ? configured : std::string(KEY_BUILT_IN);
    }();
    return key;
}

int BasicEncryption::addend() {
    static const int value = [] {
        const std::optional<std::int32_t> configured =
            platform::TryParseInt32(TolvakBuildInfo::GetVar(ADDEND_BUILD_INFO_KEY, ""));
        // Both bounds are inclusive: 100 and 999 are taken, while 99, 1000 and text that does not
        // parse give the built-in value.
        return configured && *configured >= 100 && *configured <= 999 ? *configured : ADDEND_BUILT_IN;
    }();
    return value;
}

bool BasicEncryption::IsEncryptionKeyValid(std::string_view key) {
    if (key.size() != 16)
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Looking only to the right is enough, since a repeated letter is found from its first
        // occurrence.
        if (key[i] < 'a' || key[i] > 'z' || key.find(key[i], i + 1) != std::string_view::npos)
            return false;
    }
    return true;
}

std::string BasicEncryption::GetEncryptedHexString(std::u16string_view input, int idx) {
    const std::size_t n = input.size();
    // `idx` must lie between 0 and n - 1, or the subtraction wraps; Scramble and Encrypt loop over
    // just that range. Index 0 is the last code unit.
    const std::uint32_t value = static_cast<std::uint32_t>(input[n - 1 - static_cast<std::size_t>(idx)]) +
                                static_cast<std::uint32_t>(idx) + static_cast<std::uint32_t>(addend());
    std::string hex;
    for (std::uint32_t v = value; v > 0; v >>= 4)
        hex.insert(hex.begin(), bases[v & 0xF]);
    // Padding gives small values a full group, such as 17E to 017E; without it the reader could
    // not find where groups begin.
    while (hex.size() < kGroup)
        hex.insert(hex.begin(), '0');
    return hex;
}

// `idx` is an offset in digits, not a group number. Groups are stored last code unit first, so idx
// / 4 equals the position that was added when scrambling. With addend 317, 017E at offset 0 gives
// 382 - 317 = 65, "A".
char16_t BasicEncryption::GetDecryptedHexString(std::string_view digits, int idx) {
    if (idx < 0 || static_cast<std::size_t>(idx) + kGroup > digits.size())
        throw platform::FormatError("Scrambled text ends inside a group of digits");
    std::int64_t value = 0;
    for (std::size_t i = 0; i < kGroup; ++i) {
        const int digit = DigitValue(digits[static_cast<std::size_t>(idx) + i]);
        if (digit < 0)
            throw platform::FormatError("Scrambled text holds a character that is not a digit of its key");
        value = value * 16 + digit;
    }
    value -= idx / static_cast<int>(kGroup) + addend();
    // A group smaller than position plus addend turns negative here: 0000 at offset 0 with addend
    // 317 gives -317.
    if (value < 0 || value > 0xFFFF)
        throw platform::FormatError("Scrambled text holds a value outside the code-unit range");
    return static_cast<char16_t>(value);
}

char16_t BasicEncryption::GetDecryptedHexString2(std::string_view buffer, int charCount, int idx) {
    // Turns text order into stored order: with three groups, output position 0 is group 2, at
    // digit offset 8. A position past the end gives a negative offset, which the called method
    // refuses.
    const int group = charCount - 1 - idx;
    return GetDecryptedHexString(buffer, group * static_cast<int>(kGroup));
}

std::string BasicEncryption::EncryptImmediateFast(std::string_view input,
                                                  const std::optional<std::string>& keyOverride) {
    return Scramble(input, CheckedKey(keyOverride), true);
}

std::string BasicEncryption::encryptImmediate(std::string_view input) const {
    return Scramble(input, keyDefault(), false);
}

std::string BasicEncryption::DecryptImmediateFast(std::string_view input,
                                                  const std::optional<std::string>& keyOverride) {
    const std::string& key = CheckedKey(keyOverride);
    std::string text(input);
    // Characters outside the key keep their place, so the filler positions counted below do not
    // shift.
    for (char& c : text) {
        bool isKeyLetter = false;
        c = ToDigit(c, key, isKeyLetter);
    }
    // Must come before fillers are dropped, because their positions count from the front of the
    // unreversed digits. In 16 letters they stand at 2, 6, 10 and 14, but at 1, 5, 9 and 13 from
    // the other end.
    std::reverse(text.begin(), text.end());
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsFillerPosition(i))
            digits += text[i];
    }
    if (digits.size() % kGroup != 0)
        throw platform::FormatError("Scrambled text has a digit count that is no multiple of four");
    const int count = static_cast<int>(digits.size() / kGroup);
    std::u16string units;
    for (int j = 0; j < count; ++j)
        units += GetDecryptedHexString2(digits, count, j);
    return platform::ToUtf8(units);
}

platform::Ref<BasicEncryption> BasicEncryption::Instance() {
    if (instance)
        return instance;
    const platform::Ref<platform::SceneObject> object = platform::SceneObject::Create("BasicEncryption");
    platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(object));
    instance = object->AddComponent<BasicEncryption>();
    return instance;
}

// Both directions share the queue, so requests run in the order they were made.
void BasicEncryption::encrypt(std::string input, ReturnFunction callback) {
    _pending.push_back({true, std::move(input), std::move(callback)});
    if (!_isBusy)
        StartNext();
}

void BasicEncryption::decrypt(std::string input, ReturnFunction callback) {
    _pending.push_back({false, std::move(input), std::move(callback)});
    if (!_isBusy)
        StartNext();
}

void BasicEncryption::StartNext() {
    if (_pending.empty())
        return;
    Pending next = std::move(_pending.front());
    _pending.pop_front();
    // The flag and the callback slot are set before the routine starts: a routine with empty input
    // never pauses, so it can finish on its first run.
    _isBusy = true;
    const platform::Ref<BasicEncryption> self(this);
    ReturnFunction wrapper = ReturnFunction::Keyed(
        1,
        [self, callback = std::move(next.callback)](const std::string& result) {
            // Cleared before the callback, so that a request made inside it can start the queue's
            // front entry at once. The check after the callback then sees the flag set again and
            // does not start a second routine.
            self->_isBusy = false;
            if (callback.IsCallable())
                callback(result);
            if (self && !self->_isBusy)
                self->StartNext();
        },
        platform::Ref<platform::Object>(self));
    if (next.encrypting) {
        returnOnEncryptionComplete = std::move(wrapper);
        StartRoutine(Encrypt(std::move(next.input)));
    } else {
        returnOnDecryptionComplete = std::move(wrapper);
        StartRoutine(Decrypt(std::move(next.input)));
    }
}

void BasicEncryption::encrpytionComplete(const std::string& returnString) {
    // The slot is emptied before the call because the wrapper may start another request, which
    // puts its own wrapper there; clearing it afterwards would lose that one.
    const ReturnFunction callback = std::move(returnOnEncryptionComplete);
    returnOnEncryptionComplete = {};
    if (callback.IsCallable())
        callback(returnString);
}

void BasicEncryption::decrpytionComplete(const std::string& returnString) {
    // Emptied first for the same reason as in encrpytionComplete.
    const ReturnFunction callback = std::move(returnOnDecryptionComplete);
    returnOnDecryptionComplete = {};
    if (callback.IsCallable())
        callback(returnString);
}

// The same stages as Scramble with all digits kept. `input` is taken by value so that the routine
// owns it across pauses.
platform::Routine BasicEncryption::Encrypt(std::string input) {
    const std::string& key = keyDefault();
    const std::u16string units = platform::ToUtf16(input);
    std::string digits;
    for (std::size_t k = 0; k < units.size(); ++k) {
        digits += GetEncryptedHexString(units, static_cast<int>(k));
        // Index 0 also pauses, so even one code unit costs a frame in this stage; 201 units cost
        // two.
        if (k % CHARACTER_THRESHOLD == 0)
            co_await platform::NextFrame();
    }
    std::string filled;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= 2 && (i - 2) % 3 == 0)
            filled += FillerDigit();
        filled += digits[i];
        if (i % CHARACTER_THRESHOLD == 0)
            co_await platform::NextFrame();
    }
    std::string out(filled.rbegin(), filled.rend());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = ToLetter(out[i], key);
        if (i % CHARACTER_THRESHOLD == 0)
            co_await platform::NextFrame();
    }
    // The result goes to the component that Instance returns, so requests must be made on that one
    // for their callback to be found.
    Instance()->encrpytionComplete(out);
}

platform::Routine BasicEncryption::Decrypt(std::string input) {
    const std::string& key = keyDefault();
    std::string mapped;
    for (std::size_t i = 0; i < input.size(); ++i) {
        bool isKeyLetter = false;
        const char digit = ToDigit(input[i], key, isKeyLetter);
        // Characters outside the key are left out before positions are counted, so they do not
        // disturb the filler test.
        if (isKeyLetter)
            mapped += digit;
        if (i % CHARACTER_THRESHOLD == 0)
            co_await platform::NextFrame();
    }
    std::reverse(mapped.begin(), mapped.end());
    std::string digits;
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        if (!IsFillerPosition(i))
            digits += mapped[i];
        if (i % CHARACTER_THRESHOLD == 0)
            co_await platform::NextFrame();
    }
    std::u16string units;
    bool malformed = digits.size() % kGroup != 0;
    for (std::size_t idx = 0; !malformed && idx < digits.size(); idx += kGroup) {
        try {
            // Groups hold the text last unit first, so each new unit goes to the front.
            units.insert(units.begin(), GetDecryptedHexString(digits, static_cast<int>(idx)));
        } catch (const platform::FormatError&) {
            // Caught here so that the completion call below is still reached; without that call
            // the busy flag would stay set and the queue would stop.
            malformed = true;
        }
        if ((idx / kGroup) % CHARACTER_THRESHOLD == 0)
            co_await platform::NextFrame();
    }
    if (malformed) {
        platform::Log::Error(std::string(LOG_TAG) +
                             "Can not decrypt: the text is not scrambled with the key");
        Instance()->decrpytionComplete("");
        co_return;
    }
    Instance()->decrpytionComplete(platform::ToUtf8(units));
}
