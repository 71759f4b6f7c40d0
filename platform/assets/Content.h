#pragma once
// The baked content folder: scenes, built-in resources, atlases, streaming-assets archives.
#include <optional>
#include <string>

class Content {
public:
    Content() = default;
    explicit Content(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    void SetRoot(std::string root) { root_ = std::move(root); }
    std::string PathOf(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    std::optional<std::string> ReadText(const std::string& relative) const;

    // Where things live inside the content folder.
    static std::string ScenePath(const std::string& scene) { return "Scenes/" + scene + ".json"; }
    static std::string ResourcePath(const std::string& path) { return "Resources/" + path; }
    static std::string TemplatePath(const std::string& name) { return "Resources/Prefabs/" + name + ".json"; }
    std::string StreamingAssetsPath() const { return PathOf("StreamingAssets"); }

    // The folder "content" beside the running executable, or "" when there is none.
    static std::string FindBesideExecutable();

private:
    std::string root_;
};
