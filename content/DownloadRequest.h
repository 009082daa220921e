#pragma once
// DownloadRequest: one fetch of a file named by a URL. It looks for a stored copy first (the
// persistent data folder, then the app package), fetches over the network only when it may and
// must, polls its transfer once per frame through a per-frame scene object of its own ("Download
// [NAME]", kept across scene loads), retries a failed or stalled transfer, can store the body and
// the response headers as cache files, and decides from a stored copy's headers whether it is
// still fresh. It ends with `onSuccessCallBack` or `onFailCallback`.
//
// Ownership: requests are made with `std::make_shared` (the class relies on shared_from_this).
// While a request works, its per-frame object holds it, so a creator may let go of it.
//
// Results and status:
// - `_pCurrentStatus` reads `DOWNLOADING` from the start of a transfer until the outcome is
//   decided (the stored copy's header-info read and the freshness decision included), and
//   `SUCCEEDED` only once `onSuccessCallBack` runs. Every `onFailCallback` follows `FAILED`, or
//   `ERROR` when a cache file could not be written (no retry then).
// - Before anything is stored, a 206 response or (with `doFail8x8Textures`) an 8 × 8 texture goes
//   to the retry rule; only a 200 response over the network is cached, header-info file first,
//   each written atomically (a failed write leaves neither file).
// - The stall check counts received bytes: a transfer that keeps receiving never times out,
//   with or without a length; a negative `_requestTimeout` disables it. It runs on unscaled time.
// - A request whose URL is a local-file URL ("file://PATH") takes the file it names as its
//   stored copy; such a copy has no header-info file and so counts as fresh.
// - Freshness is decided in UTC; a lifetime reaching past the last representable date saturates.
//
// Log: messages go to the engine log prefixed "DownloadRequest: " at info level only while
// `doDebug` or `doVerboseDebug` is set; errors and the asset-type line are always written.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/DownloadCacheFiles.h"
#include "content/FormDataEntry.h"
#include "content/IWebRequest.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/net/HttpOperation.h"
#include "platform/net/HttpRequest.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"

namespace platform {
class AssetBundle;
class SceneObject;
class Texture;
}  // namespace platform

enum class DownloadStatus { NOT_DOWNLOADING = 0, DOWNLOADING = 1, FAILED = 2, SUCCEEDED = 3, ERROR = 4 };
enum class DownloadLocation { REMOTE = 0, LOCAL_PERSISTANT = 1, LOCAL_STREAMING = 2 };
enum class EDownloadAssetType { NONE = 0, TEXT = 1, TEXTURE = 2, ASSET_BUNDLE = 3 };
/// Only `KELMO_WEBREQUEST` transfers anything; the others are kept for stored settings.
enum class EDownloadLibrary { KELMO = 0, TARNIX = 1, KELMO_WEBREQUEST = 2 };

std::string_view ToString(DownloadStatus value);
std::string_view ToString(DownloadLocation value);
std::string_view ToString(EDownloadAssetType value);
std::string_view ToString(EDownloadLibrary value);

class DownloadRequest : public IWebRequest, public std::enable_shared_from_this<DownloadRequest> {
public:
    using DOnParseUrl = platform::Delegate<void(std::string& url)>;
    using ResultCallback = platform::Event<DownloadRequest&>;

    static constexpr char RETURN = 13;
    static constexpr char NEW_L = 10;
    static constexpr char TAB = 9;
    static constexpr char QUOTE = 34;
    static constexpr std::string_view NEW_LINE = "\r\n";
    static constexpr std::string_view DATE_KEY = "DATE";
    static constexpr std::string_view CACHE_CONTROL_KEY = "CACHE-CONTROL";
    static constexpr std::string_view MAX_AGE_KEY = "max-age";
    static constexpr std::string_view ASSET_BUNDLE_DEFAULT_FILETYPE = ".kelmo3d";
    static constexpr std::string_view ASSET_BUNDLE_MOBILE_FILETYPE = ".assetbundle";
    static constexpr int MAX_RETRYS = 3;
    static constexpr float DEFAULT_TIMEOUT = 2.5f;
    static constexpr std::string_view URL_FILENAME_REPLACEMENT = "_";

    DownloadRequest();
    ~DownloadRequest() override;
    DownloadRequest(const DownloadRequest&) = delete;
    DownloadRequest& operator=(const DownloadRequest&) = delete;

