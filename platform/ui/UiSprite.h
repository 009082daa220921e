#pragma once
// UiSprite: a picture for UI images: an area of a texture (in its pixels) and a pivot. A data
// asset: content names one by path ({"asset": "data/CoinIcon"}).

#include "platform/content/DataAsset.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Texture.h"

namespace platform {

class UiSprite : public DataAsset {
    KELMO_OBJECT(UiSprite, DataAsset, "platform.UiSprite")
public:
    UiSprite() = default;

    /// May be empty (a plain shape).
    const Ref<Texture>& texture() const { return texture_; }
    void SetTexture(Ref<Texture> texture) { texture_ = std::move(texture); }
    /// The area of the texture, in pixels.
    Rect area() const { return area_; }
    void SetArea(Rect area) { area_ = area; }
    /// As a fraction of the area; (0.5, 0.5) by default.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }

    static void Reflect(TypeBuilder<UiSprite>& t) {
        t.Field("texture", &UiSprite::texture_, kSerialized);
        t.Field("area", &UiSprite::area_, kSerialized);
        t.Field("pivot", &UiSprite::pivot_, kSerialized);
    }

private:
    Ref<Texture> texture_;
    Rect area_;
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace platform
