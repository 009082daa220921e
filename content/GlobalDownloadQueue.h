#pragma once
// GlobalDownloadQueue: the application's download queue, a scene singleton kept across scene
// loads that owns one WebRequestQueue ("GlobalDownloadQueue"), steps it every frame and re-raises
// its events. It is created on first access (found in a scene, loaded, or made as a new object)
// and initialised on wake; until then sending returns -1 and queues nothing.
//
// A second instance that wakes hands its `_maxConcurrentDownloads` to this one and is destroyed;
// the value reaches the queue only if this instance has not initialised yet.

#include <memory>
#include <string_view>

#include "content/DownloadRequest.h"
#include "content/WebRequestQueue.h"
#include "platform/core/Event.h"
#include "platform/reflect/Reflection.h"
#include "runtime/startup/VeskaMonoSingleton.h"

class GlobalDownloadQueue : public VeskaMonoSingleton<GlobalDownloadQueue> {
    KELMO_OBJECT(GlobalDownloadQueue, VeskaMonoSingleton<GlobalDownloadQueue>, "GlobalDownloadQueue")
public:
    using GroupKey = VeskaEngine::WebRequestQueue::GroupKey;

    static constexpr std::string_view LOG_TAG = "[GlobalDownloadQueue] ";

    GlobalDownloadQueue() = default;

    int Download(std::shared_ptr<DownloadRequest> request, GroupKey groupId = {});
    int DownloadNext(std::shared_ptr<DownloadRequest> request, GroupKey groupId = {});
    int DownloadNow(std::shared_ptr<DownloadRequest> request, GroupKey groupId = {});
    void CancelDownload(int downloadId);
    void CancelDownloads(const GroupKey& groupId = {});
    void PauseDownloads(bool wantPaused, const BooleanStateRequests::Source& requester);
    /// True when there is no queue yet.
    bool IsAllDownloadsEnded(const GroupKey& groupId = {}) const;

    /// The queue, once initialised.
    VeskaEngine::WebRequestQueue* _pQueue() { return _downloadQueue.get(); }

    platform::Event<int>& _pOnDownloadStarted() { return _onDownloadStarted; }
    platform::Event<int>& _pOnDownloadEnded() { return _onDownloadEnded; }
    platform::Event<>& _pOnAllDownloadsEnded() { return _onAllDownloadsEnded; }

    static void Reflect(platform::TypeBuilder<GlobalDownloadQueue>& t) {
        t.Field("_maxConcurrentDownloads", &GlobalDownloadQueue::_maxConcurrentDownloads,
                platform::kSerialized);
    }

    /// The most downloads running at once (designer field; negative: no limit).
    int _maxConcurrentDownloads = 1;

protected:
    void OnInitialise() override;
    bool OnResolveSingletonConflict(const platform::Ref<GlobalDownloadQueue>& newInstance) override;
    void OnFrame() override;

private:
    std::unique_ptr<VeskaEngine::WebRequestQueue> _downloadQueue;
    platform::Event<int> _onDownloadStarted;
    platform::Event<int> _onDownloadEnded;
    platform::Event<> _onAllDownloadsEnded;
};
