/*
 * Each motion goes through Turn, which replaces the running rotation: the two spins repeat without
 * end at one turn a second, while WindmillIdle makes a single four-second turn in the direction
 * that lastSpinNegative remembers.
 */
#include "play/WindmillRockerAnimation.h"

TOYCLAW_REGISTER(WindmillRockerAnimation);

void WindmillRockerAnimation::Describe(Description<WindmillRockerAnimation>& d) {
    d.Field("windmill", &WindmillRockerAnimation::windmill);
    d.Field("lastSpinNegative", &WindmillRockerAnimation::lastSpinNegative);
    d.Operation("WindmillIdle", &WindmillRockerAnimation::WindmillIdle);
    d.Operation("SpinCounterClockwise", &WindmillRockerAnimation::SpinCounterClockwise);
    d.Operation("SpinClockwise", &WindmillRockerAnimation::SpinClockwise);
}

void WindmillRockerAnimation::Start() { WindmillIdle(); }

void WindmillRockerAnimation::Turn(float degrees, float duration, Ease ease, bool endless) {
    if (windmillTween.IsActive()) windmillTween.Kill();
    if (!windmill) return;
    // The angle is added to the present one, so 360 degrees makes a full turn from wherever the
    // sail stands; as an absolute target it would be the same pose as 0.
    windmillTween = Tween::LocalRotateTo(*windmill, {0, 0, degrees}, duration, RotateMode::LocalAxisAdd).SetEase(ease);
    if (endless) windmillTween.SetLoops(-1, LoopType::Restart);
}

// The sail runs down with a small overshoot.
void WindmillRockerAnimation::WindmillIdle() { Turn(lastSpinNegative ? -360.0f : 360.0f, 4, Ease::OutBack, false); }

void WindmillRockerAnimation::SpinCounterClockwise() {
    lastSpinNegative = false;
    Turn(360, 1, Ease::Linear, true);
}

void WindmillRockerAnimation::SpinClockwise() {
    lastSpinNegative = true;
    Turn(-360, 1, Ease::Linear, true);
}
