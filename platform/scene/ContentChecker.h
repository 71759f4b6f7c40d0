#pragma once
// Proves that every name the code or the content uses exists in the baked content: clips,
// templates, scenes, sprites, skeletons, animations, skins and skeletal events. The names the
// code uses come from the behaviours' descriptions (fields that name content, and each
// type's list of names its code plays or loads); the content's from its scenes, templates
// and skeletons.
#include <set>
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"

class Content;

struct MissingName {
    AssetKind kind;
    std::string name;
    std::string usedAt;
    std::string ToString() const;
};

class ContentChecker {
public:
    explicit ContentChecker(const Content& content) : content_(content) {}
    // False (with a message) when the content folder has no readable manifest.
    bool Run(std::string& error);
    const std::vector<MissingName>& missing() const { return missing_; }
    // Names found in the baked content, by kind (for tests and reports).
    const std::set<std::string>& Known(AssetKind kind) const;

private:
    struct Skeleton {
        std::set<std::string> animations, skins, events;
    };
    void Require(AssetKind kind, const std::string& name, const std::string& where, const std::string& skeleton = "");
    void CheckFile(const std::string& relative);
    void CheckSkeletonSprites(const std::string& name, const std::string& relative);

    const Content& content_;
    std::vector<MissingName> missing_;
    std::set<std::string> known_[12];
    std::vector<std::pair<std::string, Skeleton>> skeletons_;
};
