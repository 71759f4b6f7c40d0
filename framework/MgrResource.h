#pragma once
// Built-in resources by category folder ("Jsons/", "Prefabs/", "Animations/", "Textures/",
// "Audios/"): a resource's path is the folder followed by its name.
#include <memory>
#include <optional>
#include <string>

#include "framework/ResourceRoot.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AudioClip;
class Template;

class MgrResource : public Behaviour {
public:
    static void Describe(Description<MgrResource>& d) {}

    // The folder of a category ("" for Root); nothing for a value outside the enumeration.
    static std::optional<std::string> FolderOf(ResourceRoot root);
    // "Resources/" + folder + name + extension inside the content folder, or "" when the
    // category is unknown.
    std::string PathOf(const std::string& name, ResourceRoot root, const std::string& extension) const;

    // The typed loads: templates and JSON texts (".json"), clips (".ogg"); empty when missing.
    std::shared_ptr<const Template> LoadTemplate(const std::string& name, ResourceRoot root = ResourceRoot::PrefabRoot);
    std::optional<std::string> LoadText(const std::string& name, ResourceRoot root);
    std::shared_ptr<AudioClip> LoadClip(const std::string& name);
    bool HasResource(const std::string& name, ResourceRoot root, const std::string& extension) const;

    // The text "Jsons/" + name; an empty or missing text logs "this is jsons is null !".
    std::string LoadJsonText(const std::string& name);
};
