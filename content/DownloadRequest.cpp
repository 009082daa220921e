/*
 * Resolves a URL to a stored copy, an app package entry or a network transfer, and carries that
 * transfer to one success or failure result. parseUrl() derives the file paths; download() uses
 * them to choose the source, and the start methods create the transfer and make sure a scene
 * object calls update() each frame. update() polls the transfer and sends a finished one to
 * postProcessResponse() or, on trouble, to retryRule(), which starts it again or calls fail(). A
 * failed package read goes back through download() once, so that the network can still be tried.
 * These steps steer each other through _downloadLocation, _currentStatus, _numAttempts and
 * _transferHandled, which is why each start resets its share of them before the next poll.
 */
#include "content/DownloadRequest.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/content/Resources.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/io/Paths.h"
#include "platform/net/FileUrl.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/NumberParse.h"
#include "platform/text/NumberText.h"
#include "runtime/savedata/FileHelper.h"
#include "runtime/scheduling/UpdateForwarder.h"

namespace {

constexpr std::string_view kLogPrefix = "DownloadRequest: ";
constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kJarScheme = "jar:file://";

bool IsRegularFile(const std::string& path) {
    if (path.empty())
        return false;
    // The error_code overload reports a missing or unreadable path as false instead of throwing; a
    // directory is false too.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Whether the package entry behind "PACKAGE!/assets/ENTRY" exists (the HTTP client's rule).
bool PackageEntryExists(const std::string& streamingPath) {
    // parseUrl() leaves the package paths empty for a local-file URL, so empty means there is no
    // package copy to look for.
    if (streamingPath.empty())
        return false;
    return !platform::ResolveFileUrl(std::string(kJarScheme) + streamingPath,
                                     platform::Paths::appPackagePath())
                .path.empty();
}

}  // namespace

// This overload and the three below return views of string literals, so the result may be kept
// without copying. A value outside the enum, for example one cast from a stored number, falls
// through the switch and gives an empty view.
std::string_view ToString(DownloadStatus value) {
    switch (value) {
        case DownloadStatus::NOT_DOWNLOADING:
            return "NOT_DOWNLOADING";
        case DownloadStatus::DOWNLOADING:
            return "DOWNLOADING";
        case DownloadStatus::FAILED:
            return "FAILED";
        case DownloadStatus::SUCCEEDED:
            return "SUCCEEDED";
        case DownloadStatus::ERROR:
            return "ERROR";
    }
    return "";
}

std::string_view ToString(DownloadLocation value) {
    switch (value) {
        case DownloadLocation::REMOTE:
            return "REMOTE";
        case DownloadLocation::LOCAL_PERSISTANT:
            return "LOCAL_PERSISTANT";
        case DownloadLocation::LOCAL_STREAMING:
            return "LOCAL_STREAMING";
    }
    return "";
}

std::string_view ToString(EDownloadAssetType value) {
    switch (value) {
        case EDownloadAssetType::NONE:
            return "NONE";
        case EDownloadAssetType::TEXT:
            return "TEXT";
        case EDownloadAssetType::TEXTURE:
            return "TEXTURE";
        case EDownloadAssetType::ASSET_BUNDLE:
            return "ASSET_BUNDLE";
    }
    return "";
}

std::string_view ToString(EDownloadLibrary value) {
    switch (value) {
        case EDownloadLibrary::KELMO:
            return "KELMO";
        case EDownloadLibrary::TARNIX:
            return "TARNIX";
        case EDownloadLibrary::KELMO_WEBREQUEST:
            return "KELMO_WEBREQUEST";
    }
    return "";
}

// ---- construction and URL parse ------------------------------------------------------------

DownloadRequest::DownloadRequest() {
    _dataPath = platform::Paths::persistentDataPath();
    // parseUrl() joins folder and file name by plain concatenation, so the separator has to be
    // part of the folder: "/data/app" becomes "/data/app/".
    if (!_dataPath.ends_with('/'))
        _dataPath += '/';
    _streamingPath = platform::Paths::appPackagePath() + "!/assets/";
    // The URL is still empty here; this first pass gives the derived paths defined values before a
    // creator sets one.
    parseUrl();
}

DownloadRequest::~DownloadRequest() {
    // Ends the body transfer only, which is why the header-info operation is disposed of
    // separately below.
    disposeTransfer();
    if (_localHeaderInfoDownload_KelmoWebRequest)
        _localHeaderInfoDownload_KelmoWebRequest->Dispose();
}

DownloadRequest_LocalOnly::DownloadRequest_LocalOnly() {
    // With this off, download() fails once neither the data folder nor the package yields the
    // file, instead of going to the network.
    doRemoteDownload = false;
    doLocalDownload = true;
    doLocalHeaderInfo = true;
    doCacheDownload = false;
    doCacheHeaderInfo = false;
}

DownloadRequest_RemoteOnly::DownloadRequest_RemoteOnly() {
    doRemoteDownload = true;
    // Turning this off skips the data folder and the package alike: download() fails its first
    // test and `!doLocalDownload` satisfies the second, which leads straight to the network.
    doLocalDownload = false;
    doLocalHeaderInfo = false;
    doCacheDownload = false;
    doCacheHeaderInfo = false;
}

DownloadRequest_RemoteWCaching::DownloadRequest_RemoteWCaching() {
    doRemoteDownload = true;
    doLocalDownload = false;
    doLocalHeaderInfo = false;
    // Besides asking for storage, this makes asset bundles arrive as raw bytes, because a bundle
    // receiver leaves no body for the cache write. This class does not read the stored copy back
    // as a source, since doLocalDownload is off.
    doCacheDownload = true;
    doCacheHeaderInfo = true;
}

void DownloadRequest::requestUrl(const std::string& url) {
    // Setting the same URL again does not parse it again, so a parse listener added after the URL
    // was set first runs when the URL or the data folder changes.
    if (url == _rawURL)
        return;
    _rawURL = url;
    parseUrl();
}

void DownloadRequest::dataPath(const std::string& path) {
    if (path == _dataPath)
        return;
    // The path is stored as given and needs its trailing '/': "/data" with a cache name "a.txt"
    // would give "/dataa.txt".
    _dataPath = path;
    parseUrl();
}

void DownloadRequest::parseUrl() {
    // Each parse starts from the untouched _rawURL, so a change of data folder does not apply the
    // listener's rewrite or the file type replacement a second time. Both run before any name is
    // generated, so the names follow the final URL.
    _requestURL = _rawURL;
    _onParseUrl.Raise(_requestURL);
    DownloadCacheFiles::ReplaceAll(_requestURL, ASSET_BUNDLE_DEFAULT_FILETYPE, ASSET_BUNDLE_MOBILE_FILETYPE);
    _fileName = DownloadCacheFiles::GenerateFileNameFromURL(_requestURL);
    _isLocalFileUrl = false;
    if (_requestURL.starts_with(kFileScheme)) {
        // The file the URL names is the stored copy; it has no header-info file of its own.
        _isLocalFileUrl = true;
        _localFilePath = platform::ResolveFileUrl(_requestURL, platform::Paths::appPackagePath()).path;
        if (_localFilePath.empty())
            _localFilePath = _requestURL.substr(kFileScheme.size());
        _streamingFilePath.clear();
        _persistantHeaderInfoFilePath.clear();
        _streamingHeaderInfoFilePath.clear();
        return;
    }
    if (_requestURL.starts_with(kJarScheme)) {
        // A package entry: the package copy, nothing in the data folder.
        _isLocalFileUrl = true;
        _localFilePath.clear();
        _streamingFilePath = _requestURL.substr(kJarScheme.size());
        _persistantHeaderInfoFilePath.clear();
        _streamingHeaderInfoFilePath.clear();
        return;
    }
    // The two copies are named by different generators: the data folder uses the cache file name,
    // the package the plain file name. Each header-info path is then derived from its own body
    // path, so the pairs stay together.
    _localFilePath = _dataPath + DownloadCacheFiles::GenerateCacheFileNameFromURL(_requestURL);
    _streamingFilePath = _streamingPath + _fileName;
    _persistantHeaderInfoFilePath = DownloadCacheFiles::MakeHeaderInfoFilePath(_localFilePath);
    _streamingHeaderInfoFilePath = DownloadCacheFiles::MakeHeaderInfoFilePath(_streamingFilePath);
}

void DownloadRequest::SetAssetType(EDownloadAssetType type) {
    // The `::` is required: inside the class the member ToString() hides the free overloads, and
    // that member takes no argument.
    platform::Log::Info("[DownloadRequest] Asset type expected: " + std::string(::ToString(type)));
    _assetTypeExpected = type;
}

// ---- results --------------------------------------------------------------------------------

void DownloadRequest::AddOnResult(platform::Delegate<void()> callback) {
    if (!callback)
        return;
    // The owner is taken from the caller's delegate and passed on to the wrapping handler, so the
    // wrapper is tied to the same object as the callback it stands for.
    const platform::Ref<platform::Object> owner = callback.owner();
    auto handler = ResultCallback::Handler::Keyed(
        ++_resultKey,
        [callback](DownloadRequest&) {
            if (callback.IsCallable())
                callback();
        },
        owner);
    // One handler goes on both events, so the callback runs on success and on failure without
    // being told which; it has to read the status for that.
    onSuccessCallBack += handler;
    onFailCallback += handler;
}

void DownloadRequest::RemoveOnResult(const platform::Delegate<void()>&) {
    // The handlers are keyed by a counter whose value is neither returned nor recorded per
    // callback, so a delegate passed here cannot be matched to one of them.
    throw platform::NotSupportedError("A download request's result callbacks cannot be removed");
}

std::optional<std::string> DownloadRequest::_pErrorString() const {
    // Tested before the transfer's own error, so a stalled transfer is reported as timed out. The
    // timer keeps its value until the next start, so the text is still available inside the
    // failure callbacks.
    if (_requestTimeout >= 0 && _timeoutTimer > _requestTimeout)
        return std::string("Download request timed out");
    if (_downloadLibraryUsed == EDownloadLibrary::KELMO_WEBREQUEST && _kelmoWebRequest)
        return _kelmoWebRequest->error();
    return std::nullopt;
}

std::optional<std::string> DownloadRequest::_pResponseString() const {
    if (_downloadLibraryUsed != EDownloadLibrary::KELMO_WEBREQUEST || !_kelmoWebRequest)
        return std::nullopt;
    if (_kelmoWebRequest->done() && !_kelmoWebRequest->hasError())
        return _kelmoWebRequest->text();
    return std::string();
}

platform::Ref<platform::Texture> DownloadRequest::_pResponseTexture() const {
    if (!_kelmoWebRequest || !_kelmoWebRequest->done())
        return {};
    return _kelmoWebRequest->texture<platform::Texture>();
}

platform::Ref<platform::AssetBundle> DownloadRequest::_pAssetBundle() const {
    if (!_kelmoWebRequest)
        return {};
    // The bundle is built once, when the finished transfer is handled, and repeated calls return
    // that same one. It is null before then and again after disposeTransfer().
    return _assetBundleFromKelmoWebRequest;
}

bool DownloadRequest::_pHasResponse() const {
    return _downloadLibraryUsed == EDownloadLibrary::KELMO_WEBREQUEST && _kelmoWebRequest != nullptr;
}

float DownloadRequest::_pDecimalProgress() const {
    return _pHasResponse() ? _kelmoWebRequest->downloadProgress() : 0.0f;
}

bool DownloadRequest::hasLocalFile() const {
    return IsRegularFile(_localFilePath);
}

bool DownloadRequest::hasLocalHeaderFile() const {
    return IsRegularFile(_persistantHeaderInfoFilePath);
}

bool DownloadRequest::hasLocalStreamingFile() const {
    return PackageEntryExists(_streamingFilePath);
}

bool DownloadRequest::hasLocalStreamingHeaderFile() const {
    return PackageEntryExists(_streamingHeaderInfoFilePath);
}

std::string DownloadRequest::_pRequestURLWithFormData() const {
    if (formData.empty())
        return _requestURL;
    // Entries "a"="1" and "b"="2" append "?a=1&b=2". The transfer does not use this form of the
    // URL: CreateKelmoWebRequest() sends the same entries as a POST form.
    std::string url = _requestURL + "?";
    for (std::size_t i = 0; i < formData.size(); ++i) {
        if (i > 0)
            url += '&';
        url += formData[i].key + "=" + formData[i].value;
    }
    return url;
}

std::string DownloadRequest::FindFormData(std::string_view key, std::string_view defaultValue) const {
    // With duplicate keys the first entry wins.
    for (const FormDataEntry& entry : formData) {
        if (entry.key == key)
            return entry.value;
    }
    return std::string(defaultValue);
}

int DownloadRequest::parseResponseCode(std::string_view statusLine) const {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs while start is at most the size, so the text after the last space counts as a part even
    // if it is empty; setting start to size + 1 then ends the loop. "HTTP/1.1 200 OK" gives three
    // parts and the code 200, and "HTTP/1.1 200 " still passes with an empty third part, but
    // "HTTP/1.1 200" has two parts and gives 0.
    while (start <= statusLine.size()) {
        std::size_t end = statusLine.find(' ', start);
        if (end == std::string_view::npos)
            end = statusLine.size();
        parts.push_back(statusLine.substr(start, end - start));
        start = end + 1;
    }
    if (parts.size() < 3) {
        logInfo("invalid response status: " + std::string(statusLine));
        return 0;
    }
    std::optional<std::int32_t> code = platform::TryParseInt32(parts[1]);
    if (!code) {
        logInfo("invalid response code: " + std::string(parts[1]));
        return 0;
    }
    return *code;
}

// ---- the request's course ---------------------------------------------------------------------

void DownloadRequest::preProcessRequest() {
    // The flag must be set before download() is called again, otherwise the two methods would call
    // each other without end. An override may do its work over several frames instead and finish
    // by calling onPreProcessComplete().
    _hasPreprocessed = true;
    download();
}

void DownloadRequest::postProcessResponse() {
    success();
}

void DownloadRequest::onPreProcessComplete() {
    _hasPreprocessed = true;
    download();
}

void DownloadRequest::onPostProcessComplete() {
    success();
}

void DownloadRequest::download() {
    // A failure below can drop the last other reference to this request, so a local one keeps it
    // alive until the method returns. shared_from_this() throws if no shared_ptr owns the request.
    const std::shared_ptr<DownloadRequest> keep = shared_from_this();
    if (!_hasPreprocessed) {
        preProcessRequest();
        return;
    }
    // Each source gets its own allowance: after the package has used up its retries, the network
    // starts again from zero.
    _numAttempts = 0;
    // The data folder is preferred. The last branch tries the package without checking first that
    // the entry exists; a missing one comes back as a failed transfer and moves on through fail().
    // A local-file URL has no package path, so if its file is missing it takes the middle branch.
    if (doLocalDownload && hasLocalFile()) {
        startLocalDownload();
    } else if (_hasTriedStreamingAssets || !doLocalDownload || _streamingFilePath.empty()) {
        if (!doRemoteDownload) {
            // Without a permitted network fetch the location must not read REMOTE, its initial
            // value. LOCAL_STREAMING is kept if the package was tried; fail() does not loop on it,
            // because _hasTriedStreamingAssets is set by then.
            if (_downloadLocation == DownloadLocation::REMOTE)
                _downloadLocation = DownloadLocation::LOCAL_PERSISTANT;
            logInfo("Unable to download local file.");
            fail();
            return;
        }
        if (doLocalDownload) {
            logInfo("File locations [" + _localFilePath + "] and [" + _streamingFilePath +
                    "] were checked for existing asset and none were found.");
            logInfo("No local copy of asset [" + requestName + "] exists. Starting download from [" +
                    _requestURL + "]");
        } else {
            logInfo("Forcing new download from [" + _requestURL + "]");
        }
        startRemoteDownload();
    } else {
        startLocalDownload();
    }
}

void DownloadRequest::ClearDownload() {
    // With the object gone nothing polls the transfer any more. The cleared flags make the next
    // download() run the preprocessing step again and let it try the package again.
    destroyUpdateObject();
    _hasTriedStreamingAssets = false;
    _hasPreprocessed = false;
    _hasDLDateBeenSet = false;
    _hasCacheTimeoutBeenSet = false;
    _hasBeenDownloaded = false;
    _hasEncounteredFatalError = false;
}

void DownloadRequest::FailedExternalVarification() {
    retryRule("Download has failed external verification.");
}

void DownloadRequest::disposeTransfer() {
    if (_kelmoWebRequest) {
        _kelmoWebRequest->Dispose();
        _kelmoWebRequest.reset();
    }
    _assetBundleFromKelmoWebRequest = {};
    // Clearing this lets update() handle the next transfer; left set, a retry after a completed
    // but rejected response would never be polled.
    _transferHandled = false;
}

void DownloadRequest::startLocalDownload() {
    _currentStatus = DownloadStatus::DOWNLOADING;
    _lastBytes = 0;
    _timeoutTimer = 0;
    // Decided again at each start, so a retry that began with the package switches to the data
    // folder if the file has appeared there in the meantime.
    _downloadLocation =
        hasLocalFile() ? DownloadLocation::LOCAL_PERSISTANT : DownloadLocation::LOCAL_STREAMING;
    ensureUpdateObject();
    const std::string url = _downloadLocation == DownloadLocation::LOCAL_PERSISTANT
                                ? FileHelper::AddLocalFileUrlScheme(_localFilePath)
                                : "jar:" + FileHelper::AddLocalFileUrlScheme(_streamingFilePath);
    // Recorded per transfer, because _downloadLibrary is public and may change while this transfer
    // is running; the result getters go by the recorded value.
    _downloadLibraryUsed = _downloadLibrary;
    disposeTransfer();
    if (_downloadLibrary == EDownloadLibrary::KELMO_WEBREQUEST) {
        // The empty form data and post data make this a plain GET, and the creator's headers are
        // not sent for a stored copy.
        _kelmoWebRequest =
            CreateAndSendKelmoWebRequest(url, _assetTypeExpected, doCacheDownload, {}, {}, {}, {});
    } else if (_downloadLibrary == EDownloadLibrary::TARNIX) {
        logError("No Tarnix support");
    }
}

void DownloadRequest::startRemoteDownload() {
    _currentStatus = DownloadStatus::DOWNLOADING;
    _lastBytes = 0;
    _timeoutTimer = 0;
    // retry() goes by this value, so later attempts stay on the network and do not look for a
    // stored copy again.
    _downloadLocation = DownloadLocation::REMOTE;
    ensureUpdateObject();
    _downloadLibraryUsed = _downloadLibrary;
    disposeTransfer();
    if (_downloadLibrary == EDownloadLibrary::KELMO_WEBREQUEST) {
        try {
            _kelmoWebRequest =
                CreateAndSendKelmoWebRequest(_requestURL, _assetTypeExpected, doCacheDownload, formData,
                                             _postData, "application/json", formHeaders);
        } catch (const platform::ArgumentError& e) {
            // A header the client refuses fails every attempt alike: no retry.
            logError(std::string("Request not sent [") + e.what() + "]");
            _currentStatus = DownloadStatus::FAILED;
            fail();
            return;
        }
    } else if (_downloadLibrary == EDownloadLibrary::TARNIX) {
        logError(formData.empty() && !_postData.empty() ? "No Tarnix support using only post data string yet"
                                                        : "No Tarnix support");
    }
    logInfo("Request sent [" + _requestURL + "]");
}

platform::HttpRequest DownloadRequest::CreateKelmoWebRequest(const std::string& url,
                                                             const std::vector<FormDataEntry>& formData,
                                                             const std::string& postData,
                                                             const std::string& contentType) {
    // Form data takes precedence: if both it and post data are set, the post data is not sent. The
    // content type applies to post data only.
    if (!formData.empty()) {
        std::vector<platform::HttpFormField> fields;
        fields.reserve(formData.size());
        for (const FormDataEntry& entry : formData)
            fields.push_back({entry.key, entry.value});
        return platform::HttpRequest::PostForm(url, fields);
    }
    if (!postData.empty())
        return platform::HttpRequest::PostBytes(url, postData, contentType);
    return platform::HttpRequest::Get(url);
}

void DownloadRequest::CreateDownloadHandler(platform::HttpRequest& request, EDownloadAssetType type,
                                            bool cacheDownload) {
    // A bundle that is to be cached is received as raw bytes, because the cache needs the body
    // itself; the poll then builds the bundle from those bytes. With caching off, the client's
    // bundle receiver produces it directly.
    if (type == EDownloadAssetType::ASSET_BUNDLE && !cacheDownload)
        request.SetReceiver(platform::HttpReceiver::Bundle);
    else if (type == EDownloadAssetType::TEXTURE)
        request.SetReceiver(platform::HttpReceiver::Texture);
    else
        request.SetReceiver(platform::HttpReceiver::RawBytes);
}

void DownloadRequest::CreateDownloadHandler() {
    if (_downloadLibraryUsed != EDownloadLibrary::KELMO_WEBREQUEST) {
        logError("[DownloadRequest] Download library '" + std::string(::ToString(_downloadLibraryUsed)) +
                 "' does not use download handlers");
        return;
    }
    if (!_kelmoWebRequest) {
        logError("[DownloadRequest] _kelmoWebRequest is null");
        return;
    }
    // The client's requests are fixed once sent: the receiver was chosen when this transfer
    // was created, by the same rule.
}

platform::HttpOperationPtr DownloadRequest::SendKelmoWebRequest(
    platform::HttpRequest request, EDownloadAssetType type, bool cacheDownload,
    const std::map<std::string, std::string>& requestHeaders) {
    // Headers and receiver go on before Send(), as the request is moved into the client there. A
    // refused header throws here, before anything is sent.
    for (const auto& [name, value] : requestHeaders)
        request.SetRequestHeader(name, value);
    CreateDownloadHandler(request, type, cacheDownload);
    return platform::Engine::Current().http().Send(std::move(request));
}

platform::HttpOperationPtr DownloadRequest::CreateAndSendKelmoWebRequest(
    const std::string& url, EDownloadAssetType type, bool cacheDownload,
    const std::vector<FormDataEntry>& formData, const std::string& postData, const std::string& contentType,
    const std::map<std::string, std::string>& requestHeaders) {
    return SendKelmoWebRequest(CreateKelmoWebRequest(url, formData, postData, contentType), type,
                               cacheDownload, requestHeaders);
}

// ---- the per-frame object and step ------------------------------------------------------------

void DownloadRequest::ensureUpdateObject() {
    std::string name = "Download [" + _fileName + "]";
    // A retry keeps the existing object and only renames it, so its forwarder and the reference it
    // holds to this request carry on unchanged.
    if (_updateObject) {
        _updateObject->SetName(std::move(name));
        return;
    }
    platform::Ref<platform::SceneObject> object = platform::SceneObject::Create(std::move(name));
    platform::Ref<UpdateForwarder> forwarder = object->AddComponent<UpdateForwarder>();
    // The forwarder holds the request while it works; the object's destruction lets go of it.
    forwarder->OnUpdateFunction = platform::Delegate<void()>::Keyed(
        ++_resultKey, [self = shared_from_this(), object] { self->update(object); },
        platform::Ref<platform::Object>(object));
    _updateObject = object;
}

void DownloadRequest::destroyUpdateObject() {
    if (_updateObject)
        platform::Destroy(platform::Ref<platform::Object>(_updateObject));
    // Cleared at once although the object goes later, so a download() started from a result
    // callback creates a new object instead of reusing the dying one.
    _updateObject = {};
}

void DownloadRequest::update(const platform::Ref<platform::SceneObject>& caller) {
    // An object already replaced lives on until the destruction phase: it no longer drives.
    if (!(caller == _updateObject))
        return;
    if (doVerboseDebug) {
        logVerbose("Updating [" + std::string(::ToString(_downloadLocation)) + "] download using [" +
                   std::string(::ToString(_downloadLibraryUsed)) + "]. Current status [" +
                   std::string(::ToString(_currentStatus)) + "]");
    }
    // Stands ahead of the checks below so that a header-info read is still polled once the body
    // has been handled and _transferHandled is set.
    if (_downloadLibrary == EDownloadLibrary::KELMO_WEBREQUEST)
        updateLocalHeaderDownload();
    if (_currentStatus != DownloadStatus::DOWNLOADING || _transferHandled)
        return;
    UpdateKelmoWebRequestDownload();
    // Also raised in the frame in which the transfer ends, after any result callbacks that step
    // has run.
    _onUpdateDownload.Raise();
}

void DownloadRequest::UpdateKelmoWebRequestDownload() {
    if (_downloadLibraryUsed != EDownloadLibrary::KELMO_WEBREQUEST || _transferHandled)
        return;
    if (!_kelmoWebRequest) {
        _currentStatus = DownloadStatus::FAILED;
        logInfo("Download became null.");
        fail();
        return;
    }
    // A retry disposes of and replaces the member, so the rest of this method works on its own
    // handle to the operation.
    const platform::HttpOperationPtr op = _kelmoWebRequest;
    // The timer is consulted only for an unfinished transfer, so one that completes in this frame
    // is not counted as timed out however long it was stalled.
    const bool timedOut = !op->done() && updateTimeout(static_cast<std::int64_t>(op->bytes().size()));
    if (!timedOut && !op->done())
        return;
    if (timedOut || op->hasError()) {
        // The message is put together before retryRule() runs, while the operation still has its
        // error text.
        retryRule(timedOut ? "Timed out after [" + platform::ToText(_requestTimeout) + "] seconds."
                           : "Error [" + op->error() + "]");
        return;
    }

    // Set before the response is processed, because the status can stay DOWNLOADING for further
    // frames and the same response must not be handled twice. A retry clears it through
    // disposeTransfer().
    _transferHandled = true;
    const long code = op->responseCode();
    _hasBeenDownloaded = true;
    logInfo("Download complete. Response code [" + std::to_string(code) + "]");
    processResponseHeaders(*op);
    const bool bundleReceiver = op->request().receiver() == platform::HttpReceiver::Bundle;
    if (_assetTypeExpected == EDownloadAssetType::ASSET_BUNDLE) {
        _assetBundleFromKelmoWebRequest = bundleReceiver ? op->bundle<platform::AssetBundle>()
                                                         : platform::AssetBundle::FromBytes(op->bytes());
    }
    // Checked before anything is stored, so a partial or corrupt body is never served later.
    if (code == 206) {
        retryRule("Download had response code 206 ( partial content )");
        return;
    }
    if (op->request().receiver() == platform::HttpReceiver::Texture && doFail8x8Textures) {
        const platform::Ref<platform::Texture> texture = op->texture<platform::Texture>();
        // Both sides must be exactly 8: a texture of 8 × 16 is accepted.
        if (texture && texture->width() == 8 && texture->height() == 8) {
            retryRule("Download had 8x8 pixel texture. Assuming failed/corrupt download.");
            return;
        }
    }
    // Only a complete response is stored; the header-info file goes first, so a body never
    // sits beside a header-info file that is not its own.
    const bool store = _downloadLocation == DownloadLocation::REMOTE && code == 200;
    // The order of evaluation matters: the body is written only if the header info was, and the
    // write is skipped for a bundle receiver, which has no raw body to store. If either write
    // fails, both cache files are removed and the request ends without a retry.
    if (store && (!cacheHeaderInfo() || (!bundleReceiver && !cacheDownload(op->bytes())))) {
        removeCacheFiles();
        _currentStatus = DownloadStatus::ERROR;
        _hasEncounteredFatalError = true;
        fail();
        return;
    }
    postProcessResponse();
}

void DownloadRequest::retryRule(const std::string& message) {
    logInfo(message);
    // Counts retries, not transfers: with maxAttempts 3 the first transfer is followed by up to
    // three more, four in all, and the failure after the fourth finds 3 < 3 false. A value of 0 or
    // less means no retry.
    if (_numAttempts < maxAttempts) {
        retry();
    } else {
        _currentStatus = DownloadStatus::FAILED;
        fail();
    }
}

bool DownloadRequest::updateTimeout(std::int64_t progress) {
    // Equal byte counts mean no progress since the last frame. _lastBytes starts at 0, so waiting
    // for the first byte counts as a stall as well.
    if (progress == _lastBytes) {
        _timeoutTimer += platform::Time::unscaledDeltaTime();
        if (doVerboseDebug) {
            logVerbose("Updating timeout [" + platform::ToText(std::floor(_timeoutTimer * 10.0f) / 10.0f) +
                       "/" + platform::ToText(_requestTimeout) + "]");
        }
    } else {
        _timeoutTimer = 0;
        if (doVerboseDebug)
            logVerbose("Updating progress [" + platform::ToText(_pDecimalProgress() * 100.0f) + "%]");
    }
    _lastBytes = progress;
    // The comparison is strict: with a limit of 2.5 and frames of 0.5 seconds, the fifth idle
    // frame reaches 2.5 and passes, and the sixth, at 3.0, times out.
    return _requestTimeout >= 0 && _timeoutTimer > _requestTimeout;
}

void DownloadRequest::retry() {
    logInfo("Retrying download...");
    ++_numAttempts;
    if (_downloadLocation == DownloadLocation::REMOTE)
        startRemoteDownload();
    else
        startLocalDownload();
}

void DownloadRequest::fail() {
    const std::shared_ptr<DownloadRequest> keep = shared_from_this();
    // The first failure of a package read is not final. The flag is set before download() is
    // called, so that call skips the package and either goes to the network or comes back here,
    // where the test is now false.
    if (_downloadLocation == DownloadLocation::LOCAL_STREAMING && !_hasTriedStreamingAssets) {
        _hasTriedStreamingAssets = true;
        download();
        return;
    }
    // ERROR marks a failed cache write and is kept, so that callbacks can tell it from an ordinary
    // failure.
    if (_currentStatus != DownloadStatus::ERROR)
        _currentStatus = DownloadStatus::FAILED;
    logInfo("Request failed [" + _pErrorString().value_or("") + "]");
    destroyUpdateObject();
    onFailCallback.Raise(*this);
}

void DownloadRequest::endWithSuccess() {
    // The per-frame object may hold the last reference and a callback may let go of others, so
    // this one keeps the request alive until the event has been raised.
    const std::shared_ptr<DownloadRequest> keep = shared_from_this();
    // Status and per-frame object are settled before the event, so a callback reads SUCCEEDED and
    // may start the request again; work placed after the event would disturb such a restart.
    _currentStatus = DownloadStatus::SUCCEEDED;
    destroyUpdateObject();
    onSuccessCallBack.Raise(*this);
}

// ---- log ----------------------------------------------------------------------------------------

void DownloadRequest::logInfo(const std::string& message) const {
    // Verbose mode implies the info messages, so setting doVerboseDebug alone is enough to see
    // both kinds.
    if (doDebug || doVerboseDebug)
        platform::Log::Info(std::string(kLogPrefix) + message);
}

void DownloadRequest::logVerbose(const std::string& message) const {
    if (doVerboseDebug)
        platform::Log::Info(std::string(kLogPrefix) + message);
}

void DownloadRequest::logError(const std::string& message) const {
    // A message that already carries the class tag is written unchanged, so the name does not
    // appear twice.
    platform::Log::Error(message.starts_with("[DownloadRequest]") ? message
                                                                  : std::string(kLogPrefix) + message);
}
