#pragma once
// Timed helpers on the root: delayed and end-of-frame calls, random repeats, button bounces.
// Living on the root, its sequences run on across scene changes until ClearTimers.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class MgrTool : public Behaviour {
public:
    static void Describe(Description<MgrTool>& d) {}

    // Waits delay seconds of game time (0 still waits for the next frame), then calls action.
    // The action waits in the sequence's frame, whose memory is reused, not in a call object
    // of its own on the heap.
    template <class Action>
    void DelayCall(float delay, Action action) {
        StartSequence(DelayRoutine(delay, std::move(action)));
    }
    void EndOfFrameCall(std::function<void()> action);
    // Calls action at random intervals in [minimum, maximum] while owner lives.
    void AddRandomRepeat(GameObject* owner, std::function<void()> action, float minimum, float maximum);
    // The same, handing the interval just waited to the action.
    void AddRandomRepeat(GameObject* owner, std::function<void(float)> action, float minimum, float maximum);

    void PressBounce(GameObject* object, float delay);
    void SoftBounce(GameObject* object, float delay);
    void ScalePulse(GameObject* object, float duration, float factor);
    void DropIntoParent(Transform* parent, GameObject* object, GameObject* bobbed, float bobHeight, float duration,
                        float delay, std::function<void()> done);

    // An integer in [minimum, maximum) other than excluded; the range must hold another value.
    int RandomExcept(int minimum, int maximum, int excluded);

    // Forgets every repeat and stops every sequence of this manager, pending DelayCalls too.
    void ClearTimers();

    void SuspendGestures(bool flag);
    void ResumeGestures(bool flag);

    size_t repeatCount() const { return repeats_.size(); }

    void Update() override;

private:
    struct Repeat {
        Ref<GameObject> owner;
        std::function<void()> action;
        std::function<void(float)> numberAction;
        float minimum = 0, maximum = 0, interval = 0, elapsed = 0;
    };
    void AddRepeat(Repeat r);
    void Bounce(GameObject* object, float delay, bool strong);
    template <class Action>
    Sequence DelayRoutine(float delay, Action action) {
        if (delay > 0) co_await Seconds(delay);
        else co_await NextFrame();
        // An empty std::function (or null pointer) does nothing; a lambda is always there.
        if constexpr (std::is_pointer_v<Action> || std::is_same_v<Action, std::function<void()>>)
            if (!action) co_return;
        action();
    }
    Sequence EndOfFrameRoutine(std::function<void()> action);
    Sequence BounceRoutine(Ref<GameObject> object, float delay, bool strong);
    Sequence DropRoutine(Ref<Transform> parent, Ref<GameObject> object, Ref<GameObject> bobbed, float bobHeight,
                         float duration, float delay, std::function<void()> done);

    std::vector<Repeat> repeats_;
    Ref<GameObject> lastBounced_;
    double bounceStart_ = -1;
};
