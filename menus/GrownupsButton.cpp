/*
 * Turns a tap on this object into a request for the parental gate and hands the gate a pass action
 * that opens the panel. A tap counts only while no panel exists and no tap was taken within the
 * last kBusySeconds.
 */
#include "menus/GrownupsButton.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrTool.h"
#include "menus/GrownupsPanel.h"
#include "platform/Runtime.h"
#include "platform/ui/UIEventListener.h"

TOYCLAW_REGISTER(GrownupsButton);

namespace {
const char* const kTap = "button_press";
}

void GrownupsButton::Describe(Description<GrownupsButton>& d) {
    d.Operation("OnClick", &GrownupsButton::OnClick);
    d.Uses(AssetKind::Clip, kTap);
    d.Uses(AssetKind::Template, GrownupsPanel::kTemplate);
}

void GrownupsButton::Start() {
    Ref<GrownupsButton> self(this);
    UIEventListener::Get(gameObject()).onClick = [self](GameObject&) {
        if (self) self->OnClick();
    };
}

void GrownupsButton::OnClick() {
    // One gate or panel at a time, whatever the finger does.
    if (busy_ || GrownupsPanel::Find(runtime())) return;
    // Dropped by the timer below, not by the gate's answer, so a cancelled gate has nothing to
    // report back here.
    busy_ = true;
    Ref<GrownupsButton> self(this);
    App::Tool()->DelayCall(kBusySeconds, [self] {
        if (self) self->busy_ = false;
    });
    App::Audio()->PlayOneShot(kTap);
    // The action captures nothing and looks up the runtime when it runs, so it works even if this
    // button is gone by then.
    App::Template()->ShowParentalGate([] { GrownupsPanel::Open(Runtime::Current()); });
}
