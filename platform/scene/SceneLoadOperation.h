#pragma once
// A scene being loaded in the background. Its text is read on the frame after the request
// (progress 0.9: ready); the objects are made at the start of the first frame on which
// allowSceneActivation is true (progress 1, isDone).
#include <cstdint>
#include <optional>
#include <string>

struct SceneLoadOperation {
    std::string sceneName;
    std::string label;                 // the file the text came from, for errors
    std::optional<std::string> text;   // given up front (archives), else read from the content
    bool allowSceneActivation = true;
    float progress = 0;
    bool isDone = false;
    bool failed = false;  // the scene could not be read or built
    uint64_t requestFrame = 0;
};
