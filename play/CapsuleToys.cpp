/*
 * Runs a toy's animation, voices and movements. Reveal and Perform both start the default
 * animation first, because its length sets the period at which the voices repeat. Reveal adds a
 * stepwise fade, while Perform uses one volume and ends itself after a fixed time. The voices run
 * as calls repeated by name, so StopPerformance and Vanish cancel those calls before releasing the
 * sounds. The placing methods only set position, scale or drawing order.
 */
#include "play/CapsuleToys.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/tween/Tween.h"

TOYCLAW_REGISTER(CapsuleToys);

void CapsuleToys::Describe(Description<CapsuleToys>& d) {
    d.Field("audioDelayTime", &CapsuleToys::audioDelayTime);
    d.Field("audioName", &CapsuleToys::audioName).Names(AssetKind::Clip);
    d.Field("voiceSource", &CapsuleToys::voiceSource);
    d.Field("anotherAudioDelayTime", &CapsuleToys::anotherAudioDelayTime);
    d.Field("anotherAudioName", &CapsuleToys::anotherAudioName).Names(AssetKind::Clip);
    d.Field("anotherSource", &CapsuleToys::anotherSource);
    d.Field("volumeStep", &CapsuleToys::volumeStep);
    d.Field("voiceVolume", &CapsuleToys::voiceVolume);
    d.Field("skeleton", &CapsuleToys::skeleton);
    d.Field("loopPeriod", &CapsuleToys::loopPeriod);
    d.Field("offsetX", &CapsuleToys::offsetX);
    d.Field("scaleRatio", &CapsuleToys::scaleRatio);
    // The names that this class gives to Invoke, InvokeRepeating and CancelInvoke are all
    // registered here as operations, so a renamed method must change in both places.
    d.Operation("Reveal", &CapsuleToys::Reveal);
    d.Operation("PerformLater", &CapsuleToys::PerformLater);
    d.Operation("Perform", &CapsuleToys::Perform);
    d.Operation("StopPerformance", &CapsuleToys::StopPerformance);
    d.Operation("RepeatPlayVolume", &CapsuleToys::RepeatPlayVolume);
    d.Operation("PlayAudio", &CapsuleToys::PlayAudio);
    d.Operation("PlayAnotherAudio", &CapsuleToys::PlayAnotherAudio);
    d.Operation("PlaceInShowcase", &CapsuleToys::PlaceInShowcase);
    d.Operation("PopInShowcase", &CapsuleToys::PopInShowcase);
    d.Operation("PopInFinish", &CapsuleToys::PopInFinish);
    d.Operation("PlaceInAlbum", &CapsuleToys::PlaceInAlbum);
    d.Operation("Enlarge", &CapsuleToys::Enlarge);
    d.Operation("PlayFlySound", &CapsuleToys::PlayFlySound);
    d.Operation("Vanish", &CapsuleToys::Vanish);
    // These two clips are named by constants and not by a field, so they are declared separately.
    d.Uses(AssetKind::Clip, kDefaultVoice);
    d.Uses(AssetKind::Clip, kFlySound);
}

float CapsuleToys::VolumeOfStep(int step) {
    switch (step) {
        case 5: return 1;
        case 4: return 0.6f;
        case 3: return 0.3f;
        case 2: return 0.15f;
        case 1: return 0.05f;
        default: return 0;
    }
}

// Stores the volume for the plays still to come and also sets it on the sources already held, so a
// voice that is sounding fades too.
void CapsuleToys::ApplyVoiceVolume() {
    voiceVolume = VolumeOfStep(volumeStep);
    if (voiceSource) voiceSource->volume = voiceVolume;
    if (anotherSource) anotherSource->volume = voiceVolume;
}

