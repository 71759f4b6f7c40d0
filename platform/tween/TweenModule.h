#pragma once
// Owns every value tween and every widget tweener of a runtime and advances them: value tweens
// on frames (scaled or real time) or physics steps, widget tweeners on frames.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/tween/TweenCore.h"

class Runtime;
class WidgetTweener;

// The slots behind Tween handles. Shared with the handles weakly, so a handle that outlives
// its runtime reads inactive instead of dangling.
struct TweenPool {
    struct Slot {
        std::unique_ptr<TweenCore> core;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t live = 0;
};

class TweenModule : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Tweens;

    explicit TweenModule(Runtime& runtime);
    ~TweenModule() override;

    // Takes a new tween; returns its slot and generation for a handle.
    std::pair<uint32_t, uint32_t> Add(std::unique_ptr<TweenCore> core);
    // Ends every tween driving `target` (a transform, a colour's component, a linked object).
    int KillTweensOf(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens still running.
    size_t activeCount() const;
    const std::shared_ptr<TweenPool>& pool() const { return pool_; }
    Runtime& runtime() const { return runtime_; }

    void Register(WidgetTweener* tweener);
    void Unregister(WidgetTweener* tweener);

    void OnBeforePhysicsStep() override;
    void OnBeforeSequences() override;
    void OnFrameTweens() override;

private:
    // One frame's step of everything not moved yet this frame.
    void StepFrame();
    void RunPass(bool fixedPass, double scaledDelta, double realDelta);
    void Sweep();

    Runtime& runtime_;
    std::shared_ptr<TweenPool> pool_;
    std::vector<Ref<WidgetTweener>> tweeners_;
    bool running_ = false;
};
