/*
 * Scrambles the form entries marked doEncrypt, either step by step over time or all within one
 * call. A constructed object starts a Chain that takes an entry's key, then its value, then moves
 * to the next entry, storing each result before it takes the next text. The chain finds its place
 * in the request's list by index, so entries must not be added, removed or reordered until
 * onComplete runs. The static calls instead transform entries in place or pack them into a single
 * one, and unscrambling must use the same mode and key as scrambling did.
 */
#include "content/FormDataEncryption.h"

#include "content/BasicEncryption.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/text/TextUnits.h"
#include "runtime/savedata/SimpleDataSerializer.h"

namespace {

const SimpleDataSerializer& QueryStringParser() {
    // Built on first use and shared afterwards. Its separators must match those EncryptImmediate
    // writes between and within pairs.
    static const SimpleDataSerializer parser(u'&', u'=', std::string());
    return parser;
}

using DTransform = std::string (*)(std::string_view, const std::optional<std::string>&);

// The key and the value of every marked entry through `transform`.
void TransformMarked(std::vector<FormDataEntry>& formData, const std::optional<std::string>& key,
                     DTransform transform) {
    for (FormDataEntry& entry : formData) {
        if (!entry.doEncrypt)
            continue;
        // If transform throws, as it does when unscrambling malformed text, the entries before
        // this one have already been changed.
        entry.key = transform(entry.key, key);
        entry.value = transform(entry.value, key);
    }
}

}  // namespace

// One run: the entry being worked on, and the steps that move it on.
struct FormDataEncryption::Chain : std::enable_shared_from_this<Chain> {
    std::shared_ptr<DownloadRequest> request;
    DOnComplete onComplete;
    // Index of the entry in work; it reaches the list's size when the chain is done.
    std::size_t _changeIndex = 0;

    // Scrambles `text` and hands the result to `store`, at once or when the scrambler calls back.
    void Scramble(const std::string& text, void (Chain::*store)(const std::string&)) {
        // Length is counted in UTF-16 units, not bytes: "é" takes two bytes in UTF-8 but counts as
        // one. A text exactly at the threshold is still scrambled at once.
        if (platform::Utf16Length(text) > static_cast<std::size_t>(BasicEncryption::CHARACTER_THRESHOLD)) {
            // The callback owns the chain while it waits, so dropping the FormDataEncryption
            // object doesn't end the run.
            auto self = shared_from_this();
            BasicEncryption::Instance()->encrypt(
                text, BasicEncryption::ReturnFunction::Keyed(
                          1, [self, store](const std::string& result) { ((*self).*store)(result); }));
            return;
        }
        (this->*store)(BasicEncryption::Instance()->encryptImmediate(text));
    }

    void Next() {
        std::vector<FormDataEntry>& entries = request->formData;
        while (_changeIndex < entries.size() && !entries[_changeIndex].doEncrypt)
            ++_changeIndex;
        // Also catches an empty list, or one with no marked entries left.
        if (_changeIndex >= entries.size()) {
            if (onComplete.IsCallable())
                onComplete(*request);
            return;
        }
        Scramble(entries[_changeIndex].key, &Chain::StoreKey);
    }

    void StoreKey(const std::string& result) {
        // The entry is looked up again by index, as a reference held across the wait could dangle
        // if the vector reallocated.
        FormDataEntry& entry = request->formData[_changeIndex];
        // An empty result is expected only for an empty text. Otherwise it is logged and stored,
        // and the chain still goes on to onComplete.
        if (result.empty() && !entry.key.empty())
            platform::Log::Error("Uh oh. Encryption failed!");
        entry.key = result;
        Scramble(entry.value, &Chain::StoreValue);
    }

    void StoreValue(const std::string& result) {
        FormDataEntry& entry = request->formData[_changeIndex];
        if (result.empty() && !entry.value.empty())
            platform::Log::Error("Uh oh. Encryption failed!");
        entry.value = result;
        // Moves on only once both halves are stored; otherwise Next would scramble the same key
        // again.
        ++_changeIndex;
        Next();
    }
};

FormDataEncryption::FormDataEncryption(std::shared_ptr<DownloadRequest> request, DOnComplete onComplete)
    : _chain(std::make_shared<Chain>()) {
    _chain->request = std::move(request);
    _chain->onComplete = std::move(onComplete);
    // Comes last because it uses both fields. With short texts the whole chain, onComplete
    // included, can finish inside this constructor.
    _chain->Next();
}

void FormDataEncryption::EncryptImmediate(std::vector<FormDataEntry>& formData,
                                          const std::optional<std::string>& encryptionKeyOverride,
                                          const std::optional<std::string>& singleEncryptedEntryKey) {
    if (!singleEncryptedEntryKey) {
        TransformMarked(formData, encryptionKeyOverride, &BasicEncryption::EncryptImmediateFast);
        return;
    }
    // Marked entries a=1 and b=2 pack to "a=1&b=2&". Unmarked entries keep their order, and the
    // packed one goes after them.
    std::string packed;
    std::vector<FormDataEntry> kept;
    for (FormDataEntry& entry : formData) {
        if (!entry.doEncrypt) {
            kept.push_back(std::move(entry));
            continue;
        }
        // Keys are escaped as well as values, so "&" and "=" in either survive the packing.
        packed += platform::HttpRequest::EscapeUrl(entry.key) + "=" +
                  platform::HttpRequest::EscapeUrl(entry.value) + "&";
    }
    formData = std::move(kept);
    // With nothing marked, no packed entry is added.
    if (!packed.empty())
        formData.emplace_back(*singleEncryptedEntryKey,
                              BasicEncryption::EncryptImmediateFast(packed, encryptionKeyOverride), true);
}

void FormDataEncryption::DecryptImmediate(std::vector<FormDataEntry>& formData,
                                          const std::optional<std::string>& encryptionKeyOverride,
                                          const std::optional<std::string>& singleEncryptedEntryKey) {
    if (!singleEncryptedEntryKey) {
        TransformMarked(formData, encryptionKeyOverride, &BasicEncryption::DecryptImmediateFast);
        return;
    }
    // Only the first entry with this key is unpacked; if there is none, the list stays unchanged.
    auto packedEntry = std::find_if(formData.begin(), formData.end(), [&](const FormDataEntry& e) {
        return e.key == *singleEncryptedEntryKey;
    });
    if (packedEntry == formData.end())
        return;
    // Unscrambled before the erase, which invalidates packedEntry. A throw here also leaves the
    // list as it was.
    const std::string packed =
        BasicEncryption::DecryptImmediateFast(packedEntry->value, encryptionKeyOverride);
    formData.erase(packedEntry);
    // The serializer skips empty pieces (the one after the last "&"); an empty value reads as
    // the null token and stays "".
    QueryStringParser().DeserializePairs(
        packed, {}, [&](int, std::string_view key, SimpleDataSerializer::TextView value) {
            // Unescaping follows the split, so "a%26b=1" gives the key "a&b" rather than two
            // pieces. Restored entries go to the end of the list, marked so that they can be
            // scrambled again.
            formData.emplace_back(platform::HttpRequest::UnescapeUrl(key),
                                  platform::HttpRequest::UnescapeUrl(value.value_or("")), true);
        });
}
