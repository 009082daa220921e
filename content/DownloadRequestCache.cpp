// DownloadRequest: the cache files, the header-info read and the freshness decision.

#include <filesystem>
#include <system_error>

#include "content/DownloadRequest.h"
#include "platform/core/Errors.h"
#include "platform/engine/Engine.h"
#include "platform/io/AtomicFile.h"
#include "platform/net/HttpClient.h"
#include "platform/text/TextCase.h"
#include "runtime/savedata/FileHelper.h"

// Fills a local map and moves it in whole, so no name from an earlier response lingers beside the
// new ones. A transfer without headers leaves _responseHeaders as it was and goes to
// OnNoResponseHeaders instead.
void DownloadRequest::processResponseHeaders(const platform::HttpOperation& transfer) {
    if (!transfer.hasResponseHeaders()) {
        OnNoResponseHeaders();
        return;
    }
    // Names are kept upper-cased: the lookups ask for "DATE" and "CACHE-CONTROL", and servers
    // spell header names as they like.
    DownloadHeaderMap headers;
    for (const platform::HttpHeader& header : transfer.responseHeaders())
        headers.Add(platform::ToUpperInvariant(header.name), header.value);
    _responseHeaders = std::move(headers);
}

bool DownloadRequest::ensureDataFolder() {
    std::error_code ec;
    // The error_code form doesn't throw: a missing path or a failed check both read as false and
    // go on to creation.
    if (std::filesystem::is_directory(_dataPath, ec))
        return true;
    logInfo("Directory [" + _dataPath + "] did not exist, attempting to Create.");
    // Creates missing parents too. Its return value is false when the folder already exists, so
    // success is judged by ec alone.
    std::filesystem::create_directories(_dataPath, ec);
    if (ec) {
        logError("Failed to Create directory, EXEPTION: " + ec.message());
        return false;
    }
    return true;
}

// True means the copy was stored or none was wanted; false means a store was tried and failed.
// Bytes that came from a local copy are not written back.
bool DownloadRequest::cacheDownload(std::string_view bytes) {
    if (!doCacheDownload || _downloadLocation != DownloadLocation::REMOTE)
        return true;
    logInfo("Download complete. Writing download to file [" + _localFilePath + "]");
    if (!ensureDataFolder())
        return false;
    try {
        platform::WriteFileAtomically(_localFilePath, bytes);
    } catch (const platform::IOError& e) {
        // Only IOError turns into a false result; another exception type would pass to the caller.
        logError("Failed to write download [" + requestName + "] to file! Error [" + e.what() + "]");
        return false;
    }
    return true;
}

bool DownloadRequest::cacheHeaderInfo() {
    if (!doCacheHeaderInfo || _downloadLocation != DownloadLocation::REMOTE)
        return true;
    // The text is made from _responseHeaders, so processResponseHeaders has to run first for the
    // file to describe this response.
    const std::string text = DownloadCacheFiles::WriteHeaderInfo(_responseHeaders);
    logInfo("Header info save location [" + _persistantHeaderInfoFilePath + "]");
    if (!ensureDataFolder())
        return false;
    try {
        platform::WriteFileAtomically(_persistantHeaderInfoFilePath, text);
    } catch (const platform::IOError& e) {
        logError(std::string("Failed to write header info to file! Error [") + e.what() + "]");
        return false;
    }
    return true;
}

void DownloadRequest::removeCacheFiles() {
    // A copy is whole or absent: neither file of a failed store stays behind.
    if (doCacheHeaderInfo)
        FileHelper::SafeDeleteFile(_persistantHeaderInfoFilePath);
    if (doCacheDownload)
        FileHelper::SafeDeleteFile(_localFilePath);
}

