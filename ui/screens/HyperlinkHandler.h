#pragma once
// HyperlinkHandler: opens the links of a rich-text label when they are tapped. A click on a
// link hands the link's id to `_OnHandleLink`'s subscribers when there are any (and to nothing
// else), otherwise to the overridable `OnHandleLink`, which by default gives it to the open-URL
// override when one is set and else opens it in the system's browser (http and https addresses
// only; the opener refuses others with an error).

#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RichTextLabel.h"

namespace VeskaEngine {

class HyperlinkHandler : public platform::Component, public platform::IPointerClickHandler {
    KELMO_OBJECT(HyperlinkHandler, platform::Component, "VeskaEngine.HyperlinkHandler",
                 platform::IPointerClickHandler)
public:
    using OpenUrlFunction = std::function<void(const std::string&)>;
    static constexpr const char* LOG_TAG = "[HyperlinkHandler] ";

    static void Reflect(platform::TypeBuilder<HyperlinkHandler>& t);

    /// Replaces the browser for every handler; an empty function restores it.
    static void SetOpenURLFunction(OpenUrlFunction openUrlFunc) {
        _sOpenUrlOverride = std::move(openUrlFunc);
    }

    /// The designer's label, else the one on this object (looked up once found).
    const platform::Ref<platform::RichTextLabel>& _pRichText();
    /// The override camera, else the screen facade's UI camera, else none.
    platform::Ref<platform::Camera> _pCamera() const;

    void OnPointerClick(const platform::PointerEvent& event) override;
    void HandleLink(const std::string& link);
    void DefaultHandleLink(const std::string& link);

    platform::Event<const std::string&> _OnHandleLink;

    // Designer fields.
    platform::Ref<platform::RichTextLabel> _richText;
    platform::Ref<platform::Camera> _uiCameraOverride;

protected:
    virtual void OnHandleLink(const std::string& link) { DefaultHandleLink(link); }

private:
    static inline OpenUrlFunction _sOpenUrlOverride;
};

}  // namespace VeskaEngine
