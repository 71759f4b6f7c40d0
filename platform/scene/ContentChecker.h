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

// A baked file that a loader would refuse, in whole or in part: "FILE: PATH: problem".
struct DamagedFile {
    std::string file;
    std::string path;  // inside the file ("objects/Claw/components[0]/ClawHook.speed"); "" for the whole
    std::string problem;
    std::string ToString() const;
};

class ContentChecker {
public:
    explicit ContentChecker(const Content& content) : content_(content) {}
    // False (with a message) when the content folder has no readable manifest. Damaged files
    // never stop the check: each is listed in damaged().
    bool Run(std::string& error);
    const std::vector<MissingName>& missing() const { return missing_; }
    const std::vector<DamagedFile>& damaged() const { return damaged_; }
    // Names found in the baked content, by kind (for tests and reports).
    const std::set<std::string>& Known(AssetKind kind) const;

private:
    struct Skeleton {
        std::set<std::string> animations, skins, events;
    };
    void Require(AssetKind kind, const std::string& name, const std::string& where, const std::string& skeleton = "");
    void CheckFile(const std::string& relative);
    void CheckSkeletonSprites(const std::string& name, const std::string& relative);
    void CheckManifest(const void* manifest);
    void CheckAtlas(const std::string& relative);
    void CheckClip(const std::string& relative);
    void Damaged(const std::string& file, const std::string& path, const std::string& problem) {
        damaged_.push_back({file, path, problem});
    }

    const Content& content_;
    std::vector<MissingName> missing_;
    std::vector<DamagedFile> damaged_;
    std::set<std::string> known_[12];
    std::vector<std::pair<std::string, Skeleton>> skeletons_;
};
