#pragma once
// IWebRequest: what a web request queue needs of a request: start it, and learn once that it
// has its result (success or failure). Requests are shared (`std::shared_ptr`): the creator,
// the queue's action and the request's own per-frame object each hold it while it works.

#include <string>

#include "platform/core/Delegate.h"

class IWebRequest {
public:
    /// The result event as a property: `request._pOnResult() += callback`.
    class ResultEvent {
    public:
        explicit ResultEvent(IWebRequest& request) : request_(request) {}
        ResultEvent& operator+=(platform::Delegate<void()> callback) {
            request_.AddOnResult(std::move(callback));
            return *this;
        }
        ResultEvent& operator-=(const platform::Delegate<void()>& callback) {
            request_.RemoveOnResult(callback);
            return *this;
        }

    private:
        IWebRequest& request_;
    };

    virtual ~IWebRequest() = default;

    /// Starts (or restarts) the request.
    virtual void Send() = 0;
    ResultEvent _pOnResult() { return ResultEvent(*this); }
    /// The request's text form, which names its queue action.
    virtual std::string ToString() const = 0;

protected:
    /// Runs `callback` (no arguments) each time the request ends, with success or failure.
    virtual void AddOnResult(platform::Delegate<void()> callback) = 0;
    virtual void RemoveOnResult(const platform::Delegate<void()>& callback) = 0;
};
