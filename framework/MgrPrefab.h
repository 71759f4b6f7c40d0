#pragma once
// Scene objects from named templates ("Prefabs/" + name, or the archive of the same name),
// destruction with a clean-up, the parental gate and the store's review dialog.
#include <functional>
#include <memory>
#include <string>

#include "framework/TemplateSource.h"
#include "platform/core/Math.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class Template;

class MgrPrefab : public Behaviour {
public:
    // The gate template is optional: without it ShowParentalGate does nothing.
    static void Describe(Description<MgrPrefab>& d) {}

    using Created = std::function<void(GameObject*)>;
    // With a parent the copy's local position is set, without one its world position.
    void CreateFromTemplate(GameObject* parent, const std::string& name, Vec3 position, Created callback,
                            TemplateSource source = TemplateSource::Auto);
    void CreateFromTemplate(GameObject* parent, const std::string& name, Created callback,
                            TemplateSource source = TemplateSource::Auto);
    void CreateFromTemplate(const std::string& name, Created callback, TemplateSource source = TemplateSource::Auto);
    // The template itself, not a copy.
    void LoadTemplate(const std::string& name, std::function<void(std::shared_ptr<const Template>)> callback,
                      TemplateSource source = TemplateSource::Auto);
    // The sprite name of the template's sprite renderer (from an inactive copy, destroyed after).
    void LoadTemplateSprite(const std::string& name, std::function<void(const std::string& sprite)> callback,
                            TemplateSource source = TemplateSource::Auto);
    // Delay 0: gone at the end of this frame, with a clean-up; otherwise after delay seconds.
    void DestroyObject(GameObject* object, float delay);

    // Opens "Lock/NumLockView" under the interface root; null when either is missing.
    GameObject* ShowParentalGate(std::function<void()> onPass, std::function<void()> onCancel);
    GameObject* ShowParentalGate(std::function<void()> onPass) { return ShowParentalGate(std::move(onPass), {}); }
    void RequestReview();

    // Drops the cached built-in templates nothing holds any more.
    void UnloadUnusedAssets();

private:
    bool FromBundle(TemplateSource source, bool& valid) const;
    void Place(GameObject* copy, GameObject* parent, Vec3 position);
};
