/*
 * Fills a machine's showcase with toys the player owns and answers taps on it. ShowToys rebuilds
 * the whole case each time: it clears the old toys, picks names from the save, then hangs a
 * physics body under each drop point and asks for the toy's template inside it. shownToys holds
 * the picked names and toys_ the bodies, and both are emptied together. A tap uses the same panel
 * checks as the machine, but the showcase tells whether it is centred by comparing the panel's
 * targetPipeline with its own transform.
 */
#include "menus/ToyPipeline.h"

#include <algorithm>

#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrTool.h"
#include "menus/SlideMachinePanel.h"
#include "menus/ToyMachine.h"
#include "platform/Runtime.h"
#include "platform/assets/Content.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/ui/UIEventListener.h"
#include "play/CapsuleToys.h"

TOYCLAW_REGISTER(ToyPipeline);

namespace {

const char* const kTap = "click_toy";
// The toys lie between the case's back (1000) and its glass (1020).
constexpr int kToyOrder = 1010;

}  // namespace

void ToyPipeline::Describe(Description<ToyPipeline>& d) {
    d.Field("_slidePanel", &ToyPipeline::_slidePanel);
    d.Field("_machine", &ToyPipeline::_machine);
    d.Field("toyPoints", &ToyPipeline::toyPoints);
    d.Field("emptyLook", &ToyPipeline::emptyLook);
    d.Field("toyScale", &ToyPipeline::toyScale);
    d.Field("toyRadius", &ToyPipeline::toyRadius);
    d.Field("shownToys", &ToyPipeline::shownToys);
    d.Operation("ShowToys", &ToyPipeline::ShowToys);
    d.Operation("OnShowcaseClick", &ToyPipeline::OnShowcaseClick);
    d.Uses(AssetKind::Clip, kTap);
    d.Uses(AssetKind::Clip, ToyMachine::kNotYet);
}

// Machine 3 gives "collection_3". Without a machine the number is 0.
std::string ToyPipeline::AlbumName() const {
    return "collection_" + std::to_string(_machine ? _machine->sceneSign : 0);
}

// Names are built as kind-number-variant and tried in that order, up to 20 times 3, stopping once
// count is reached. For kind "cat", count 3 and last toy "cat-2-1", with all owned and makeable,
// the result is cat-2-1, cat-1-1, cat-1-2.
std::vector<std::string> ToyPipeline::ToysToShow(const std::string& kind, size_t count) {
    Runtime& rt = Runtime::Current();
    auto makeable = [&rt](const std::string& toy) { return rt.content().Exists(Content::TemplatePath(toy)); };
    std::vector<std::string> out;
    std::string last = GameData::GetLastToyName(kind);
    if (!last.empty() && GameData::GetToyGot(last) > 0 && makeable(last)) out.push_back(last);
    for (int n = 1; n <= kToysPerKind && out.size() < count; ++n) {
        for (int v = 1; v <= kToysPerVariant && out.size() < count; ++v) {
            std::string toy = kind + "-" + std::to_string(n) + "-" + std::to_string(v);
            // The last toy was already dealt with above, so skipping it here keeps it from
            // appearing twice.
            if (toy == last || GameData::GetToyGot(toy) <= 0 || !makeable(toy)) continue;
            out.push_back(toy);
        }
    }
    // Matters when count is 0: the last toy was added before any count check, and this takes it
    // out again.
    if (out.size() > count) out.resize(count);
    return out;
}

void ToyPipeline::Start() {
    Ref<ToyPipeline> self(this);
    UIEventListener::Get(gameObject()).onClick = [self](GameObject&) {
        if (self) self->OnShowcaseClick();
    };
    ShowToys();
}

// A body may already be gone along with its drop point, hence the test before Destroy.
void ToyPipeline::ClearToys() {
    for (Ref<GameObject>& toy : toys_)
        if (toy) runtime().world().Destroy(toy.get());
    toys_.clear();
    shownToys.clear();
}

void ToyPipeline::ShowToys() {
    ClearToys();
    // Passing the number of drop points as the limit is what keeps toyPoints[i] in range in the
    // loop below. Without a machine the list stays empty and the empty look is shown.
    if (_machine) shownToys = ToysToShow(_machine->toyKind, toyPoints.size());
    if (emptyLook) emptyLook->SetActive(shownToys.empty());
    MgrPrefab* templates = App::Template();
    for (size_t i = 0; i < shownToys.size(); ++i) {
        Transform* point = toyPoints[i].get();
        if (!point) continue;
        // A round body carries the toy, so the toys roll and bump about in the case.
        GameObject* holder = runtime().world().CreateObject("Toy " + shownToys[i], point);
        auto* body = holder->AddComponent<Rigidbody2D>();
        body->mass = 1.5f;
        body->linearDrag = 0.8f;
        // They slide and bump but stay upright: a toy on its head is hard to make out.
        body->freezeRotation = true;
        holder->AddComponent<CircleCollider2D>()->radius = toyRadius;
        // Recorded before the template is asked for, so the next ClearToys finds the body whether
        // or not a toy was made in it.
        toys_.emplace_back(holder);
        // Copied so that the callback holds a plain number and does not reach back into this
        // object.
        float scale = toyScale;
        templates->CreateFromTemplate(holder, shownToys[i], Vec3{0, 0, 0}, [scale](GameObject* toy) {
            if (!toy) return;
            if (auto* capsule = toy->GetComponent<CapsuleToys>()) capsule->PlaceInShowcase();
            toy->transform().SetLocalScale({scale, scale, scale});
            for (SkeletonAnimation* skeleton : toy->GetComponentsInChildren<SkeletonAnimation>(true))
                skeleton->sortingOrder = kToyOrder;
        });
    }
}

void ToyPipeline::OnShowcaseClick() {
    SlideMachinePanel* panel = _slidePanel.get();
    ToyMachine* machine = _machine.get();
    if (!panel || !machine || !panel->canSlide || panel->isTween || panel->_isFingerDraging) return;
    // Not the centred showcase: this tap only moves the carousel, and a further tap is needed to
    // open the album.
    if (panel->targetPipeline.get() != &transform()) {
        panel->FocusMachine(&machine->transform(), machine->sceneSign - 1);
        return;
    }
    MgrAudio* audio = App::Audio();
    std::string album = AlbumName();
    // Checked on each tap, unlike the machine's sceneReady, and before Lock, so a closed album
    // leaves the carousel usable.
    if (!ToyMachine::SceneIsBuilt(album)) {
        audio->PlayOneShot(ToyMachine::kNotYet, 1, 1);
        App::Tool()->SoftBounce(&gameObject(), 0);
        return;
    }
    panel->Lock();
    audio->PlaySound(kTap, false, 1, 1);
    audio->ReleaseSound("amb_gameroom", kOpenDelay, true);
    audio->ReleaseSound("bgm_background", kOpenDelay, true);
    App::Tool()->PressBounce(&gameObject(), 0);
    App::Level()->LoadScene(album, kOpenDelay, LoadMode::LoadingCacheStreamFadeAsync);
    // Saves the machine's zero-based index, as ToyMachine does on entering.
    GameData::SetSelectSceneSign(machine->sceneSign - 1);
}
