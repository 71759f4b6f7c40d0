/*
 * Leaves for the title by a timer or by the first key press after a short wait, whichever comes
 * first. Both ways end in GoToTitle.
 */
#include "menus/Logo.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"

TOYCLAW_REGISTER(Logo);

namespace {
const char* const kJingle = "anm_loading";
}  // namespace

void Logo::Describe(Description<Logo>& d) {
    d.Field("delay", &Logo::delay);
    d.Operation("GoToTitle", &Logo::GoToTitle);
    d.Uses(AssetKind::Clip, kJingle);
    d.Uses(AssetKind::Scene, "title");
}

void Logo::Start() {
    Invoke("GoToTitle", delay);
    Ref<Logo> self(this);
    App::Tool()->DelayCall(kSkipAfter, [self] {
        if (self) self->skipAllowed_ = true;
    });
    App::Audio()->PlaySound(kJingle, false, 1, 1);
}

void Logo::Update() {
    if (!skipAllowed_ || !runtime().input().anyKeyDown()) return;
    // Otherwise the timer could still fire and load the title a second time.
    CancelInvoke("GoToTitle");
    GoToTitle();
}

void Logo::GoToTitle() {
    // Stops Update from starting another load on a later key press.
    skipAllowed_ = false;
    App::Level()->LoadScene("title", 0, LoadMode::StreamFadeAsync);
}
