/*
 * Moves the carousel by finger, by snap and on request. The finger listeners set isPressing and
 * the press positions, Update runs DragStep while it is set, and the lag left in lagOffset helps
 * PickSnapMachine choose the slot on release. Machines and showcases are two lists in one slot
 * order, so currentMachine and targetPipeline must change together, before RaiseTargetPipeline
 * reads the latter. The opening sequence sets canSlide at its end; while that is false, touches
 * are ignored.
 */
#include "menus/SlideMachinePanel.h"

#include <cmath>

#include "behaviours/MyTween.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/gesture/DragRecognizer.h"
#include "platform/gesture/GestureInput.h"
#include "platform/physics/AreaEffector2D.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenPosition.h"
#include "platform/ui/UIModule.h"

TOYCLAW_REGISTER(SlideMachinePanel);

namespace {

const char* const kAmbience = "amb_gameroom";
const char* const kMusic = "bgm_background";
const char* const kLensRight = "lens_right";
const char* const kLensLeft = "lens_left";
const char* const kNoway = "noway";
const char* const kShowcaseVoice = "doll_default_gameroom";
constexpr float kShowcaseVoiceVolume = 0.4f;

}  // namespace

void SlideMachinePanel::Describe(Description<SlideMachinePanel>& d) {
    d.Field("targetPanel", &SlideMachinePanel::targetPanel);
    d.Field("canSlide", &SlideMachinePanel::canSlide);
    d.Field("slideScaleX", &SlideMachinePanel::slideScaleX);
    d.Field("limitX", &SlideMachinePanel::limitX);
    d.Field("dragSpeed", &SlideMachinePanel::dragSpeed);
    d.Field("_isFingerDraging", &SlideMachinePanel::_isFingerDraging);
    d.Field("isPressing", &SlideMachinePanel::isPressing);
    d.Field("fingerScreenPos", &SlideMachinePanel::fingerScreenPos);
    d.Field("fingerWorldPos", &SlideMachinePanel::fingerWorldPos);
    d.Field("dragDelta", &SlideMachinePanel::dragDelta);
    d.Field("pressFingerPos", &SlideMachinePanel::pressFingerPos);
    d.Field("pressPanelPos", &SlideMachinePanel::pressPanelPos);
    d.Field("snapTween", &SlideMachinePanel::snapTween);
    d.Field("lagOffset", &SlideMachinePanel::lagOffset);
    d.Field("lastFingerX", &SlideMachinePanel::lastFingerX);
    d.Field("edgeSoundPlayed", &SlideMachinePanel::edgeSoundPlayed);
    d.Field("isTween", &SlideMachinePanel::isTween);
    d.Field("m_Machines", &SlideMachinePanel::m_Machines);
    d.Field("currentMachine", &SlideMachinePanel::currentMachine);
    d.Field("m_Pipeline", &SlideMachinePanel::m_Pipeline);
    d.Field("targetPipeline", &SlideMachinePanel::targetPipeline);
    d.Field("_areaEffector", &SlideMachinePanel::_areaEffector);
    d.Field("dragRecognizer", &SlideMachinePanel::dragRecognizer);
    d.Operation("OnFingerDown", &SlideMachinePanel::OnFingerDown);
    d.Operation("OnFingerUp", &SlideMachinePanel::OnFingerUp);
    d.Operation("OnDragGesture", &SlideMachinePanel::OnDragGesture);
    d.Operation("RaiseTargetPipeline", &SlideMachinePanel::RaiseTargetPipeline);
    d.Operation("Lock", &SlideMachinePanel::Lock);
    // The three rise clips are spelled out here and again in PlayShowcaseRise; a change to one
    // list needs the same change in the other.
    for (const char* clip : {kAmbience, kMusic, kLensRight, kLensLeft, kNoway, kShowcaseVoice, "up_showcase1",
                             "up_showcase2", "up_showcase3"})
        d.Uses(AssetKind::Clip, clip);
}

// Stored indices follow another order than the slots: 0 is slot 3, 1 is slot 0 and 3 is slot 1,
// while 2, 4 and 5 keep their number. A stored 9 is read as 1 and so gives slot 0.
int SlideMachinePanel::SlotOfScene(int storedIndex) {
    static constexpr std::array<int, kSlots> slots{3, 0, 2, 1, 4, 5};
    // A stored index no machine has (an old or damaged save) starts on the default machine.
    if (storedIndex < 0 || storedIndex >= kSlots) storedIndex = 1;
    return slots[static_cast<size_t>(storedIndex)];
}

