/*
 * Maps a resource category and a name to a path and loads templates, texts and clips through the
 * scene loader, the content and the audio module. FolderOf is the one table of folders, used by
 * PathOf and LoadTemplate. Failure comes back as an empty value, and only LoadJsonText logs it.
 */
#include "framework/MgrResource.h"

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioModule.h"
#include "platform/scene/SceneLoader.h"

TOYCLAW_REGISTER(MgrResource);

// Root yields an empty string, which is a valid folder, so an unknown category needs the separate
// nullopt.
std::optional<std::string> MgrResource::FolderOf(ResourceRoot root) {
    switch (root) {
        case ResourceRoot::Root: return std::string();
        case ResourceRoot::JsonRoot: return std::string("Jsons/");
        case ResourceRoot::PrefabRoot: return std::string("Prefabs/");
        case ResourceRoot::AnimationRoot: return std::string("Animations/");
        case ResourceRoot::TextureRoot: return std::string("Textures/");
        case ResourceRoot::AudioRoot: return std::string("Audios/");
    }
    return std::nullopt;
}

std::string MgrResource::PathOf(const std::string& name, ResourceRoot root, const std::string& extension) const {
    auto folder = FolderOf(root);
    // An empty name is refused here, or JsonRoot with ".json" would give "Jsons/.json".
    if (!folder || name.empty()) return {};
    return Content::ResourcePath(*folder + name + extension);
}

bool MgrResource::HasResource(const std::string& name, ResourceRoot root, const std::string& extension) const {
    std::string path = PathOf(name, root, extension);
    return !path.empty() && runtime().content().Exists(path);
}

std::shared_ptr<const Template> MgrResource::LoadTemplate(const std::string& name, ResourceRoot root) {
    auto folder = FolderOf(root);
    if (!folder || name.empty()) return nullptr;
    // The loader gets folder and name without an extension, for example
    // "Prefabs/Lock/NumLockView".
    return runtime().loader().LoadResourceTemplate(*folder + name);
}

std::optional<std::string> MgrResource::LoadText(const std::string& name, ResourceRoot root) {
    std::string path = PathOf(name, root, ".json");
    if (path.empty()) return std::nullopt;
    return runtime().content().ReadText(path);
}

std::shared_ptr<AudioClip> MgrResource::LoadClip(const std::string& name) {
    if (name.empty()) return nullptr;
    return runtime().Module<AudioModule>().LoadClip(name);
}

std::string MgrResource::LoadJsonText(const std::string& name) {
    auto text = LoadText(name, ResourceRoot::JsonRoot);
    // Missing and empty texts both end as "", so callers cannot tell them apart.
    if (!text || text->empty()) {
        App::LogWarning("this is jsons is null !");
        return {};
    }
    return *text;
}
