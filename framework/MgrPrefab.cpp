/*
 * Turns template names into scene objects, reading either the built-in resources or the archive
 * that MgrBundle names for the template. FromBundle makes that choice for each request, and
 * results come back through callbacks. A built-in template calls back before the request returns,
 * while an archive one may do so later, so those paths hold Refs and test them on arrival. Delayed
 * destruction is handed to MgrTool.
 */
#include "framework/MgrPrefab.h"

#include "framework/App.h"
#include "framework/MgrBundle.h"
#include "framework/MgrTool.h"
#include "framework/ParentalGateView.h"
#include "framework/StoreReview.h"
#include "platform/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIRoot.h"

TOYCLAW_REGISTER(MgrPrefab);

// Auto is resolved at each call from App::AssetType. A value outside the enumeration clears valid,
// and the callers then return without a log line or a callback.
bool MgrPrefab::FromBundle(TemplateSource source, bool& valid) const {
    valid = true;
    switch (source) {
        case TemplateSource::Resources: return false;
        case TemplateSource::Bundle: return true;
        case TemplateSource::Auto: return App::AssetType() == AssetSource::Bundle;
    }
    valid = false;
    return false;
}

// CollectionManage passes {0, -1.5, 0} with its display as parent, so the toy sits 1.5 local units
// below the display's origin, wherever that is.
void MgrPrefab::Place(GameObject* copy, GameObject* parent, Vec3 position) {
    if (parent) {
        copy->transform().SetParent(&parent->transform(), false);
        copy->transform().SetLocalPosition(position);
    } else {
        copy->transform().SetPosition(position);
    }
}

void MgrPrefab::CreateFromTemplate(GameObject* parent, const std::string& name, Vec3 position, Created callback,
                                   TemplateSource source) {
    bool valid = false;
    bool bundle = FromBundle(source, valid);
    if (!valid) return;
    Ref<GameObject> parentRef(parent);
    // Tells "no parent asked for" from "parent destroyed while the archive loaded". Both leave
    // parentRef empty, and without this flag the second would put the copy at the top of the
    // scene.
    bool hadParent = parent != nullptr;
    auto make = [this, parentRef, hadParent, position, callback](const Template& t) {
        if (hadParent && !parentRef) return;  // the parent went away meanwhile
        GameObject* copy = runtime().Instantiate(t, hadParent ? &parentRef->transform() : nullptr);
        if (!copy) return;
        Place(copy, parentRef.get(), position);
        if (callback) callback(copy);
    };
    if (!bundle) {
        auto t = runtime().loader().LoadTemplate(name);
        if (!t) {
            App::LogError("There is no template named " + name);
            return;
        }
        make(*t);
        return;
    }
    // make holds a bare this, so it may run only after self has been tested.
    Ref<MgrPrefab> self(this);
    App::Bundle()->LoadTemplateFromArchive(
        MgrBundle::ArchiveNameOf(name), name,
        [self, make](std::shared_ptr<const Template> t) {
            if (self && t) make(*t);
        },
        true);
}

void MgrPrefab::CreateFromTemplate(GameObject* parent, const std::string& name, Created callback,
                                   TemplateSource source) {
    CreateFromTemplate(parent, name, Vec3{0, 0, 0}, std::move(callback), source);
}

void MgrPrefab::CreateFromTemplate(const std::string& name, Created callback, TemplateSource source) {
    CreateFromTemplate(nullptr, name, Vec3{0, 0, 0}, std::move(callback), source);
}

// A missing built-in template is logged and the callback is not called. From an archive the
// pointer is passed straight on, so the callback should test it for null, as the ones in this
// class do.
void MgrPrefab::LoadTemplate(const std::string& name, std::function<void(std::shared_ptr<const Template>)> callback,
                             TemplateSource source) {
    bool valid = false;
    bool bundle = FromBundle(source, valid);
    if (!valid) return;
    if (!bundle) {
        auto t = runtime().loader().LoadTemplate(name);
        if (!t) App::LogError("There is no template named " + name);
        else if (callback) callback(t);
        return;
    }
    App::Bundle()->LoadTemplateFromArchive(MgrBundle::ArchiveNameOf(name), name, std::move(callback), true);
}

void MgrPrefab::LoadTemplateSprite(const std::string& name, std::function<void(const std::string&)> callback,
                                   TemplateSource source) {
    Ref<MgrPrefab> self(this);
    LoadTemplate(
        name,
        [self, callback](std::shared_ptr<const Template> t) {
            if (!self || !t) return;
            Runtime& rt = self->runtime();
            // Built inactive under a hidden holder, so none of its moments run.
            GameObject* holder = rt.world().CreateObject("Template Sprite");
            holder->SetActive(false);
            // The search below passes true to take in inactive objects, since everything under the
            // holder is inactive.
            GameObject* copy = rt.Instantiate(*t, &holder->transform());
            auto* renderer = copy ? copy->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
            // The callback gets a reference into the copy, so it has to run before the holder is
            // destroyed.
            if (renderer && callback) callback(renderer->sprite);
            rt.world().DestroyImmediate(holder);
        },
        source);
}

void MgrPrefab::UnloadUnusedAssets() { runtime().loader().ClearTemplateCache(); }

void MgrPrefab::DestroyObject(GameObject* object, float delay) {
    if (!object) return;
    if (delay == 0) {
        runtime().world().Destroy(object);
        UnloadUnusedAssets();
        return;
    }
    // The object may be destroyed by someone else during the wait; the Ref is then empty and
    // nothing happens. MgrTool::ClearTimers also cancels a destruction still pending.
    Ref<GameObject> target(object);
    Ref<MgrPrefab> self(this);
    App::Tool()->DelayCall(delay, [self, target] {
        if (self && target) self->runtime().world().Destroy(target.get());
    });
}

GameObject* MgrPrefab::ShowParentalGate(std::function<void()> onPass, std::function<void()> onCancel) {
    Runtime& rt = runtime();
    auto t = rt.loader().LoadTemplate("Lock/NumLockView");
    if (!t) return nullptr;
    auto roots = rt.world().FindObjectsOfType<UIRoot>();
    UIRoot* root = nullptr;
    // A lone root is taken whatever its name. With several, as when MutedSign has added its own,
    // only one named "UI Root" will do.
    if (roots.size() == 1) {
        root = roots[0];
    } else {
        for (auto* r : roots)
            if (r->gameObject().name() == "UI Root") root = r;
    }
    if (!root) return nullptr;
    GameObject* gate = rt.Instantiate(*t, &root->transform());
    if (!gate) return nullptr;
    // A gate without this view is still returned, but neither action is then connected.
    if (auto* view = gate->GetComponentInChildren<ParentalGateView>(true))
        view->SetActions(std::move(onPass), std::move(onCancel));
    return gate;
}

void MgrPrefab::RequestReview() {
    App::Log("CreatReviewView");
    StoreReview::RequestInAppReview(runtime());
}
