#include "runtime/startup/InitialisationFacade.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/InitialisationProxy.h"

KELMO_REGISTER_TYPE(InitialisationFacade)

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNumbered(std::string_view name) { return !name.empty() && IsDigit(name.front()); }

// Reads the digit run at `pos` (empty at the end or at a non-digit) and leaves `pos` after it.
std::string_view ReadDigits(std::string_view name, std::size_t& pos) {
    const std::size_t begin = pos;
    while (pos < name.size() && IsDigit(name[pos])) ++pos;
    return name.substr(begin, pos - begin);
}

// Compares two digit runs by value without converting them, so no run is too long; an empty
// run reads 0.
int CompareDigitRuns(std::string_view a, std::string_view b) {
    auto trim = [](std::string_view s) {
        std::size_t zeros = 0;
        while (zeros < s.size() && s[zeros] == '0') ++zeros;
        return s.substr(zeros);
    };
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool NextIsDot(std::string_view name, std::size_t pos) { return pos < name.size() && name[pos] == '.'; }

}  // namespace

int InitialisationFacade::CompareNumberPrefix(std::string_view a, std::string_view b) {
    const bool aNumbered = IsNumbered(a);
    const bool bNumbered = IsNumbered(b);
    if (!aNumbered || !bNumbered) return aNumbered == bNumbered ? 0 : (aNumbered ? 1 : -1);
    std::size_t pa = 0;
    std::size_t pb = 0;
    while (true) {
        const int c = CompareDigitRuns(ReadDigits(a, pa), ReadDigits(b, pb));
        if (c != 0) return c;
        if (NextIsDot(a, pa)) {
            ++pa;
            if (NextIsDot(b, pb)) ++pb;
        } else if (NextIsDot(b, pb)) {
            ++pb;
        } else {
            return 0;
        }
    }
}

void InitialisationFacade::OnInitialise() {
    VeskaMonoSingleton::OnInitialise();
    _jobManager = std::make_unique<JobManager>(this);
    _jobManager->_pOnAllJobsFinished().Subscribe(platform::Bind(*this, &InitialisationFacade::OnAllJobsFinished));
}

void InitialisationFacade::OnStart() {
    _queueStartTime = platform::Time::realTime();
    // Real time may read 0 here; the flag, not the stamp, opens the queue.
    _queueStarted = true;
    platform::SceneObject& self = sceneObject();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        auto job = self.GetChild(i).FindComponent<InitialisationObject>();
        // A proxy that refused its target at its wake must hold nothing back.
        const auto proxy = platform::RefCast<InitialisationProxy>(job);
        if (proxy && proxy->_pTargetRejected()) continue;
        if (job) addToQueue(job);
    }
}

void InitialisationFacade::OnFrame() {
    if (_jobManager) _jobManager->Update();
}

void InitialisationFacade::addToQueue(const platform::Ref<InitialisationObject>& obj) {
    if (!obj) return;
    if (std::find(_objects.begin(), _objects.end(), obj) == _objects.end()) {
        _objects.push_back(obj);
        if (_orderByNumberPrefix) OrderByNumberPrefix();
    }
    if (!_jobManager) return;
    _jobManager->RegisterJob(obj.Get(), false);
    // Copied: a dependency's own queueing may not touch this list, but a callback could.
    const std::vector<platform::Ref<InitialisationObject>> depends = obj->_initDepends;
    for (const auto& dep : depends) {
        if (dep) _jobManager->AddDependency(obj.Get(), dep.Get());
    }
    _jobManager->EnableJob(obj.Get());
}

void InitialisationFacade::removeFromQueue(const platform::Ref<InitialisationObject>& obj) {
    if (!obj) return;
    if (_jobManager) _jobManager->UnregisterJob(obj.Get());
    std::erase(_objects, obj);
}

void InitialisationFacade::OrderByNumberPrefix() {
    // Objects destroyed without ever waking never dequeued themselves.
    std::erase_if(_objects, [](const platform::Ref<InitialisationObject>& o) { return !o; });
    // Stable, so that equal names keep their queue order and every re-sort agrees with the last.
    std::stable_sort(_objects.begin(), _objects.end(), [](const auto& x, const auto& y) {
        return CompareNumberPrefix(x->sceneObject().name(), y->sceneObject().name()) < 0;
    });

    auto first = std::find_if(_objects.begin(), _objects.end(),
                              [](const auto& o) { return IsNumbered(o->sceneObject().name()); });
    // Each group of equal numbers waits for every member of the group before it.
    auto previousGroup = first;
    auto group = first;
    while (group != _objects.end()) {
        auto groupEnd = std::find_if(group, _objects.end(), [&](const auto& o) {
            return CompareNumberPrefix(o->sceneObject().name(), (*group)->sceneObject().name()) != 0;
        });
        if (group != first) {
            for (auto member = group; member != groupEnd; ++member) {
                for (auto before = previousGroup; before != group; ++before) {
                    auto& depends = (*member)->_initDepends;
                    if (std::find(depends.begin(), depends.end(), *before) == depends.end()) {
                        depends.push_back(*before);
                    }
                }
            }
        }
        previousGroup = group;
        group = groupEnd;
    }
}

void InitialisationFacade::OnAllJobsFinished() {
    Log("All jobs finished after " + std::to_string(platform::Time::realTime() - _queueStartTime) + " s", this);
    _onFinished.Raise();
    _onFinished.Clear();
}

void InitialisationFacade::Log(const std::string& message, const platform::Object* context) {
    if constexpr (DO_DEBUG) platform::Log::Info("[InitialisationFacade] " + message, context);
}
