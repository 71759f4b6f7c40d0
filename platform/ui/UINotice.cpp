#include "platform/ui/UINotice.h"

#include "platform/Runtime.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"

UILabel* UINotice::Find(Runtime& rt) {
    GameObject* notice = rt.world().Find(kObjectName);
    return notice ? notice->GetComponentInChildren<UILabel>() : nullptr;
}

UILabel* UINotice::Show(Runtime& rt, const std::string& text) {
    UILabel* label = Find(rt);
    if (!label) {
        // A root of its own: it shows whatever the scene's interface is, and above it.
        GameObject* root = rt.world().CreateObject(kObjectName);
        root->AddComponent<UIRoot>();
        rt.world().DontDestroyOnLoad(root);
        GameObject* line = rt.world().CreateObject("Text", &root->transform());
        auto* anchor = line->AddComponent<UIAnchor>();
        anchor->side = UIAnchorSide::BottomLeft;
        anchor->offset = {12, 10};
        label = line->AddComponent<UILabel>();
        label->fontSize = 18;
        label->alignment = TextAlignment::Left;
        label->pivot = {0, 0};
        label->depth = 10000;
        // Quiet: a dark grey, half seen, readable on the light backdrops; not for the child.
        label->color = Color{0.2f, 0.18f, 0.2f, 0.7f};
    }
    label->SetText(text);
    label->Refresh();
    if (auto* anchor = label->gameObject().GetComponent<UIAnchor>()) anchor->Apply();
    return label;
}
