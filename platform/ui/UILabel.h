#pragma once
// Text in the interface ("x19" on the coin bag, titles, prices). The widget takes the size
// of its text (`fontSize` units per line, lines split at '\n'); the text is drawn into a
// picture at the screen's own resolution, again whenever the text, size or screen changes.
#include <vector>

#include "platform/render/TextMesh.h"
#include "platform/ui/Widget.h"

class UILabel : public Widget {
public:
    std::string text;
    int fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;

    static void Describe(Description<UILabel>& d) {
        d.Base<Widget>();
        d.Field("text", &UILabel::text);
        d.Field("fontSize", &UILabel::fontSize);
        d.Field("alignment", &UILabel::alignment);
    }
    void SetText(std::string t) { text = std::move(t); }
    // Draws the text now if it changed, and sizes the widget to it.
    void Refresh();

    void Awake() override;
    void OnDestroy() override;

protected:
    void Build(WidgetMesh& mesh) override;

private:
    TextureId texture_ = 0;
    std::string drawnText_;
    int drawnPixels_ = -1;
    TextAlignment drawnAlign_ = TextAlignment::Center;
};
