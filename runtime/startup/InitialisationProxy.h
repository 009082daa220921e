#pragma once
// InitialisationProxy: a start-up job that drives another component, its `_targetScript`,
// through the ITarget interface, for components that derive from another base class.
// - Wake: a target that does not implement ITarget logs an error and the proxy is not queued
//   (it holds nothing back, also as a child of the facade); otherwise the target's state is set to WAITING_TO_START and the
//   proxy queues itself. Without a target the proxy queues itself and never starts.
// - Start and update forward to the target and copy its state; destroying the proxy sets the
//   target's state to FINISHED.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "runtime/startup/InitialisationObject.h"

class InitialisationProxy : public InitialisationObject {
    KELMO_OBJECT(InitialisationProxy, InitialisationObject, "InitialisationProxy")
public:
    /// What a proxied component implements: it holds its own state, starts its set-up in
    /// OnStartInitialising (setting INITIALISING or FINISHED) and answers its state when polled.
    class ITarget {
        KELMO_INTERFACE(ITarget, "InitialisationProxy.ITarget")
    public:
        virtual ~ITarget() = default;
        virtual InitialisationState _pInitialisationState() const = 0;
        virtual void _pInitialisationState(InitialisationState state) = 0;
        virtual void OnStartInitialising() = 0;
        virtual InitialisationState OnUpdateInitialising() = 0;
    };

    static constexpr const char* LOG_TAG = "[InitialisationProxy] ";

    InitialisationProxy() = default;

    /// True when some proxy on the component's own scene object targets that very component.
    static bool IsProxied(const platform::Ref<platform::Component>& component);

    /// The wake found a target that does not implement ITarget: the proxy stays out of the queue,
    /// also when it is a child of the facade.
    bool _pTargetRejected() const { return _targetRejected; }

    void startInitialising() override;
    InitialisationState updateInitialisation() override;

    static void Reflect(platform::TypeBuilder<InitialisationProxy>& t) {
        t.Field("_targetScript", &InitialisationProxy::_targetScript, platform::kSerialized);
    }

    /// The component to drive (designer field).
    platform::Ref<platform::Component> _targetScript;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    platform::Ref<ITarget> _target;
    bool _targetRejected = false;
};
