#pragma once
// The device's back key in a scene: the title quits the game, the carousel goes back to the
// title, a machine or an album first asks with the confirm dialog (so a stray back key does
// not end a visit). Over the parental gate or the grown-ups' panel it closes those first.
#include <string>

#include "menus/BackType.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class QuitApp : public Behaviour {
public:
    BackType _BackType = BackType::Title;
    std::string LevelName = "title";

    static constexpr const char* kConfirmTemplate = "Confirm/ConfirmView";

    static void Describe(Description<QuitApp>& d);
    void Update() override;

private:
    void Ask();
    // Cancels the parental gate, or leaves the panel's page, or closes the grown-ups' panel;
    // false when none is open.
    bool CloseGrownupsCorner();
    bool leaving_ = false;      // a change it asked for was accepted
    bool waitRelease_ = false;  // the dialog it opened was answered while the key was still held
};
