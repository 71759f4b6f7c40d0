#pragma once
// A sprite from the baked atlases, drawn over the widget's rectangle: stretched (Simple) or
// 9-sliced (Sliced: the corners keep their size, the edges and centre stretch), so one small
// rounded panel picture makes panels of any size.
#include "platform/render/SpriteFrameTarget.h"
#include "platform/ui/Widget.h"

enum class UISpriteType { Simple, Sliced };
TOYCLAW_ENUM_NAMES(UISpriteType, "Simple", "Sliced")

class UISprite : public Widget, public SpriteFrameTarget {
public:
    std::string sprite;  // the sprite's name
    UISpriteType type = UISpriteType::Simple;
    // Slices in sprite pixels from each edge.
    float sliceLeft = 0, sliceRight = 0, sliceBottom = 0, sliceTop = 0;
    bool fillCenter = true;

    static void Describe(Description<UISprite>& d) {
        d.Base<Widget>();
        d.Field("spriteName", &UISprite::sprite).Names(AssetKind::Sprite);
        d.Field("type", &UISprite::type);
        d.Field("sliceLeft", &UISprite::sliceLeft);
        d.Field("sliceRight", &UISprite::sliceRight);
        d.Field("sliceBottom", &UISprite::sliceBottom);
        d.Field("sliceTop", &UISprite::sliceTop);
        d.Field("fillCenter", &UISprite::fillCenter);
    }
    // SpriteFrameTarget: flip-book animation and fades.
    const std::string& spriteName() const override { return sprite; }
    void SetSpriteName(const std::string& name) override { sprite = name; }
    std::string atlasName() const override;
    float alpha() const override { return Widget::alpha(); }
    void SetAlpha(float a) override { Widget::SetAlpha(a); }
    // Sizes the widget to the sprite's own size (nothing when there is no such sprite).
    void MakePixelPerfect() override;
    // Drawn over the screen, whatever the camera sees.
    void ReadArtAhead(const Bounds2D* view) override;

protected:
    void Build(WidgetMesh& mesh) override;
};
