#include "framework/MutedSign.h"

#include "platform/Runtime.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

GameObject* MutedSign::Find(Runtime& rt) { return rt.world().Find(kObjectName); }

GameObject* MutedSign::Show(Runtime& rt) {
    if (GameObject* sign = Find(rt)) return sign;
    GameObject* root = rt.world().CreateObject(kObjectName);
    root->AddComponent<UIRoot>()->manualHeight = 720;
    // Above every scene's panels and dialogs: the sign must be seen wherever the game is.
    root->AddComponent<UIPanel>()->depth = 1000;
    rt.world().DontDestroyOnLoad(root);
    GameObject* icon = rt.world().CreateObject("Icon", &root->transform());
    auto* anchor = icon->AddComponent<UIAnchor>();
    anchor->side = UIAnchorSide::TopRight;
    // Left of the corner buttons and the coin count, where no scene keeps anything that moves.
    anchor->offset = {-190, -46};
    auto* sprite = icon->AddComponent<UISprite>();
    sprite->sprite = kSprite;
    sprite->width = kSize;
    sprite->height = kSize;
    sprite->depth = 9000;
    sprite->raycastTarget = false;
    anchor->Apply();
    return root;
}

void MutedSign::Hide(Runtime& rt) {
    if (GameObject* sign = Find(rt)) rt.world().Destroy(sign);
}
