#pragma once
// A whole picture by path in the content folder (or a texture set by code), drawn over the
// widget's rectangle; `uvRect` picks part of it (x, y, w, h in 0..1 from the top-left).
#include "platform/ui/Widget.h"

class UITexture : public Widget {
public:
    std::string texturePath;
    TextureId texture = 0;  // set by code, or loaded from texturePath
    float uvX = 0, uvY = 0, uvW = 1, uvH = 1;

    static void Describe(Description<UITexture>& d) {
        d.Base<Widget>();
        d.Field("texturePath", &UITexture::texturePath).Names(AssetKind::Texture);
        d.Field("uvX", &UITexture::uvX);
        d.Field("uvY", &UITexture::uvY);
        d.Field("uvW", &UITexture::uvW);
        d.Field("uvH", &UITexture::uvH);
    }
    // Sizes the widget to the picture's pixels; false when there is none.
    bool MakePixelPerfect();

protected:
    void Build(WidgetMesh& mesh) override;

private:
    bool Resolve();
    std::string loadedPath_;
    Vec2 pixelSize_;
};
