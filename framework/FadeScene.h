#pragma once
// The white full-screen fade between scenes: one object "Fade Scene", made on first use and
// kept across loads. Its alpha moves 3 per second towards white (FadeOut) or clear (FadeIn)
// and it draws over everything in the Overlay pass.
#include "platform/render/Renderer.h"
#include "platform/reflect/TypeRegistry.h"

class FadeScene : public Renderer {
public:
    static void Describe(Description<FadeScene>& d) {}

    static constexpr float kSpeed = 3;
    static constexpr int kLayer = 1 << 20;  // above every interface layer

    // From clear towards white, and from white towards clear.
    static void FadeOut();
    static void FadeIn();
    // The fade object of the current runtime, made when missing.
    static FadeScene& Instance();
    // The current runtime's fade, or null when nothing has faded yet.
    static FadeScene* Find();

    float alpha() const { return alpha_; }
    int direction() const { return direction_; }

    void LateUpdate() override;
    void Submit(DrawList& list, const Camera& camera) override;

private:
    float alpha_ = 0;
    int direction_ = -1;
};
