/*
 * Runs timed helpers in two ways: Update counts down the random repeats, and sequences carry the
 * delayed calls, bounces and drops. Objects are held by Ref and tested again after waits, because
 * they may be destroyed in between. ClearTimers ends both kinds at once.
 */
#include "framework/MgrTool.h"

#include "platform/Runtime.h"
#include "platform/gesture/GestureInput.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPosition.h"
#include "platform/tween/TweenScale.h"

TOYCLAW_REGISTER(MgrTool);

void MgrTool::EndOfFrameCall(std::function<void()> action) { StartSequence(EndOfFrameRoutine(std::move(action))); }

Sequence MgrTool::EndOfFrameRoutine(std::function<void()> action) {
    co_await EndOfFrame();
    if (action) action();
}

// The first interval is drawn like later ones, but elapsed starts somewhere between 0 and minimum,
// so repeats added together do not fire in step. With a range of 2 to 4 and a start of 1.5, an
// interval of 3 fires after about 1.5 seconds.
void MgrTool::AddRepeat(Repeat r) {
    Random& random = runtime().random();
    r.interval = random.Range(r.minimum, r.maximum);
    r.elapsed = random.Range(0.f, r.minimum);
    repeats_.push_back(std::move(r));
}

void MgrTool::AddRandomRepeat(GameObject* owner, std::function<void()> action, float minimum, float maximum) {
    Repeat r;
    r.owner = owner;
    r.action = std::move(action);
    r.minimum = minimum;
    r.maximum = maximum;
    AddRepeat(std::move(r));
}

void MgrTool::AddRandomRepeat(GameObject* owner, std::function<void(float)> action, float minimum, float maximum) {
    Repeat r;
    r.owner = owner;
    r.numberAction = std::move(action);
    r.minimum = minimum;
    r.maximum = maximum;
    AddRepeat(std::move(r));
}