    // ---- set by the creator ----
    std::string requestName;
    std::vector<FormDataEntry> formData;
    std::string _postData;
    std::map<std::string, std::string> formHeaders;
    bool doDebug = false;
    bool doVerboseDebug = false;
    float _requestTimeout = DEFAULT_TIMEOUT;
    bool doRemoteDownload = true;
    bool doLocalDownload = true;
    bool doLocalHeaderInfo = true;
    bool doCacheDownload = true;
    bool doCacheHeaderInfo = true;
    bool doUseCacheTimeout = true;
    bool doFail8x8Textures = false;
    int maxAttempts = MAX_RETRYS;
    /// Raised with the request when it succeeds / fails for good.
    ResultCallback onSuccessCallBack;
    ResultCallback onFailCallback;
    EDownloadLibrary _downloadLibrary = EDownloadLibrary::KELMO_WEBREQUEST;

    /// May rewrite the URL (by reference) before the cache names are derived from it.
    platform::Event<std::string&>& _pOnParseUrl() { return _onParseUrl; }
    /// Raised once per frame while a transfer runs.
    platform::Event<>& _pOnUpdateDownload() { return _onUpdateDownload; }

    const std::string& requestUrl() const { return _rawURL; }
    void requestUrl(const std::string& url);
    const std::string& dataPath() const { return _dataPath; }
    void dataPath(const std::string& path);

    // ---- IWebRequest ----
    void Send() override { download(); }
    std::string ToString() const override { return "DownloadRequest"; }

    /// Starts or restarts the request.
    void download();
    /// Ends the per-frame object and clears the source and lifetime flags.
    void ClearDownload();
    /// An outside check rejected the data: retried like a failed transfer.
    void FailedExternalVarification();
    /// Logs the type (always) and stores it.
    void SetAssetType(EDownloadAssetType type);
    EDownloadAssetType assetTypeExpected() const { return _assetTypeExpected; }
    /// Attaches the receiver for the expected type to the current transfer's request (only
    /// meaningful before it is sent; logs an error when there is no transfer).
    void CreateDownloadHandler();

    // ---- results ----
    DownloadStatus _pCurrentStatus() const { return _currentStatus; }
    DownloadLocation _pDownloadLocation() const { return _downloadLocation; }
    bool _pHasBeenDownloaded() const { return _hasBeenDownloaded; }
    bool _pHasEncounteredFatalError() const { return _hasEncounteredFatalError; }
    /// Null unless a transfer exists; its text when done without error, else "".
    std::optional<std::string> _pResponseString() const;
    platform::Ref<platform::Texture> _pResponseTexture() const;
    platform::Ref<platform::AssetBundle> _pAssetBundle() const;
    std::optional<std::string> _pErrorString() const;
    bool _pHasResponse() const;
    float _pDecimalProgress() const;
    bool hasLocalFile() const;
    bool hasLocalHeaderFile() const;
    bool hasLocalStreamingFile() const;
    bool hasLocalStreamingHeaderFile() const;
    std::string _pRequestURLWithFormData() const;
    std::string FindFormData(std::string_view key, std::string_view defaultValue) const;
    /// The code of an HTTP status line; 0 (logged) when it is malformed.
    int parseResponseCode(std::string_view statusLine) const;
    platform::DateTime _pDownloadDate();
    platform::TimeSpan _pCacheTimeout();
    bool _pIsCacheInDate();
    const DownloadHeaderMap& _pResponseHeaders() const { return _responseHeaders; }

    // ---- derived paths and state, readable for callers and tests ----
    const std::string& requestURL() const { return _requestURL; }
    const std::string& fileName() const { return _fileName; }
    const std::string& localFilePath() const { return _localFilePath; }
    const std::string& streamingFilePath() const { return _streamingFilePath; }
    const std::string& persistantHeaderInfoFilePath() const { return _persistantHeaderInfoFilePath; }
    const std::string& streamingHeaderInfoFilePath() const { return _streamingHeaderInfoFilePath; }
    int numAttempts() const { return _numAttempts; }
    bool hasTriedStreamingAssets() const { return _hasTriedStreamingAssets; }
    const platform::Ref<platform::SceneObject>& updateObject() const { return _updateObject; }

    // ---- transport ----
    static platform::HttpRequest CreateKelmoWebRequest(const std::string& url,
                                                       const std::vector<FormDataEntry>& formData,
                                                       const std::string& postData,
                                                       const std::string& contentType);
    static void CreateDownloadHandler(platform::HttpRequest& request, EDownloadAssetType type,
                                      bool cacheDownload);
    /// Throws ArgumentError for a header the HTTP client refuses.
    static platform::HttpOperationPtr SendKelmoWebRequest(
        platform::HttpRequest request, EDownloadAssetType type, bool cacheDownload,
        const std::map<std::string, std::string>& requestHeaders);
    static platform::HttpOperationPtr CreateAndSendKelmoWebRequest(
        const std::string& url, EDownloadAssetType type, bool cacheDownload,
        const std::vector<FormDataEntry>& formData, const std::string& postData,
        const std::string& contentType, const std::map<std::string, std::string>& requestHeaders);
    static std::string GenerateFileNameFromURL(std::string_view url) {
        return DownloadCacheFiles::GenerateFileNameFromURL(url);
    }

protected:
    void AddOnResult(platform::Delegate<void()> callback) override;
    /// Not supported: throws NotSupportedError.
    void RemoveOnResult(const platform::Delegate<void()>& callback) override;

