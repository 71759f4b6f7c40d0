#include "platform/tween/TweenModule.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/tween/WidgetTweener.h"

namespace {
constexpr size_t kTweenerRoom = 64;  // widgets tweening at once: a shower of coins hopping
}  // namespace

TweenModule::TweenModule(Runtime& runtime) : runtime_(runtime), pool_(std::make_shared<TweenPool>()) {
    tweeners_.reserve(kTweenerRoom);
}

TweenModule::~TweenModule() = default;

std::pair<uint32_t, uint32_t> TweenModule::Add(std::unique_ptr<TweenCore> core) {
    core->frameStamp = runtime_.clock().frameCount();
    core->stepStamp = runtime_.clock().physicsStepCount();
    TweenPool& p = *pool_;
    uint32_t index;
    if (!p.free.empty()) {
        index = p.free.back();
        p.free.pop_back();
    } else {
        index = static_cast<uint32_t>(p.slots.size());
        p.slots.emplace_back();
    }
    p.slots[index].core = std::move(core);
    ++p.live;
    return {index, p.slots[index].generation};
}

int TweenModule::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // By index: completing may start new tweens, which may grow the slots.
    for (size_t i = 0; i < pool_->slots.size(); ++i) {
        TweenCore* c = pool_->slots[i].core.get();
        if (c && !c->dead() && c->key() == target) {
            c->Kill(complete);
            ++n;
        }
    }
    if (!running_) Sweep();
    return n;
}

void TweenModule::KillAll(bool complete) {
    for (size_t i = 0; i < pool_->slots.size(); ++i)
        if (TweenCore* c = pool_->slots[i].core.get()) c->Kill(complete);
    if (!running_) Sweep();
}

size_t TweenModule::activeCount() const {
    size_t n = 0;
    for (auto& s : pool_->slots)
        if (s.core && !s.core->dead()) ++n;
    return n;
}

void TweenModule::Register(WidgetTweener* tweener) {
    for (auto& t : tweeners_)
        if (t.get() == tweener) return;
    tweeners_.emplace_back(tweener);
}

void TweenModule::Unregister(WidgetTweener* tweener) {
    for (auto& t : tweeners_)
        if (t.get() == tweener) t.reset();  // compacted after the pass
}

void TweenModule::OnBeforePhysicsStep() {
    double step = runtime_.clock().fixedDeltaTime();
    RunPass(true, step, step);
}

void TweenModule::OnBeforeSequences() { StepFrame(); }
void TweenModule::OnFrameTweens() { StepFrame(); }

void TweenModule::StepFrame() {
    const Clock& clock = runtime_.clock();
    // From the clock, not from this module's last pass: made during a frame, the module still
    // moves that frame's tweens by the whole frame.
    double scaled = clock.time() - clock.previousTime(), real = clock.realTime() - clock.previousRealTime();
    RunPass(false, scaled, real);

    // Each moves once a frame: before the frame's sequences resume, or here when it started
    // since (in a sequence or a delayed call).
    uint64_t frame = clock.frameCount();
    size_t n = tweeners_.size();
    for (size_t i = 0; i < n && i < tweeners_.size(); ++i) {
        WidgetTweener* t = tweeners_[i].get();
        if (t && t->isActiveAndEnabled()) t->Tick(frame, scaled, real);
    }
    tweeners_.erase(std::remove_if(tweeners_.begin(), tweeners_.end(), [](const Ref<WidgetTweener>& t) { return !t; }),
                    tweeners_.end());
}

void TweenModule::RunPass(bool fixedPass, double scaledDelta, double realDelta) {
    const Clock& clock = runtime_.clock();
    uint64_t frame = clock.frameCount(), step = clock.physicsStepCount();
    running_ = true;
    // By index, and re-reading the size: on-complete handlers may add tweens (they wait for a
    // later pass) or kill others (marked dead, swept after the pass).
    auto& slots = pool_->slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        TweenCore* c = slots[i].core.get();
        if (!c || c->dead()) continue;
        bool fixed = c->update == TweenUpdate::Fixed;
        if (fixed != fixedPass) continue;
        if (fixed ? c->stepStamp >= step : c->frameStamp >= frame || c->steppedFrame == frame) continue;
        if (!fixed) c->steppedFrame = frame;
        c->Advance(c->update == TweenUpdate::Unscaled ? realDelta : scaledDelta);
    }
    running_ = false;
    Sweep();
}

void TweenModule::Sweep() {
    TweenPool& p = *pool_;
    for (size_t i = 0; i < p.slots.size(); ++i) {
        auto& s = p.slots[i];
        if (s.core && s.core->dead()) {
            s.core.reset();
            ++s.generation;
            p.free.push_back(static_cast<uint32_t>(i));
            --p.live;
        }
    }
}