// The panel has to move by the machine's own offset, negated: a machine at -9.3 is centred with
// the panel at 9.3. Without a machine the result is the zero position.
Vec3 SlideMachinePanel::CenterPositionOf(const Transform* machine) {
    if (!machine) return {};
    return {-machine->localPosition().x, 0, 0};
}

// A slot outside the list and an empty reference both give null, so callers must expect null when
// a scene fills the lists only in part.
Transform* SlideMachinePanel::At(const std::vector<Ref<Transform>>& list, int slot) const {
    return slot >= 0 && slot < static_cast<int>(list.size()) ? list[static_cast<size_t>(slot)].get() : nullptr;
}

void SlideMachinePanel::Start() {
    if (!dragRecognizer) dragRecognizer = GetComponent<DragRecognizer>();
    if (DragRecognizer* drag = dragRecognizer.get()) {
        Ref<SlideMachinePanel> self(this);
        drag->callback = [self](DragRecognizer&) {
            if (self) self->OnDragGesture();
        };
    }
    if (!targetPanel) App::LogWarning("SlideMachinePanel " + transform().Path() + " has no targetPanel");
    if (m_Machines.size() != kSlots || m_Pipeline.size() != kSlots)
        App::LogWarning("SlideMachinePanel " + transform().Path() + " wants six machines and six showcases");
    // The inner call is this class's own overload, which makes the sequence; the outer one is
    // Behaviour's, which runs it.
    StartSequence(StartSequence());
}

void SlideMachinePanel::OnEnable() {
    GestureModule& gestures = GestureInput::Gestures(runtime());
    Ref<SlideMachinePanel> self(this);
    // Any finger: a second finger touching also takes hold of the panel where it is.
    downListener_ = gestures.AddFingerDownListener([self](const GestureFinger&) {
        if (self && self->isActiveAndEnabled()) self->OnFingerDown();
    });
    upListener_ = gestures.AddFingerUpListener([self](const GestureFinger&) {
        if (self && self->isActiveAndEnabled()) self->OnFingerUp();
    });
}

// Undoes OnEnable by the ids it stored, so that switching the panel off and on does not leave two
// sets of listeners.
void SlideMachinePanel::OnDisable() {
    GestureModule& gestures = GestureInput::Gestures(runtime());
    gestures.RemoveListener(downListener_);
    gestures.RemoveListener(upListener_);
    downListener_ = upListener_ = 0;
}

Sequence SlideMachinePanel::StartSequence() {
    MgrAudio* audio = App::Audio();
    audio->PlayPersistent(kAmbience, true, 1, 1);
    audio->PlayPersistent(kMusic, true, 1, 1);
    co_await Seconds(0.2f);

    int slot = SlotOfScene(GameData::GetSelectSceneSign());
    currentMachine = At(m_Machines, slot);
    targetPipeline = At(m_Pipeline, slot);
    float x = kStartX[static_cast<size_t>(slot)];
    float duration = 1;
    if (targetPanel) {
        // Up to 3.1 units the pan takes 0.5 s, from 12.5 units on 1.5 s, between them 1 s. From x
        // 0 to slot 0 at 15.6 it takes 1.5 s.
        float distance = std::fabs(targetPanel->localPosition().x - x);
        if (distance <= 3.1f) duration = 0.5f;
        else if (distance >= 12.5f) duration = 1.5f;
        MyTween::MoveTo(&targetPanel->gameObject(), duration, {x, 0, 0}, TweenMethod::EaseInOut, TweenStyle::Once);
    }
    // The showcase starts rising kShowcaseMove before the pan ends, so both finish together: 1 s
    // into a 1.5 s pan, at once in a 0.5 s one. A pan shorter than kShowcaseMove would make this
    // wait negative.
    co_await Seconds(duration - kShowcaseMove);

    PlayShowcaseRise();
    co_await Seconds(kShowcaseMove);
    canSlide = true;
}

void SlideMachinePanel::PlayShowcaseRise() {
    static const std::vector<std::string> rises{"up_showcase1", "up_showcase2", "up_showcase3"};
    // The upper bound must be exclusive, since index 3 lies past the end of the list.
    App::Audio()->PlayOneShot(rises[static_cast<size_t>(runtime().random().Range(0, 3))], 1, 1);
    if (Transform* showcase = targetPipeline.get())
        MyTween::MoveTo(&showcase->gameObject(), kShowcaseMove, {showcase->localPosition().x, kShowcaseUpY, 0},
                        TweenMethod::EaseInOut, TweenStyle::Once);
}