    virtual void preProcessRequest();
    virtual void postProcessResponse();
    void onPreProcessComplete();
    void onPostProcessComplete();

    EDownloadAssetType _assetTypeExpected = EDownloadAssetType::NONE;

private:
    void parseUrl();
    void startLocalDownload();
    void startRemoteDownload();
    void ensureUpdateObject();
    void destroyUpdateObject();
    void update(const platform::Ref<platform::SceneObject>& caller);
    void UpdateKelmoWebRequestDownload();
    void retryRule(const std::string& message);
    bool updateTimeout(std::int64_t progress);
    void retry();
    void fail();
    void success();
    void endWithSuccess();
    void disposeTransfer();
    bool isLocalFileUrl() const { return _isLocalFileUrl; }

    // cache (DownloadRequestCache.cpp)
    void processResponseHeaders(const platform::HttpOperation& transfer);
    void OnNoResponseHeaders() { _responseHeaders = DownloadHeaderMap(); }
    bool cacheDownload(std::string_view bytes);
    bool cacheHeaderInfo();
    bool ensureDataFolder();
    void removeCacheFiles();
    void fetchLocalHeaderInfo();
    void updateLocalHeaderDownload();
    void localHeaderInfoDownloadSuccess();
    void localHeaderInfoDownloadFail();
    void parseDownloadTime();

    void logInfo(const std::string& message) const;
    void logVerbose(const std::string& message) const;
    void logError(const std::string& message) const;

    platform::Event<std::string&> _onParseUrl;
    platform::Event<> _onUpdateDownload;

    std::string _dataPath;
    std::string _streamingPath;
    std::string _rawURL;
    std::string _requestURL;
    std::string _fileName;
    std::string _localFilePath;
    std::string _streamingFilePath;
    std::string _persistantHeaderInfoFilePath;
    std::string _streamingHeaderInfoFilePath;
    bool _isLocalFileUrl = false;

    int _numAttempts = 0;
    bool _hasTriedStreamingAssets = false;
    DownloadLocation _downloadLocation = DownloadLocation::REMOTE;
    DownloadStatus _currentStatus = DownloadStatus::NOT_DOWNLOADING;
    EDownloadLibrary _downloadLibraryUsed = EDownloadLibrary::KELMO_WEBREQUEST;
    platform::HttpOperationPtr _kelmoWebRequest;
    platform::HttpOperationPtr _localHeaderInfoDownload_KelmoWebRequest;
    bool _transferHandled = false;  // the finished transfer was processed once
    DownloadHeaderMap _responseHeaders;
    platform::Ref<platform::AssetBundle> _assetBundleFromKelmoWebRequest;
    platform::Ref<platform::SceneObject> _updateObject;
    std::int64_t _lastBytes = 0;
    float _timeoutTimer = 0;
    std::uint64_t _resultKey = 0;

    bool _hasBeenDownloaded = false;
    bool _hasEncounteredFatalError = false;
    bool _hasPreprocessed = false;
    bool _hasCheckedForLocalHeaderInfo = false;
    bool _hasDLDateBeenSet = false;
    bool _hasCacheTimeoutBeenSet = false;
    platform::DateTime _downloadTime;
    platform::TimeSpan _cacheTimeout;
};

/// Reads stored copies only.
class DownloadRequest_LocalOnly : public DownloadRequest {
public:
    DownloadRequest_LocalOnly();
    std::string ToString() const override { return "DownloadRequest_LocalOnly"; }
};

/// Fetches over the network only, storing nothing.
class DownloadRequest_RemoteOnly : public DownloadRequest {
public:
    DownloadRequest_RemoteOnly();
    std::string ToString() const override { return "DownloadRequest_RemoteOnly"; }
};

/// Fetches over the network only, storing the body and its headers.
class DownloadRequest_RemoteWCaching : public DownloadRequest {
public:
    DownloadRequest_RemoteWCaching();
    std::string ToString() const override { return "DownloadRequest_RemoteWCaching"; }
};
