#pragma once
// The loading screen's bar: a rounded-looking track and a fill that follows the running scene
// change's progress (MgrLevel::progress), never moving back, with an optional ball that rolls
// along at the fill's end.
#include "platform/render/Renderer.h"
#include "platform/reflect/TypeRegistry.h"

class LoadingBar : public Renderer {
public:
    float width = 10, height = 0.6f;
    Color trackColor{1.f, 0.957f, 0.878f, 1.f};  // cream
    Color fillColor{1.f, 0.796f, 0.271f, 1.f};   // sunny
    float followSpeed = 4;  // of the bar's length per second, so jumps glide
    Ref<Transform> _ball;

    static void Describe(Description<LoadingBar>& d) {
        d.Field("width", &LoadingBar::width);
        d.Field("height", &LoadingBar::height);
        d.Field("trackColor", &LoadingBar::trackColor);
        d.Field("fillColor", &LoadingBar::fillColor);
        d.Field("followSpeed", &LoadingBar::followSpeed);
        d.Field("_ball", &LoadingBar::_ball);
        d.Field("sortingOrder", &LoadingBar::sortingOrder);
    }

    float shown() const { return shown_; }

    void Update() override;
    void Submit(DrawList& list, const Camera& camera) override;

private:
    void Bar(DrawList& list, float x0, float x1, float inset, Color color, int order);
    float shown_ = 0;
};
