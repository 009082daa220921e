/*
 * Passes download requests to one WebRequestQueue, steps that queue every frame and re-raises its
 * events as its own. OnInitialise creates the queue and connects the events, and the other methods
 * depend on it having run. Before then sends return -1, while cancel and pause calls do nothing
 * and aren't remembered. Listeners attach to this object's events, so they can subscribe before
 * the queue exists.
 */
#include "content/GlobalDownloadQueue.h"

#include "platform/engine/Engine.h"

KELMO_REGISTER_TYPE(GlobalDownloadQueue)

void GlobalDownloadQueue::OnInitialise() {
    _downloadQueue = std::make_unique<VeskaEngine::WebRequestQueue>("GlobalDownloadQueue");
    const platform::Ref<platform::Object> owner(this);
    _downloadQueue->_pOnRequestSent() += platform::Delegate<void(int)>::Keyed(
        1, [owner](int id) { platform::RefCast<GlobalDownloadQueue>(owner)->_onDownloadStarted.Raise(id); },
        owner);
    _downloadQueue->_pOnResponseReceived() += platform::Delegate<void(int)>::Keyed(
        2, [owner](int id) { platform::RefCast<GlobalDownloadQueue>(owner)->_onDownloadEnded.Raise(id); },
        owner);
    _downloadQueue->_pOnAllResponsesReceived() += platform::Delegate<void()>::Keyed(
        3, [owner] { platform::RefCast<GlobalDownloadQueue>(owner)->_onAllDownloadsEnded.Raise(); }, owner);
    // The limit is copied to the queue here and not on later frames, so changing the field
    // afterwards doesn't alter a running queue.
    _downloadQueue->SetMaxConcurrentDownloads(_maxConcurrentDownloads);
}

bool GlobalDownloadQueue::OnResolveSingletonConflict(const platform::Ref<GlobalDownloadQueue>& newInstance) {
    _maxConcurrentDownloads = newInstance->_maxConcurrentDownloads;
    // Destroys the newcomer's whole scene object, not just this component, so its limit has to be
    // read first.
    platform::Destroy(platform::Ref<platform::Object>(&newInstance->sceneObject()));
    return true;
}

void GlobalDownloadQueue::OnFrame() {
    if (_downloadQueue)
        _downloadQueue->Update();
}

int GlobalDownloadQueue::Download(std::shared_ptr<DownloadRequest> request, GroupKey groupId) {
    // A result of -1 means the request was not queued, and no later event will report it.
    return _downloadQueue ? _downloadQueue->SendRequest(std::move(request), std::move(groupId)) : -1;
}

int GlobalDownloadQueue::DownloadNext(std::shared_ptr<DownloadRequest> request, GroupKey groupId) {
    return _downloadQueue ? _downloadQueue->SendRequestNext(std::move(request), std::move(groupId)) : -1;
}

int GlobalDownloadQueue::DownloadNow(std::shared_ptr<DownloadRequest> request, GroupKey groupId) {
    return _downloadQueue ? _downloadQueue->SendRequestNow(std::move(request), std::move(groupId)) : -1;
}

void GlobalDownloadQueue::CancelDownload(int downloadId) {
    if (_downloadQueue)
        _downloadQueue->CancelRequest(downloadId);
}

void GlobalDownloadQueue::CancelDownloads(const GroupKey& groupId) {
    if (_downloadQueue)
        _downloadQueue->CancelRequests(groupId);
}

void GlobalDownloadQueue::PauseDownloads(bool wantPaused, const BooleanStateRequests::Source& requester) {
    // A pause requested before initialisation is dropped, so the requester has to ask again once
    // the queue exists.
    if (_downloadQueue)
        _downloadQueue->PauseRequests(wantPaused, requester);
}

bool GlobalDownloadQueue::IsAllDownloadsEnded(const GroupKey& groupId) const {
    return !_downloadQueue || _downloadQueue->IsAllResponsesReceived(groupId);
}