void CapsuleToys::PlayDefaultAnimation() {
    if (!skeleton) skeleton = gameObject().GetComponentInChildren<SkeletonAnimation>(true);
    if (!skeleton) {
        App::LogError("CapsuleToys " + gameObject().name() + " has no skeleton in its children");
        return;
    }
    skeleton->Initialize(false);
    std::string name = skeleton->animationName;
    // The skeleton's configured animation comes first, and the first one in its data is the
    // fallback.
    if (name.empty() && skeleton->data() && !skeleton->data()->animations.empty())
        name = skeleton->data()->animations.front().name;
    if (name.empty()) {
        App::LogError("CapsuleToys " + gameObject().name() + ": its skeleton has no animation");
        return;
    }
    skeleton->SetAnimation(0, name, true);
    // Repeat reads this value, so voices must be scheduled after this method has run. The early
    // returns above leave loopPeriod as it was.
    loopPeriod = skeleton->AnimationDuration(name);
}

void CapsuleToys::Repeat(const char* operation, float delay) {
    // Without an animation length there is no rhythm: one play rather than one every frame.
    if (loopPeriod > 0) InvokeRepeating(operation, delay, loopPeriod);
    else Invoke(operation, delay);
}

void CapsuleToys::RepeatVoices() {
    if (audioName.empty()) audioName = kDefaultVoice;
    Repeat("PlayAudio", audioDelayTime);
    if (!anotherAudioName.empty()) Repeat("PlayAnotherAudio", anotherAudioDelayTime);
}

void CapsuleToys::Reveal() {
    skeleton = gameObject().GetComponentInChildren<SkeletonAnimation>(true);
    transform().SetLocalScale({0.4f, 0.4f, 0.4f});
    Tween::ScaleTo(transform(), kAwardScale, 0.3f).SetEase(Ease::OutBack);
    // The default is written into audioName itself, so the later release by name finds the same
    // clip that was played.
    if (audioName.empty()) audioName = kDefaultVoice;
    PlayDefaultAnimation();
    Repeat("PlayAudio", audioDelayTime);
    // The first call comes without delay and sets full volume, since step 5 gives 1. The next ones
    // give 0.6 at 4.5 seconds, 0.3 at 9, 0.15 at 13.5, 0.05 at 18 and 0 from 22.5 on.
    InvokeRepeating("RepeatPlayVolume", 0, kVolumeInterval);
    if (!anotherAudioName.empty()) Repeat("PlayAnotherAudio", anotherAudioDelayTime);
}

void CapsuleToys::PerformLater() { Invoke("Perform", 0.5f); }

void CapsuleToys::Perform() {
    PlayDefaultAnimation();
    // Set before the voices are scheduled, because each play passes the current voiceVolume to the
    // audio manager.
    voiceVolume = 0.8f;
    RepeatVoices();
    // A tap on the same toy again gets a whole performance, not the rest of the last one's.
    CancelInvoke("StopPerformance");
    // With taps at 0 and 3 seconds, the stop comes at 7.5 and not at 4.5.
    Invoke("StopPerformance", kPerformSeconds);
}

void CapsuleToys::StopPerformance() {
    // Also drops a start still waiting from PerformLater, so a toy stopped within that half second
    // does not begin afterwards. The skeleton's animation is not stopped here.
    CancelInvoke("Perform");
    CancelInvoke("PlayAudio");
    CancelInvoke("PlayAnotherAudio");
    MgrAudio* audio = App::Audio();
    if (!audio) return;
    if (!audioName.empty()) audio->ReleaseSound(audioName, 0, false);
    if (!anotherAudioName.empty()) audio->ReleaseSound(anotherAudioName, 0, false);
}

void CapsuleToys::RepeatPlayVolume() {
    ApplyVoiceVolume();
    // The step goes on falling below zero, where VolumeOfStep gives 0, so the voice stays silent.
    --volumeStep;
}

void CapsuleToys::PlayAudio() {
    // The source is kept so that ApplyVoiceVolume can change the volume while the clip plays.
    if (MgrAudio* audio = App::Audio()) voiceSource = Ref<AudioSource>(audio->PlaySound(audioName, false, voiceVolume, 1));
}