void DownloadRequest::fetchLocalHeaderInfo() {
    // Set before the read starts: both of its outcomes call success() again, which would otherwise
    // come straight back here.
    _hasCheckedForLocalHeaderInfo = true;
    // The byte count and timer restart, so nothing carries over from the transfer that fetched the
    // body.
    _lastBytes = 0;
    _timeoutTimer = 0;
    ensureUpdateObject();
    // The "jar:" prefix addresses an entry inside an archive, the way assets packed in an Android
    // package are reached; the persistent copy is a plain file.
    const std::string url = _downloadLocation == DownloadLocation::LOCAL_STREAMING
                                ? "jar:" + FileHelper::AddLocalFileUrlScheme(_streamingHeaderInfoFilePath)
                                : FileHelper::AddLocalFileUrlScheme(_persistantHeaderInfoFilePath);
    logInfo("Fetching local header info from [" + url + "]");
    if (_downloadLibrary == EDownloadLibrary::KELMO_WEBREQUEST)
        _localHeaderInfoDownload_KelmoWebRequest =
            platform::Engine::Current().http().Send(platform::HttpRequest::Get(url));
}

void DownloadRequest::updateLocalHeaderDownload() {
    if (!_localHeaderInfoDownload_KelmoWebRequest)
        return;
    const platform::HttpOperation& read = *_localHeaderInfoDownload_KelmoWebRequest;
    // Errors are tested before done(), so a failed read never reaches the success path and its
    // text. Every ending resets the pointer, which makes later calls return at the top.
    if (read.hasError()) {
        logInfo("local header file download failed. Error [" + read.error() + "]");
        localHeaderInfoDownloadFail();
        return;
    }
    if (!read.done()) {
        if (updateTimeout(static_cast<std::int64_t>(read.bytes().size()))) {
            logInfo("local header file download failed. Timed out.");
            localHeaderInfoDownloadFail();
        }
        return;
    }
    localHeaderInfoDownloadSuccess();
}

// A header file that can't be read doesn't fail the request. It goes on to success() with the
// headers it has; without a DATE among them the copy counts as downloaded now.
void DownloadRequest::localHeaderInfoDownloadFail() {
    if (_localHeaderInfoDownload_KelmoWebRequest)
        _localHeaderInfoDownload_KelmoWebRequest->Dispose();
    _localHeaderInfoDownload_KelmoWebRequest.reset();
    // The finished read is cleared away before success(), because that may call download() and
    // start the request over.
    destroyUpdateObject();
    success();
}

void DownloadRequest::localHeaderInfoDownloadSuccess() {
    const std::string text = _localHeaderInfoDownload_KelmoWebRequest->text();
    if (text.empty()) {
        logInfo("local header file download succeeded but was empty!");
        localHeaderInfoDownloadFail();
        return;
    }
    const std::string stripped = DownloadCacheFiles::StripHeaderInfo(text);
    logInfo("Local header file downloaded. [" + stripped + "]");
    // Has to come before success(), whose parseDownloadTime looks up the date and lifetime in this
    // map.
    DownloadCacheFiles::ReadHeaderInfoTokens(stripped, _responseHeaders);
    _localHeaderInfoDownload_KelmoWebRequest->Dispose();
    _localHeaderInfoDownload_KelmoWebRequest.reset();
    destroyUpdateObject();
    success();
}

// Can run twice for one local copy: the first pass starts the header read and returns, the second
// judges freshness. A stale streaming copy restarts the download with that source marked as tried;
// another stale local copy restarts it with local sources off. A remote result is accepted without
// a freshness test.
void DownloadRequest::success() {
    // Holds the request until this returns, even if the calls below drop the other references. It
    // needs the request to be owned by a shared_ptr already.
    const std::shared_ptr<DownloadRequest> keep = shared_from_this();
    // A local-file URL's copy has no header-info file.
    if (doLocalHeaderInfo && !_hasCheckedForLocalHeaderInfo &&
        _downloadLocation != DownloadLocation::REMOTE && !_isLocalFileUrl) {
        fetchLocalHeaderInfo();
        return;
    }
    // Runs before the tests below because it can switch doUseCacheTimeout off.
    parseDownloadTime();
    if (_downloadLocation == DownloadLocation::LOCAL_STREAMING && doUseCacheTimeout && !_pIsCacheInDate()) {
        logInfo("Streaming assets copy was out of date. Checking persistant location");
        ClearDownload();
        _hasTriedStreamingAssets = true;
        download();
        return;
    }
    if (_downloadLocation != DownloadLocation::REMOTE && doUseCacheTimeout && !_pIsCacheInDate()) {
        logInfo("Locally cached copy was out of date. Downloading remotely");
        ClearDownload();
        doLocalDownload = false;
        doLocalHeaderInfo = false;
        download();
        return;
    }
    endWithSuccess();
}

