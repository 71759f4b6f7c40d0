#pragma once
// A scene being loaded in the background, one step a frame from the frame after the request:
// its text read (progress 0.2), parsed (0.4), the templates its objects are made from loaded,
// a few a frame (up to 0.8), then ready (0.9). The objects are made at the start of the first
// frame on which it is ready and allowSceneActivation is true (progress 1, isDone).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct ParsedScene;

struct SceneLoadOperation {
    static constexpr float kRead = 0.2f, kParsed = 0.4f, kPrepared = 0.8f, kReady = 0.9f;

    std::string sceneName;
    std::string label;                 // the file the text came from, for errors
    std::optional<std::string> text;   // given up front (archives), else read from the content
    bool allowSceneActivation = true;
    float progress = 0;
    bool isDone = false;
    bool failed = false;  // the scene could not be read or built
    uint64_t requestFrame = 0;
    std::shared_ptr<ParsedScene> parsed;
};
