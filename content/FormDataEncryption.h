#pragma once
// FormDataEncryption: form scrambling for download requests.
//
// - The constructor scrambles the key and value of each entry marked `doEncrypt` of the
//   request's `formData`, in place and in list order: texts longer than CHARACTER_THRESHOLD
//   code units through the resumable scrambler (a frame or more later), shorter ones at once.
//   `onComplete` is called with the request when the last entry is done (at once when none is
//   marked). An empty key or value scrambles to "" and the chain goes on, so it always ends.
//   The chain keeps itself and the request alive until then; the object may be dropped.
// - `EncryptImmediate` / `DecryptImmediate` work on any list at once. With a
//   `singleEncryptedEntryKey` the marked entries are packed into one scrambled entry as
//   "key=value&" pairs, keys and values URL-escaped, and unpacking restores them in order
//   (the empty piece after the last "&" is skipped, an empty value stays ""). Unscrambling
//   malformed text throws FormatError.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/DownloadRequest.h"
#include "content/FormDataEntry.h"
#include "platform/core/Delegate.h"

class FormDataEncryption {
public:
    using DOnComplete = platform::Delegate<void(DownloadRequest& request)>;

    FormDataEncryption(std::shared_ptr<DownloadRequest> request, DOnComplete onComplete);

    static void EncryptImmediate(std::vector<FormDataEntry>& formData,
                                 const std::optional<std::string>& encryptionKeyOverride = std::nullopt,
                                 const std::optional<std::string>& singleEncryptedEntryKey = std::nullopt);
    static void DecryptImmediate(std::vector<FormDataEntry>& formData,
                                 const std::optional<std::string>& encryptionKeyOverride = std::nullopt,
                                 const std::optional<std::string>& singleEncryptedEntryKey = std::nullopt);

private:
    struct Chain;
    std::shared_ptr<Chain> _chain;
};
