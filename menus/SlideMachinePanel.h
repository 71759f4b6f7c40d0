#pragma once
// The machine carousel of the selection scene: one panel carrying the six machines side by
// side. It follows a finger along x (slowing in a soft zone near each end, never past the
// hard limits), snaps to the machine nearest the centre on release (one further when the
// panel still moved fast), raises the showcase under the centred machine and sinks the
// others. While a finger drags, its area effector pushes the showcase toys against the
// motion; after release the push fades out frame by frame.
#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/TweenMethod.h"

class AreaEffector2D;
class DragRecognizer;
class TweenPosition;

class SlideMachinePanel : public Behaviour {
public:
    Ref<Transform> targetPanel;
    bool canSlide = false;
    float slideScaleX = 1;
    Vec2 limitX{-19, 19};
    float dragSpeed = 10;
    bool _isFingerDraging = false;
    bool isPressing = false;
    Vec3 fingerScreenPos, fingerWorldPos;
    Vec3 dragDelta;
    Vec3 pressFingerPos, pressPanelPos;
    Ref<TweenPosition> snapTween;
    Vec3 lagOffset;
    float lastFingerX = 0;
    bool edgeSoundPlayed = false;
    bool isTween = false;
    std::vector<Ref<Transform>> m_Machines;  // slot order, slot 0 leftmost
    Ref<Transform> currentMachine;
    std::vector<Ref<Transform>> m_Pipeline;  // the showcases, same order
    Ref<Transform> targetPipeline;
    Ref<AreaEffector2D> _areaEffector;
    // The drag recogniser whose Started and Ended states set and clear _isFingerDraging;
    // empty: the one on this object, if any.
    Ref<DragRecognizer> dragRecognizer;

    static constexpr int kSlots = 6;
    // Panel x that centres each slot when the scene starts.
    static constexpr std::array<float, kSlots> kStartX{15.6f, 9.3f, 3.1f, -3.1f, -9.3f, -15.6f};
    static constexpr float kSoftEdge = 16, kSoftWidth = 3;
    static constexpr float kFlingLag = 1;      // a release lagging more than this goes one slot further
    static constexpr float kLensStep = 0.7f;   // finger travel in a frame that makes the lens sound
    static constexpr float kNowayScale = 0.4f, kRearmScale = 0.5f;
    static constexpr float kDragForce = 18;
    static constexpr float kShowcaseUpY = -6.9f, kShowcaseDownY = -8.9f, kShowcaseMove = 0.5f;
    static constexpr float kSnapSeconds = 0.3f, kFocusSeconds = 0.6f;

    static void Describe(Description<SlideMachinePanel>& d);

    void OnFingerDown();
    void OnFingerUp();
    // Bound to the drag recogniser: reads its state.
    void OnDragGesture();
    // A machine or its album is being entered: drags and taps are over for good.
    void Lock();
    // True when the machine is centred already; else starts centring it.
    bool FocusMachine(Transform* machine, int storedIndex);
    static int SlotOfScene(int storedIndex);
    static Vec3 CenterPositionOf(const Transform* machine);
    void TweenPanelTo(float duration, Vec3 position, TweenMethod curve);
    void RaiseTargetPipeline();
    Transform* PickSnapMachine();
    void DragStep();
    Vec3 GetFingerWorldPosition();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The opening: music, the pan to the last entered machine, its showcase rising.
    using Behaviour::StartSequence;
    Sequence StartSequence();

private:
    bool OverInterface();
    void PlayShowcaseRise();
    Transform* At(const std::vector<Ref<Transform>>& list, int slot) const;
    int downListener_ = 0, upListener_ = 0;
};
