#pragma once
// Skeletons by name from the content folder (Resources/Animations/NAME.json), each read once
// per runtime. A file that is missing or malformed is logged once with its file and the path
// inside it, and gives null.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/RuntimeModule.h"
#include "platform/skeletal/SkeletonData.h"

class Runtime;

class SkeletonCache : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Skeletons;

    explicit SkeletonCache(Runtime& rt) : rt_(rt) {}
    std::shared_ptr<const SkeletonData> Get(const std::string& name);
    // The error of the last failed load of that name ("" when it loaded or was never asked).
    std::string ErrorOf(const std::string& name) const;
    // Adds a skeleton from text (tests and tools); false with the error logged.
    bool AddFromText(const std::string& name, const std::string& text);
    void Clear() { entries_.clear(); }
    static std::string PathOf(const std::string& name) { return "Resources/Animations/" + name + ".json"; }

private:
    struct Entry {
        std::shared_ptr<const SkeletonData> data;
        std::string error;
    };
    Runtime& rt_;
    std::unordered_map<std::string, Entry> entries_;
};