void SlideMachinePanel::Update() {
    if (AreaEffector2D* effector = _areaEffector.get()) {
        if (isPressing) {
            DragStep();
            effector->forceMagnitude = kDragForce;
        } else if (effector->forceMagnitude > 0) {
            // One unit a frame: from kDragForce the push is gone after 18 frames, however long
            // each lasts.
            effector->forceMagnitude = std::fmax(0.f, effector->forceMagnitude - 1);
        }
    } else if (isPressing) {
        DragStep();
    }
    if (!targetPanel) return;
    float x = targetPanel->position().x;
    // Finger travel counts in full at 16 and not at all at 19; x 17.5 gives 0.5. DragStep has
    // already run, so the new scale serves the next frame.
    if (x >= kSoftEdge) slideScaleX = 1 - (x - kSoftEdge) / kSoftWidth;
    else if (x <= -kSoftEdge) slideScaleX = 1 - (-kSoftEdge - x) / kSoftWidth;
}

Vec3 SlideMachinePanel::GetFingerWorldPosition() {
    // The position is that of finger 0, whichever finger raised the event; the call also fills
    // fingerScreenPos.
    fingerWorldPos = GestureInput::FingerWorldPoint(runtime(), 0, &fingerScreenPos);
    return fingerWorldPos;
}

void SlideMachinePanel::DragStep() {
    if (!targetPanel) return;
    MgrAudio* audio = App::Audio();
    GetFingerWorldPosition();
    dragDelta = fingerWorldPos - pressFingerPos;
    // Zero stands for "no earlier sample", as OnFingerDown leaves it, so the first frame of a
    // press makes no lens sound.
    if (lastFingerX != 0 && !edgeSoundPlayed) {
        float step = fingerWorldPos.x - lastFingerX;
        if (step > kLensStep) audio->PlaySound(kLensRight, false, 1, 1);
        else if (step < -kLensStep) audio->PlaySound(kLensLeft, false, 1, 1);
    }
    lastFingerX = fingerWorldPos.x;
    // Two thresholds keep the sound from stuttering at the edge: it plays below 0.4 (x beyond
    // 17.8) and is armed again above 0.5 (x within 17.5). In between, the lens sounds stay silent
    // too.
    if (slideScaleX < kNowayScale && !edgeSoundPlayed) {
        audio->PlaySound(kNoway, false, 1, 1);
        audio->StopSound(kLensRight);
        audio->StopSound(kLensLeft);
        edgeSoundPlayed = true;
    } else if (slideScaleX > kRearmScale && edgeSoundPlayed) {
        edgeSoundPlayed = false;
    }
    // The scale applies to the whole travel since the press: a panel pressed at 10 and dragged by
    // 8 at scale 0.5 aims for 14.
    Vec3 target{pressPanelPos.x + dragDelta.x * slideScaleX, pressPanelPos.y, pressPanelPos.z};
    Transform& panel = *targetPanel;
    // The panel covers a share of the remaining way: at speed 10 a frame of 0.02 s gives 0.2. The
    // cap matters for frames over 0.1 s, which would ask for more than the whole way.
    float t = std::fmin(dragSpeed * Time::deltaTime(), 1.f);
    panel.SetPosition(Vec3::Lerp(panel.position(), target, t));
    // What is still to go after this step, taken before the limits are applied. With 5 units to go
    // and a share of 0.2, the lag is 4. It outlives the drag, because the release reads it.
    lagOffset = target - panel.position();
    Vec3 p = panel.position();
    if (p.x > limitX.y) panel.SetPosition({limitX.y, p.y, 0});
    else if (p.x < limitX.x) panel.SetPosition({limitX.x, p.y, 0});
    if (AreaEffector2D* effector = _areaEffector.get()) {
        // A positive lag means the panel is moving right, so the push goes left (180), and the
        // other way round. Within half a unit it points down.
        if (lagOffset.x > 0.5f) effector->forceAngle = 180;
        else if (lagOffset.x < -0.5f) effector->forceAngle = 0;
        else effector->forceAngle = -90;
    }
}

bool SlideMachinePanel::OverInterface() { return GestureInput::FingerOverInterface(runtime(), 0); }

