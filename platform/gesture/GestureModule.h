#pragma once
// The gesture layer over Input: fingers with their positions, and finger-down and finger-up
// events for any finger. Fingers are tracked every frame in the input phase; the events and
// the recognisers run while an enabled GestureInput exists (the game's input object), from
// that object's Update, so handlers run among the frame's moments like any other code.
#include <functional>
#include <memory>
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/core/KeptLists.h"
#include "platform/core/Math.h"
#include "platform/objects/Object.h"

class Runtime;
class DragRecognizer;
class GestureInput;

// One finger on the screen; positions in screen pixels, bottom-left origin (as Input).
struct GestureFinger {
    int id = 0;     // Input's finger id (the mouse is 0)
    int index = 0;  // order of touching among the fingers held now: 0 is the first
    Vec2 position, previousPosition, startPosition;
    double startTime = 0;  // real seconds
    bool down = true;      // false on the frame it was lifted
    bool began = false;    // touched this frame
};

class GestureModule : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Gestures;

    using FingerHandler = std::function<void(const GestureFinger&)>;

    explicit GestureModule(Runtime& runtime) : runtime_(runtime) {}

    // Fingers of this frame, in order of touching, including those lifted this frame.
    const std::vector<GestureFinger>& fingers() const { return fingers_; }
    // Finger records visited by the last input moment's bookkeeping: in proportion to the
    // fingers held and the frame's events while no finger comes up (each lift shows the
    // recognisers every finger of that moment).
    size_t bookkeepingSteps() const { return steps_; }
    // The finger of that index (0: the first held); null when there is none.
    const GestureFinger* FindFinger(int index) const;
    bool IsFingerDown(int index) const { return FindFinger(index) != nullptr; }
    // Where that finger is; after it is lifted, where it was last (finger 0 keeps its place).
    Vec2 FingerPosition(int index) const;

    // Any finger touching or leaving the screen. Returns an id for RemoveListener.
    int AddFingerDownListener(FingerHandler handler);
    int AddFingerUpListener(FingerHandler handler);
    void RemoveListener(int id);

    // The first enabled input object, or null: gestures are suspended without one.
    GestureInput* activeInput() const;

    // Called by GestureInput (registration) and DragRecognizer.
    void Register(GestureInput& input);
    void Unregister(GestureInput& input);
    void Register(DragRecognizer& recognizer);
    void Unregister(DragRecognizer& recognizer);
    // Runs this frame's events and recognisers once, whichever input object asks first.
    void Dispatch();
    // The last enabled input object went away: gestures in progress end.
    void Suspend();

    void OnInput() override;

private:
    Runtime& runtime_;
    std::vector<GestureFinger> fingers_;
    size_t steps_ = 0;
    struct Raised {
        bool down;
        GestureFinger finger;
        std::vector<GestureFinger> fingers;  // for a lift: every finger at that moment
    };
    void Number();
    // This frame's downs and ups in order, for Dispatch: the first raisedCount_; the rest is
    // kept storage, so a frame's events reuse the last ones' lists.
    std::vector<Raised> events_;
    size_t raisedCount_ = 0;
    Raised& NextRaised();
    Vec2 lastPrimary_;
    std::vector<Ref<GestureInput>> inputs_;
    std::vector<Ref<DragRecognizer>> recognizers_;
    // Shared and never changed in place, so a handler may add or remove listeners while they
    // are called; null when there are none.
    using Handlers = std::vector<std::pair<int, FingerHandler>>;
    std::shared_ptr<const Handlers> downHandlers_, upHandlers_;
    KeptLists<Ref<GestureInput>> inputLists_;
    KeptLists<Ref<DragRecognizer>> recognizerLists_;
    int nextId_ = 1;
    uint64_t dispatchedFrame_ = 0;
};
