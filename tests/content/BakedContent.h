#pragma once
// The content the build baked, as the content tests read it: files, the manifest, skeletons.
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"

namespace BakedContent {

inline std::string ContentDir() { return std::string(TOYCLAW_BUILD_DIR) + "/content/"; }

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline const nlohmann::json& Manifest() {
    static const nlohmann::json m = nlohmann::json::parse(ReadText(ContentDir() + "content.json"), nullptr, false);
    return m;
}

// A baked skeleton by its file inside the content ("Resources/Animations/NAME.json"); null,
// with a test failure, when it does not parse.
inline std::shared_ptr<SkeletonData> LoadSkeleton(const std::string& file) {
    std::string error;
    auto data = SkeletonData::Parse(ReadText(ContentDir() + file), file, error);
    EXPECT_TRUE(data) << file << ": " << error;
    return data;
}

// `skeleton` posed `time` seconds into `animation`, played once.
inline void PlayTo(Skeleton& skeleton, const std::shared_ptr<const SkeletonData>& data, const std::string& animation,
                 float time) {
    AnimationState state(data);
    state.SetAnimation(0, animation, false);
    state.Update(time);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
}

}  // namespace BakedContent