void CapsuleToys::PlayAnotherAudio() {
    if (MgrAudio* audio = App::Audio())
        anotherSource = Ref<AudioSource>(audio->PlaySound(anotherAudioName, false, voiceVolume, 1));
}

void CapsuleToys::FlyAway(Transform* target) {
    // The delayed calls belong to the tool and not to the toy, so each one checks that the toy
    // still exists.
    Ref<CapsuleToys> self(this);
    MgrTool* tool = App::Tool();
    if (target) {
        if (tool) tool->DelayCall(0.2f, [self] { if (self) self->PlayFlySound(); });
        // The position is read once, so the toy flies to where the target stood at the call.
        // Easing only the vertical move bends the path into a curve.
        Vec3 to = target->position();
        Tween::MoveY(transform(), to.y - 0.3f, 0.8f).SetEase(Ease::OutSine).SetDelay(0.2f);
        Tween::MoveX(transform(), to.x, 0.8f).SetEase(Ease::Linear).SetDelay(0.2f);
        Tween::ScaleTo(transform(), 0.15f, 0.8f).SetDelay(0.2f);
        // The tweens wait 0.2 seconds and run for 0.8, so the toy is hidden just as it arrives. A
        // change to either time must be made here too.
        if (tool) tool->DelayCall(1, [self] { if (self) self->Vanish(); });
    } else {
        Tween::ScaleTo(transform(), 0.6f, 0.25f).SetEase(Ease::InBack);
        if (tool) tool->DelayCall(0.25f, [self] { if (self) self->Vanish(); });
    }
}

void CapsuleToys::PlaceInShowcase() {
    // The offset is added to the present position, so the caller places the toy first and calls
    // this once: a second call would shift it again. PopInShowcase adds the same offset, so the
    // two are alternatives.
    transform().SetLocalPosition(transform().localPosition() + Vec3{offsetX, 0, 0});
    transform().SetLocalScale({scaleRatio, scaleRatio, scaleRatio});
}

void CapsuleToys::PopInShowcase() {
    transform().SetLocalPosition(transform().localPosition() + Vec3{offsetX, 0, 0});
    transform().SetLocalScale({0, 0, 0});
    Tween::ScaleTo(transform(), scaleRatio, 0.5f).SetEase(Ease::OutBack);
}

void CapsuleToys::PopInFinish() {
    transform().SetLocalScale({0, 0, 0});
    // With the default scaleRatio of 0.5 the toy grows to 0.27.
    Tween::ScaleTo(transform(), scaleRatio * 0.54f, 0.3f).SetEase(Ease::OutBack);
}

void CapsuleToys::PlaceInAlbum(int orderOffset) {
    transform().SetLocalScale({0.32f, 0.32f, 0.32f});
    if (!skeleton) skeleton = gameObject().GetComponentInChildren<SkeletonAnimation>(true);
    // The offset is added to the skeleton's own order, so repeated calls add up.
    if (skeleton) skeleton->sortingOrder += orderOffset;
}

void CapsuleToys::Enlarge() {
    // Computed from scaleRatio and not from the present scale, so repeated calls do not enlarge
    // further: 0.5 gives 0.75 each time.
    float s = scaleRatio * 1.5f;
    transform().SetLocalScale({s, s, s});
}

void CapsuleToys::PlayFlySound() {
    if (MgrAudio* audio = App::Audio()) audio->PlaySound(kFlySound, false, 1, 1);
}

void CapsuleToys::Vanish() {
    MgrAudio* audio = App::Audio();
    // The repeats are cancelled before the sounds are released, so no later repeat starts a voice
    // again. The object is only switched off, not destroyed.
    CancelInvoke("PlayAudio");
    if (audio && !audioName.empty()) audio->ReleaseSound(audioName, 0, false);
    if (!anotherAudioName.empty()) {
        CancelInvoke("PlayAnotherAudio");
        if (audio) audio->ReleaseSound(anotherAudioName, 0, false);
    }
    gameObject().SetActive(false);
}
