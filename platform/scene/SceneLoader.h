#pragma once
// Scene and template files (JSON) into objects, and live objects into copies and dumps.
//
// A file holds objects; an object is
//   {"name", "tag", "active", "position": [x,y(,z)], "rotation": degrees | [x,y,z],
//    "scale": s | [x,y(,z)], "components": [{"type": "ClawHook", "enabled": true, field: value...}],
//    "children": [...]}
// or an instance of a template with overrides:
//   {"template": "Balls/ToyBall", "name", "position"..., "overrides": {"Child/Path": {"Type": {field: value}}}}
// A scene is {"objects": [...]}; a template is one object. References are object paths
// ("Machine/Claw"): from the scene's roots in a scene, from the template's root in a template
// ("" is the root itself). Events are lists of {"target": path, "call": "Type.Operation", "arg": v}.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Runtime;
class GameObject;
class Transform;
struct TemplateData;
struct ParsedScene;

struct LoadError {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;
    std::string ToString() const;
};

class Template {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<const TemplateData>& data() const { return data_; }

private:
    friend class SceneLoader;
    std::string name_;
    std::shared_ptr<const TemplateData> data_;
};

class SceneLoader {
public:
    explicit SceneLoader(Runtime& runtime);
    ~SceneLoader();

    // "Scenes/NAME.json" from the content folder. Single loads unload the old scene first.
    bool LoadScene(const std::string& name, bool additive = false);
    // Loads scene text as if it were the file `label` (for tests and archives).
    bool LoadSceneText(const std::string& text, const std::string& label, const std::string& sceneName,
                       bool additive = false);

    // A scene load in steps, for loads in the background: the text parsed (null, with the
    // errors reported, when it is not a scene); then up to `count` more of the templates its
    // objects are made from loaded (nested ones too), giving the part of them done, 1 when all
    // are in; then its objects made.
    std::shared_ptr<ParsedScene> ParseScene(const std::string& text, const std::string& label);
    float PrepareTemplates(ParsedScene& scene, int count);
    bool BuildScene(const ParsedScene& scene, const std::string& sceneName, bool additive = false);

    // "Resources/Prefabs/NAME.json", cached; "App" and other names starting with "/" come
    // from the resource root itself ("Resources/App.json").
    std::shared_ptr<const Template> LoadTemplate(const std::string& name);
    std::shared_ptr<const Template> LoadResourceTemplate(const std::string& resourcePath);
    std::shared_ptr<const Template> ParseTemplate(const std::string& text, const std::string& label,
                                                  const std::string& name);
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Clone(const GameObject& original, Transform* parent = nullptr);
    void ClearTemplateCache() { cache_.clear(); }

    const std::vector<LoadError>& lastErrors() const { return errors_; }

    // The world as JSON for --dump.
    std::string DumpWorld() const;

private:
    Runtime& runtime_;
    std::unordered_map<std::string, std::shared_ptr<const Template>> cache_;
    std::vector<LoadError> errors_;
};
