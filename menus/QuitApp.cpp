#include "menus/QuitApp.h"

#include "framework/App.h"
#include "framework/MgrLevel.h"
#include "framework/MgrPrefab.h"
#include "menus/ConfirmView.h"
#include "menus/GrownupsPanel.h"
#include "menus/NumLockView.h"
#include "platform/Runtime.h"
#include "platform/ui/UIRoot.h"

TOYCLAW_REGISTER(QuitApp);

void QuitApp::Describe(Description<QuitApp>& d) {
    d.Field("_BackType", &QuitApp::_BackType);
    d.Field("LevelName", &QuitApp::LevelName).Names(AssetKind::Scene);
    d.Uses(AssetKind::Template, kConfirmTemplate);
}

void QuitApp::Update() {
    Runtime& rt = runtime();
    // Held, or pressed and let go within this one frame (a quick tap, a scripted key).
    if (!rt.input().GetKey("Escape") && !rt.input().GetKeyDown("Escape")) {
        waitRelease_ = false;
        return;
    }
    if (leaving_ || waitRelease_) return;
    // In the grown-ups' corner the key goes back out of it, a step at a time, and a key still
    // held after that step does nothing more (the title would quit).
    if (CloseGrownupsCorner()) {
        waitRelease_ = true;
        return;
    }
    switch (_BackType) {
        case BackType::Quit: rt.system().Quit(); break;
        case BackType::EXP: Ask(); break;
        case BackType::Defult:
        case BackType::Title:
            // Once a change is under way a held key asks nothing more.
            leaving_ = App::Level()->LoadScene(LevelName, 0, LoadMode::LoadingCacheStreamFadeAsync);
            break;
    }
}

bool QuitApp::CloseGrownupsCorner() {
    Runtime& rt = runtime();
    if (auto* gate = rt.world().FindObjectOfType<NumLockView>()) {
        gate->Cancel();
        return true;
    }
    if (auto* panel = GrownupsPanel::Find(rt)) {
        if (panel->aboutPage && panel->aboutPage->activeSelf()) panel->ShowMain();
        else panel->Close();
        return true;
    }
    return false;
}

void QuitApp::Ask() {
    Runtime& rt = runtime();
    if (rt.world().FindObjectOfType<ConfirmView>()) {
        waitRelease_ = true;  // answering it with the key still down must not open the next one
        return;
    }
    if (waitRelease_) return;
    // The interface root: the one named "UI Root" where a scene has several.
    auto roots = rt.world().FindObjectsOfType<UIRoot>();
    UIRoot* root = roots.size() == 1 ? roots[0] : nullptr;
    for (UIRoot* r : roots)
        if (roots.size() > 1 && r->gameObject().name() == "UI Root") root = r;
    if (!root) {
        App::LogWarning("QuitApp: no interface root for the confirm dialog");
        return;
    }
    std::string level = LevelName;
    App::Template()->CreateFromTemplate(&root->gameObject(), kConfirmTemplate, [level](GameObject* dialog) {
        if (auto* view = dialog->GetComponentInChildren<ConfirmView>(true)) view->_BackLevelName = level;
    });
}
