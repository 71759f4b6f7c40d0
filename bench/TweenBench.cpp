// Cost of one frame's tween pass with 1,000 running tweens (goal: under 0.1 ms), for value
// tweens of every common kind and for widget tweeners.
#include <benchmark/benchmark.h>

#include "platform/Runtime.h"
#include "platform/objects/GameObject.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenPosition.h"

namespace {

class BenchSprite : public Behaviour, public ColorTarget {
public:
    Color color;
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

// Endless yoyo loops, so every tween is still running in every measured frame.
void StartValueTweens(Runtime& rt, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* go = rt.world().CreateObject("T" + std::to_string(i));
        Transform& t = go->transform();
        float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
        Tween tw;
        switch (i % 10) {
            case 0: case 1: case 2: case 3: tw = Tween::LocalMoveTo(t, {1, 2, 0}, d); break;
            case 4: case 5: tw = Tween::LocalRotateTo(t, {0, 0, 90}, d); break;
            case 6: case 7: tw = Tween::ScaleTo(t, 1.5f, d).SetEase(Ease::OutBack); break;
            case 8: tw = Tween::FadeTo(*go->AddComponent<BenchSprite>(), 0, d); break;
            default: tw = Tween::LocalPath(t, {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, d); break;
        }
        tw.SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_ValueTweenPass(benchmark::State& state) {
    Runtime rt;
    StartValueTweens(rt, static_cast<int>(state.range(0)));
    TweenModule& m = rt.Module<TweenModule>();
    rt.Frame(1.0 / 60);  // every tween past its first step
    for (auto _ : state) {
        rt.clock().BeginFrame(1.0 / 60);
        m.OnFrameTweens();
    }
    if (m.activeCount() != static_cast<size_t>(state.range(0))) state.SkipWithError("tweens ended early");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValueTweenPass)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WidgetTweenerPass(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = rt.world().CreateObject("W" + std::to_string(i));
        auto* t = WidgetTweener::Begin<TweenPosition>(*go, 0.5f + static_cast<float>(i % 5) * 0.1f);
        t->to = {1, 1, 0};
        t->style = TweenStyle::PingPong;
        t->method = TweenMethod::EaseInOut;
    }
    TweenModule& m = rt.Module<TweenModule>();
    rt.Frame(1.0 / 60);
    for (auto _ : state) {
        rt.clock().BeginFrame(1.0 / 60);
        m.OnFrameTweens();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WidgetTweenerPass)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The whole frame around them, for scale: objects, clock, sequences and the tween pass.
void BM_FrameWith1000Tweens(benchmark::State& state) {
    Runtime rt;
    StartValueTweens(rt, 1000);
    for (auto _ : state) rt.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWith1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
