/*
 * Draws text into one texture and sizes the widget to match. Refresh compares the text, pixel size
 * and alignment with those last drawn, renders each line through FontStore, copies the lines into
 * one picture and hands it to TextureStore. Build calls it before adding the quad, so a changed
 * field shows at the next build. The label holds the texture until OnDestroy releases it.
 */
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/render/FontStore.h"
#include "platform/render/TextureStore.h"
#include "platform/ui/UIRoot.h"

TOYCLAW_REGISTER(UILabel);

void UILabel::Awake() {
    Widget::Awake();
    Refresh();
}

void UILabel::Refresh() {
    UIRoot* root = UIRoot::Of(gameObject());
    float ppu = root ? root->pixelsPerUnit() : 1;
    // A fontSize of 32 at 1.5 pixels per unit gives 48 pixels; the smallest result is 1.
    int pixels = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    if (text == drawnText_ && pixels == drawnPixels_ && alignment == drawnAlign_) return;
    drawnText_ = text;
    drawnPixels_ = pixels;
    drawnAlign_ = alignment;
    // Lines are drawn one by one and stacked into one picture, aligned within the widest.
    auto& fonts = runtime().Module<FontStore>();
    auto& store = runtime().Module<TextureStore>();
    struct Line {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
    };
    std::vector<Line> lines;
    bool drawn = false;
    // The <= lets a trailing newline count: "a" followed by a newline gives the line "a" and an
    // empty one, which still takes a row.
    for (size_t start = 0; start <= text.size() && !text.empty();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Line line;
        if (end > start && fonts.RenderLine(text.substr(start, end - start), pixels, 0, line.w, line.h, line.rgba))
            drawn = true;
        lines.push_back(std::move(line));
        start = end + 1;
    }
    if (!drawn) {
        // Without a font the label still takes room, so layouts stay put.
        width = text.empty() ? 0 : 0.5f * static_cast<float>(fontSize * text.size());
        height = text.empty() ? 0 : static_cast<float>(fontSize * lines.size());
        return;
    }
    int skip = std::max(1, fonts.LineSkip(pixels));
    int w = 0, h = skip * static_cast<int>(lines.size());
    for (auto& l : lines) w = std::max(w, l.w);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // In a picture 100 wide, a line of 40 starts at 0, 30 or 60 for left, centre and right.
        int x0 = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Center ? (w - l.w) / 2 : w - l.w;
        int y0 = static_cast<int>(i) * skip;
        // Rows past the bottom are dropped, as the last line may be taller than the line skip and
        // would write beyond the buffer.
        for (int y = 0; y < l.h && y0 + y < h; ++y)
            std::copy_n(l.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(l.w) * 4, static_cast<size_t>(l.w) * 4,
                        rgba.data() + (static_cast<size_t>(y0 + y) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4);
    }
    if (texture_) store.Update(texture_, w, h, rgba.data());
    else texture_ = store.Create(w, h, rgba.data());
    // Goes back from pixels to units: with fontSize 32 drawn at 48 pixels, a picture 96 wide makes
    // the widget 64 wide.
    float unitsPerPixel = static_cast<float>(fontSize) / static_cast<float>(pixels);
    width = static_cast<float>(w) * unitsPerPixel;
    height = static_cast<float>(h) * unitsPerPixel;
}

void UILabel::OnDestroy() {
    if (texture_) runtime().Module<TextureStore>().Release(texture_);
    texture_ = 0;
}

void UILabel::Build(WidgetMesh& mesh) {
    Refresh();
    // Emptying the text leaves the earlier texture in place, so the text is checked as well.
    if (!texture_ || text.empty()) return;
    mesh.texture = texture_;
    mesh.AddQuad(localMin(), localMax(), {0, 0}, {1, 1});
}
