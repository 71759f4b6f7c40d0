/*
 * Draws part or all of one texture, with Resolve called before both drawing and sizing so that a
 * changed path is loaded on demand.
 */
#include "platform/ui/UITexture.h"

#include "platform/Runtime.h"
#include "platform/ui/SpriteFrames.h"

TOYCLAW_REGISTER(UITexture);

bool UITexture::Resolve() {
    if (!texturePath.empty() && texturePath != loadedPath_) {
        // Remembered before loading, so a failed load is not repeated at every build.
        loadedPath_ = texturePath;
        texture = runtime().Module<SpriteFrames>().LoadTexture(texturePath, pixelSize_);
    }
    return texture != 0;
}

bool UITexture::MakePixelPerfect() {
    if (!Resolve() || pixelSize_.x <= 0) return false;
    SetSize({pixelSize_.x * uvW, pixelSize_.y * uvH});
    return true;
}

void UITexture::Build(WidgetMesh& mesh) {
    if (!Resolve()) return;
    mesh.texture = texture;
    mesh.AddQuad(localMin(), localMax(), {uvX, uvY}, {uvX + uvW, uvY + uvH});
}