void MgrTool::Update() {
    float dt = runtime().clock().deltaTime();
    // Actions may add repeats or clear the list, so walk by index over what is there now.
    for (size_t i = 0; i < repeats_.size();) {
        if (!repeats_[i].owner) {
            // The next repeat moves into this index, so i must not advance.
            repeats_.erase(repeats_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Repeat& r = repeats_[i];
        // The frame that fires adds no time. With an interval of 2 and frames of 0.5 from elapsed
        // 0, five frames bring it to 2.5 and the sixth calls the action.
        if (r.elapsed > r.interval) {
            float interval = r.interval;
            r.interval = runtime().random().Range(r.minimum, r.maximum);
            r.elapsed = 0;
            // The functions are copied because an action may add or clear repeats, which would
            // leave r dangling. Nothing after the first call may use r.
            auto action = r.action;
            auto numberAction = r.numberAction;
            if (action) action();
            if (numberAction) numberAction(interval);
        } else {
            r.elapsed += dt;
        }
        ++i;
    }
}

void MgrTool::PressBounce(GameObject* object, float delay) { Bounce(object, delay, true); }
void MgrTool::SoftBounce(GameObject* object, float delay) { Bounce(object, delay, false); }

void MgrTool::Bounce(GameObject* object, float delay, bool strong) {
    if (!object) return;
    double now = runtime().clock().time();
    // A double tap on the same button bounces once.
    if (lastBounced_.get() == object && now - bounceStart_ < 0.5) return;
    StartSequence(BounceRoutine(object, delay, strong));
}

Sequence MgrTool::BounceRoutine(Ref<GameObject> object, float delay, bool strong) {
    lastBounced_ = object;
    bounceStart_ = runtime().clock().time();
    if (delay > 0) co_await Seconds(delay);
    if (!object) co_return;
    Vec3 s = object->transform().localScale();
    struct Step {
        float factor, seconds;
    };
    static const Step kPress[] = {{1.3f, 0.1f}, {0.9f, 0.09f}, {1.2f, 0.08f}, {1.0f, 0.07f}, {1.05f, 0.06f}, {1.0f, 0.05f}};
    static const Step kSoft[] = {{1.1f, 0.1f}, {0.9f, 0.09f}, {1.05f, 0.08f}, {1.0f, 0.07f}};
    const Step* steps = strong ? kPress : kSoft;
    int n = strong ? 6 : 4;
    for (int i = 0; i < n; ++i) {
        if (!object) co_return;
        auto* t = WidgetTweener::Begin<TweenScale>(*object, steps[i].seconds);
        t->from = object->transform().localScale();
        t->to = s * steps[i].factor;
        co_await Seconds(steps[i].seconds);
    }
}

void MgrTool::ScalePulse(GameObject* object, float duration, float factor) {
    if (!object) return;
    // An older scale tween is removed at once so that it cannot go on driving the scale against
    // the new one.
    if (auto* old = object->GetComponent<TweenScale>()) runtime().world().DestroyImmediate(old);
    Vec3 s = object->transform().localScale();
    auto* t = WidgetTweener::Begin<TweenScale>(*object, duration);
    t->from = s;
    t->to = s * factor;
    Ref<GameObject> target(object);
    // The way back starts after a fixed 0.1 seconds, whatever the duration. A pulse of 0.2 seconds
    // is thus turned round about halfway, from the scale it has reached.
    DelayCall(0.1f, [target, s, duration] {
        if (!target) return;
        auto* back = WidgetTweener::Begin<TweenScale>(*target, duration);
        back->from = target->transform().localScale();
        back->to = s;
    });
}

void MgrTool::DropIntoParent(Transform* parent, GameObject* object, GameObject* bobbed, float bobHeight, float duration,
                             float delay, std::function<void()> done) {
    StartSequence(DropRoutine(parent, object, bobbed, bobHeight, duration, delay, std::move(done)));
}

// The object slides to its parent's origin over the whole duration, while bobbed goes up in the
// first half and down by the same amount in the second. The waits run and done is called even when
// the objects are gone, so a caller can rely on done unless the sequence is stopped.
Sequence MgrTool::DropRoutine(Ref<Transform> parent, Ref<GameObject> object, Ref<GameObject> bobbed, float bobHeight,
                              float duration, float delay, std::function<void()> done) {
    if (delay > 0) co_await Seconds(delay);
    if (object && parent) {
        object->transform().SetParent(parent.get(), true);
        auto* move = WidgetTweener::Begin<TweenPosition>(*object, duration);
        move->worldSpace = false;
        move->from = object->transform().localPosition();
        move->to = Vec3{0, 0, 0};
    }
    if (bobbed) Tween::LocalMoveY(bobbed->transform(), bobHeight, duration * 0.5f).SetRelative().SetEase(Ease::OutQuad);
    co_await Seconds(duration * 0.5f);
    if (bobbed) Tween::LocalMoveY(bobbed->transform(), -bobHeight, duration * 0.5f).SetRelative().SetEase(Ease::InCubic);
    co_await Seconds(duration * 0.5f);
    if (done) done();
}

// Draws again until the value differs: 0 to 3 without 1 gives 0 or 2. A range such as 2 to 3
// without 2 would never end.
int MgrTool::RandomExcept(int minimum, int maximum, int excluded) {
    int v = runtime().random().Range(minimum, maximum);
    while (v == excluded) v = runtime().random().Range(minimum, maximum);
    return v;
}

void MgrTool::ClearTimers() {
    repeats_.clear();
    StopAllSequences();
}

// A false flag leaves the gestures as they are; it does not resume them.
void MgrTool::SuspendGestures(bool flag) {
    if (!flag) return;
    auto* input = runtime().world().FindObjectOfType<GestureInput>(true);
    if (input && input->enabled()) input->SetEnabled(false);
}

void MgrTool::ResumeGestures(bool flag) {
    if (!flag) return;
    auto* input = runtime().world().FindObjectOfType<GestureInput>(true);
    if (input && !input->enabled()) input->SetEnabled(true);
}