void SlideMachinePanel::OnFingerDown() {
    if (!canSlide || !targetPanel || OverInterface()) return;
    // A snap still running would pull the panel away from the finger.
    if (TweenPosition* snap = snapTween.get()) snap->SetEnabled(false);
    snapTween.reset();
    isPressing = true;
    // A new press compares the finger with itself, not with where the last drag ended.
    lastFingerX = 0;
    pressFingerPos = GetFingerWorldPosition();
    pressPanelPos = targetPanel->position();
}

void SlideMachinePanel::OnFingerUp() {
    if (!canSlide || !isPressing || OverInterface()) return;
    isPressing = false;
    // PickSnapMachine also sets targetPipeline, which RaiseTargetPipeline needs below.
    currentMachine = PickSnapMachine();
    TweenPanelTo(kSnapSeconds, CenterPositionOf(currentMachine.get()), TweenMethod::EaseOut);
    RaiseTargetPipeline();
}

void SlideMachinePanel::OnDragGesture() {
    DragRecognizer* drag = dragRecognizer.get();
    if (!drag) return;
    if (drag->state() == DragState::Started) _isFingerDraging = true;
    else if (drag->state() == DragState::Ended) _isFingerDraging = false;
}

// Takes the machine whose world x is closest to 0; at equal distance the later slot wins, and
// empty entries are passed over. If nothing qualifies, slot 0 stays.
Transform* SlideMachinePanel::PickSnapMachine() {
    float best = 100;
    int slot = 0;
    for (int i = 0; i < static_cast<int>(m_Machines.size()); ++i) {
        Transform* machine = m_Machines[static_cast<size_t>(i)].get();
        if (!machine) continue;
        float d = std::fabs(machine->position().x);
        if (d <= best) {
            slot = i;
            best = d;
        }
    }
    int last = std::max(0, static_cast<int>(m_Machines.size()) - 1);
    // A panel still moving left brings the next machine in, one moving right the previous one.
    // With slot 2 nearest, a lag of -1.5 gives slot 3 and 1.5 gives slot 1; the end slots stay
    // put.
    if (lagOffset.x < -kFlingLag) slot = std::min(slot + 1, last);
    else if (lagOffset.x > kFlingLag) slot = std::max(slot - 1, 0);
    targetPipeline = At(m_Pipeline, slot);
    return At(m_Machines, slot);
}

void SlideMachinePanel::TweenPanelTo(float duration, Vec3 position, TweenMethod curve) {
    if (!targetPanel) return;
    isTween = true;
    // Kept so that the next press can stop this move.
    snapTween = MyTween::MoveTo(&targetPanel->gameObject(), duration, position, curve, TweenStyle::Once);
    Ref<SlideMachinePanel> self(this);
    App::Tool()->DelayCall(duration, [self] {
        if (self) self->isTween = false;
    });
}

void SlideMachinePanel::RaiseTargetPipeline() {
    App::Log("TargetPipelineCome");
    for (const Ref<Transform>& ref : m_Pipeline) {
        Transform* showcase = ref.get();
        if (!showcase) continue;
        // With no target every showcase present sinks, and neither the rise nor the voice is
        // heard.
        if (showcase != targetPipeline.get()) {
            MyTween::MoveTo(&showcase->gameObject(), kShowcaseMove, {showcase->localPosition().x, kShowcaseDownY, 0},
                            TweenMethod::EaseInOut, TweenStyle::Once);
            continue;
        }
        PlayShowcaseRise();
        if (AudioSource* voice = App::Audio()->PlaySound(kShowcaseVoice, false, 1, 1))
            voice->volume = kShowcaseVoiceVolume;
    }
}

// Both flags are needed: Update goes on dragging while isPressing is set, and OnFingerUp would no
// longer clear it once canSlide is false.
void SlideMachinePanel::Lock() {
    canSlide = false;
    isPressing = false;
}

bool SlideMachinePanel::FocusMachine(Transform* machine, int storedIndex) {
    isPressing = false;
    if (machine == currentMachine.get()) return true;
    currentMachine = machine;
    // Must be set before RaiseTargetPipeline, which would otherwise raise the previous machine's
    // showcase.
    targetPipeline = At(m_Pipeline, SlotOfScene(storedIndex));
    TweenPanelTo(kFocusSeconds, CenterPositionOf(machine), TweenMethod::EaseInOut);
    RaiseTargetPipeline();
    return false;
}
