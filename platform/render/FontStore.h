#pragma once
// The game's rounded font at the pixel sizes text asks for. The font file is baked into the
// content folder (Fonts/Comfortaa-Bold.ttf); the system's copy is only a fallback.
#include <string>
#include <vector>

#include "platform/RuntimeModule.h"

class Runtime;

class FontStore : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Fonts;

    explicit FontStore(Runtime& rt);
    ~FontStore() override;

    // One line of UTF-8 text as white RGBA pixels (alpha = coverage); outline > 0 renders the
    // outline ring of that many pixels instead. False when there is no font or no text.
    bool RenderLine(const std::string& utf8, int pixelSize, int outline, int& w, int& h, std::vector<uint8_t>& rgba);
    // Distance between baselines at a pixel size.
    int LineSkip(int pixelSize);
    const std::string& fontPath();

private:
    void* Font(int pixelSize);  // TTF_Font*, set to the size
    Runtime& rt_;
    bool ttf_ = false;
    bool searched_ = false;
    std::string path_;
    // One font, its size set for each line drawn: it draws exactly what a font opened at that
    // size draws (its glyphs are drawn afresh for each line anyway, as the outline changes),
    // so text that grows as it bounces opens nothing new and keeps no face for every size.
    static constexpr int kNoSize = -1;
    void* font_ = nullptr;
    bool opened_ = false;
    int size_ = kNoSize;
};
