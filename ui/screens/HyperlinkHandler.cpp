/*
 * Turns a click on a rich-text label into a link id and passes it down a chain of receivers. The
 * label and camera are resolved at click time, so either may be assigned after this component
 * wakes. The chain stops at the first receiver that takes the link.
 */
#include "ui/screens/HyperlinkHandler.h"

#include "platform/device/UrlOpener.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/Facades.h"
#include "ui/screens/ScreenFacade.h"

KELMO_REGISTER_TYPE(VeskaEngine::HyperlinkHandler)

namespace VeskaEngine {

void HyperlinkHandler::Reflect(platform::TypeBuilder<HyperlinkHandler>& t) {
    t.Field("_richText", &HyperlinkHandler::_richText, platform::kSerialized);
    t.Field("_uiCameraOverride", &HyperlinkHandler::_uiCameraOverride, platform::kSerialized);
}

const platform::Ref<platform::RichTextLabel>& HyperlinkHandler::_pRichText() {
    // A failed lookup is not remembered, so a label added later is found at the next click.
    if (!_richText)
        _richText = sceneObject().FindComponent<platform::RichTextLabel>();
    return _richText;
}

platform::Ref<platform::Camera> HyperlinkHandler::_pCamera() const {
    if (_uiCameraOverride)
        return _uiCameraOverride;
    const platform::Ref<ScreenFacade>& facade = Facades<ScreenFacade>::Instance();
    // Before a screen facade exists the result is empty, and the link test still runs with that
    // empty camera.
    return facade ? facade->_pMainUICamera() : platform::Ref<platform::Camera>();
}

void HyperlinkHandler::OnPointerClick(const platform::PointerEvent& event) {
    const platform::Ref<platform::RichTextLabel>& label = _pRichText();
    if (!label)
        return;
    const int index =
        label->LinkIndexAt(platform::Vector3(event.position.x, event.position.y, 0.0f), _pCamera());
    // An index of -1 means that the click hit no link.
    if (index == -1)
        return;
    HandleLink(label->LinkId(index));
}

void HyperlinkHandler::HandleLink(const std::string& link) {
    // Subscribers replace the overridable handler; one that also wants the usual opening can call
    // DefaultHandleLink itself.
    if (!_OnHandleLink.empty()) {
        _OnHandleLink.Raise(link);
        return;
    }
    OnHandleLink(link);
}

void HyperlinkHandler::DefaultHandleLink(const std::string& link) {
    if (_sOpenUrlOverride) {
        _sOpenUrlOverride(link);
        return;
    }
    // The opener takes only web addresses: a label's text must not open files or run apps.
    platform::UrlOpener::Open(link);
}

}  // namespace VeskaEngine