void DownloadRequest::parseDownloadTime() {
    if (!_hasBeenDownloaded)
        return;
    // Compared in UTC: the device's time zone never moves a lifetime.
    _downloadTime = platform::DateTime::UtcNow();
    if (const std::string* date = _responseHeaders.Find(DATE_KEY)) {
        // The HTTP date form is tried first, then a general parse whose result is converted to
        // UTC.
        std::optional<platform::DateTime> parsed = platform::DateTime::TryParseHttpDate(*date);
        if (!parsed) {
            if (std::optional<platform::DateTime> general = platform::DateTime::TryParse(*date))
                parsed = general->ToUniversalTime();
        }
        // An unreadable date becomes the earliest one, so an ordinary lifetime has long run out. A
        // missing header is different: it keeps the current time set above.
        _downloadTime = parsed ? *parsed : platform::DateTime::MinValue;
    }
    _hasDLDateBeenSet = true;
    if (const std::string* cacheControl = _responseHeaders.Find(CACHE_CONTROL_KEY)) {
        const std::int64_t seconds = DownloadCacheFiles::ParseCacheControlSeconds(*cacheControl);
        // A lifetime from the header replaces one set earlier.
        _cacheTimeout = platform::TimeSpan::FromTicks(seconds * platform::TimeSpan::kTicksPerSecond);
        _hasCacheTimeoutBeenSet = true;
    } else if (!_hasCacheTimeoutBeenSet) {
        // Neither the headers nor an earlier setting gives a lifetime. Zero alone would make
        // _pIsCacheInDate answer false, so the timeout check is switched off as well and success()
        // accepts the copy.
        _cacheTimeout = platform::TimeSpan::Zero;
        doUseCacheTimeout = false;
        _hasCacheTimeoutBeenSet = true;
    }
}

platform::DateTime DownloadRequest::_pDownloadDate() {
    // Before anything is downloaded, parseDownloadTime returns without setting the flag, so a
    // later call tries again.
    if (!_hasDLDateBeenSet)
        parseDownloadTime();
    return _downloadTime;
}

platform::TimeSpan DownloadRequest::_pCacheTimeout() {
    if (!_hasCacheTimeoutBeenSet)
        parseDownloadTime();
    return _cacheTimeout;
}

bool DownloadRequest::_pIsCacheInDate() {
    if (!_hasCacheTimeoutBeenSet)
        parseDownloadTime();
    if (_cacheTimeout.ticks() <= 0)
        return false;
    // The room left is subtracted first so that the sum can't overflow. With a maximum of 1000, a
    // start of 900 and a lifetime of 200, room is 100 and end becomes 1000, not 1100.
    const std::int64_t start = _downloadTime.ticks();
    const std::int64_t room = platform::DateTime::kMaxTicks - start;
    // A lifetime past the last representable date keeps the copy fresh until then.
    const std::int64_t end =
        _cacheTimeout.ticks() > room ? platform::DateTime::kMaxTicks : start + _cacheTimeout.ticks();
    // The end itself is excluded: a copy dated 10:00 with a lifetime of 3600 seconds is stale from
    // 11:00 exactly.
    return platform::DateTime::UtcNow().ticks() < end;
}
