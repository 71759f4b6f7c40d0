#include "framework/MgrData.h"

#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UINotice.h"

TOYCLAW_REGISTER(MgrData);

// Asked every frame: the disk can fill up in the middle of a visit. The store's own line in
// the log says why.
void MgrData::Update() {
    if (noticeShown_ || !runtime().prefs().LosesProgress()) return;
    noticeShown_ = true;
    UINotice::Show(runtime(), kNotSavedText);
}
