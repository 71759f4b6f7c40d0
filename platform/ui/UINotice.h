#pragma once
// A small line of text in the bottom-left corner, over every scene, for a grown-up rather than
// the child: "progress is not kept" and the like. It lives across scene loads.
#include <string>

class Runtime;
class UILabel;

class UINotice {
public:
    // Shows `text` (replacing an earlier notice); the label it is drawn with.
    static UILabel* Show(Runtime& rt, const std::string& text);
    // The shown notice's label, or null.
    static UILabel* Find(Runtime& rt);

    static constexpr const char* kObjectName = "Notice";
};
