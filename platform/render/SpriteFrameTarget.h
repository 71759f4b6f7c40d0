#pragma once
// Something that shows one atlas sprite at a time with an alpha: a sprite renderer or a
// widget sprite. Flip-book animation drives either through this.
#include <string>

class SpriteFrameTarget {
public:
    virtual ~SpriteFrameTarget() = default;
    virtual const std::string& spriteName() const = 0;
    virtual void SetSpriteName(const std::string& name) = 0;
    // The atlas family of the current sprite ("" when it has none).
    virtual std::string atlasName() const = 0;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float a) = 0;
    // Sizes to the current sprite's own pixel size.
    virtual void MakePixelPerfect() = 0;
};
