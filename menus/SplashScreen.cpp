/*
 * Plays a fixed timeline and then changes scene: Start runs the Play sequence, which steps through
 * kSteps, slides the mark and asks for the logo scene.
 */
#include "menus/SplashScreen.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "platform/tween/TweenPosition.h"

TOYCLAW_REGISTER(SplashScreen);

namespace {
// The wait runs from the start of this clip to the start of the next step, whatever the clip's
// length. The five add up to 3.6 s.
struct Step {
    const char* clip;
    float wait;
};
constexpr Step kSteps[] = {{"quorvel_idea", 0.7f},
                           {"quorvel_aha", 0.6f},
                           {"quorvel_water", 0.5f},
                           {"quorvel_new_brand", 1.5f},
                           {"quorvel_end", 0.3f}};
}  // namespace

void SplashScreen::Describe(Description<SplashScreen>& d) {
    d.Field("_Tamsk", &SplashScreen::_Tamsk);
    for (const Step& s : kSteps) d.Uses(AssetKind::Clip, s.clip);
    d.Uses(AssetKind::Scene, "logo");
}

void SplashScreen::Start() { StartSequence("Play", Play()); }

Sequence SplashScreen::Play() {
    for (const Step& s : kSteps) {
        App::Audio()->PlaySound(s.clip, false, 1, 1);
        co_await Seconds(s.wait);
    }
    if (_Tamsk) {
        Vec3 from = _Tamsk->transform().localPosition();
        auto* slide = WidgetTweener::Begin<TweenPosition>(*_Tamsk, kSlideSeconds);
        slide->from = from;
        slide->to = from - Vec3{0, kSlide, 0};
    } else {
        App::LogWarning("SplashScreen: no brand mark to slide");
    }
    // Waited out even without a mark, so the scene change is asked for about 4.1 s after the start
    // either way.
    co_await Seconds(kSlideSeconds);
    App::Level()->LoadScene("logo", 0.1f, LoadMode::StreamAsync);
}
