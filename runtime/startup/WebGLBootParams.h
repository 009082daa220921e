#pragma once
// WebGLBootParams: the browser boot-parameter start-up job. It keeps its scene object across
// scene loads and finishes as soon as it is started (there is nothing to read on this platform).

#include "runtime/startup/InitialisationObject.h"

class WebGLBootParams : public InitialisationObject {
    KELMO_OBJECT(WebGLBootParams, InitialisationObject, "WebGLBootParams")
public:
    static constexpr const char* LOG_TAG = "[WebGLBootParams] ";

    WebGLBootParams() = default;
    void startInitialising() override;

protected:
    void OnWake() override;
};
