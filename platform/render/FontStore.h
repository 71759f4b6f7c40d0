#pragma once
// The game's rounded font at the pixel sizes text asks for. The font file is baked into the
// content folder (Fonts/Comfortaa-Bold.ttf); the system's copy is only a fallback.
#include <array>
#include <string>
#include <unordered_map>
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
    // Text in the world asks for 4..512 pixels (TextMesh clamps to that).
    static constexpr int kLargest = 512;
    void* Font(int pixelSize);  // TTF_Font*
    void* Open(int pixelSize);
    Runtime& rt_;
    bool ttf_ = false;
    bool searched_ = false;
    std::string path_;
    // Each size opened once and kept. Up to kLargest in a flat table, so a new size (text
    // that grows as it bounces) adds nothing to a list; opened_ tells a size tried apart from
    // one that could not open. Larger ones (interface text on a very large screen) by size.
    std::array<void*, kLargest + 1> fonts_{};
    std::array<bool, kLargest + 1> opened_{};
    std::unordered_map<int, void*> larger_;
};
