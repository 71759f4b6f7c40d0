#pragma once
// "Leave this machine?": asked before the back key leaves a visit. The game's time stands
// still while it is open; the close button goes back to play, the tick goes to
// `_BackLevelName`.
#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class ConfirmView : public Behaviour {
public:
    Ref<GameObject> _Chinese, _English, _Japanese, _Korean, _ChineseTr, _Russian, _Spanish, _French, _German,
        _Danish;
    Ref<GameObject> closeButton, trueButton;
    std::string _BackLevelName = "title";

    static void Describe(Description<ConfirmView>& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCancel();
    void OnConfirm();

private:
    void Close();
    bool holdsTime_ = false;
    bool answered_ = false;
};
