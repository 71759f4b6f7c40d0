// The baked theme shop, space claw, black hole, shooting star and thunder ball: each template
// loads cleanly with its references in place, and every animation, skin and clip their code
// plays is in the baked content.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behaviours/SlideToysPlane.h"
#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/WidgetTweener.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/ui/UIBoxCollider.h"
#include "play/CapsuleBall.h"
#include "tests/content/BakedContent.h"
#include "themes/BlackHole.h"
#include "themes/MachinTheme.h"
#include "themes/ShootingStar.h"
#include "themes/SpaceClaw.h"
#include "themes/ThemeShop.h"
#include "themes/ThunderBall.h"

namespace {

using namespace BakedContent;

// Loads baked templates into a runtime and checks the references, starting states and assets that
// the theme code relies on. Load() turns loading errors into test failures and returns the root,
// whose components a test then inspects; ExpectAnimations() reads a skeleton's baked data and
// looks for the named animations. Some tests need only the manifest or the type registry. Most
// checks look at a template as it was loaded, and only the thunder ball is run through time.
class ThemeContentTest : public ::testing::Test {
protected:
    // Called from the initialiser of rt, while the fixture is still being constructed, so it must
    // not read members that are set later.
    RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        return s;
    }
    Runtime rt{Settings()};

    void SetUp() override { App::Instance(); }
    // Each loading error becomes a failure of its own, so one run lists them all. The root may
    // still come back null, which is why callers assert it before using it.
    GameObject* Load(const std::string& name) {
        GameObject* root = rt.Instantiate(name);
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << name << ": " << e.ToString();
        EXPECT_NE(root, nullptr) << name;
        return root;
    }
    // The ASSERT leaves only this helper and not the calling test, so a missing skeleton is
    // reported once and the remaining checks still run.
    static void ExpectAnimations(const std::string& skeleton, const std::vector<std::string>& names) {
        auto data = LoadSkeleton("Resources/Animations/" + skeleton + ".json");
        ASSERT_TRUE(data) << skeleton;
        for (const auto& n : names) EXPECT_NE(data->FindAnimation(n), nullptr) << skeleton << " lacks " << n;
    }
};

TEST_F(ThemeContentTest, EveryClipTheseThemesPlayIsBaked) {
    const auto& clips = Manifest()["clips"];
    for (const char* clip : {"store_click", "correct_button", "coin_in", "catcher_down_vacuum", "catch_vacuum",
                             "empty_vacuum", "wawa_dizzy1", "wawa_dizzy2", "wawa_dizzy3", "wawa_tired1", "wawa_laugh1",
                             "appear_blackhole", "suck_blackhole", "fly_star1", "fly_star2", "crash_star", "explode"}) {
        // Asserted before the entry is read, because looking up a missing key in a const json
        // object is undefined behaviour.
        ASSERT_TRUE(clips.contains(clip)) << clip;
        EXPECT_GT(clips[clip]["seconds"].get<double>(), 0.1) << clip;
    }
    EXPECT_TRUE(clips["catcher_down_vacuum"]["loop"].get<bool>()) << "it hums for the whole descent";
}

// The claws list the gestures' voices they pick from; a list filled after the type registered
// would leave them out of the content check.
TEST_F(ThemeContentTest, BothClawsListTheirTiredAndLaughingVoicesAndEachIsBaked) {
    const auto& clips = Manifest()["clips"];
    for (const char* type : {"PlierClaw", "SpaceClaw"}) {
        const TypeInfo* info = TypeRegistry::Global().Find(type);
        ASSERT_NE(info, nullptr) << type;
        std::vector<std::string> voices;
        // Finding the prefix at position 0 means that the name starts with it, so the list keeps
        // only the claw's voice clips.
        for (const auto& used : info->uses)
            if (used.kind == AssetKind::Clip && used.name.rfind("wawa_", 0) == 0) voices.push_back(used.name);
        // Each voice must be both listed by the type and present in the manifest. A clip that is
        // baked but not listed would be left out of the content check, and one listed but not
        // baked could not play.
        for (const char* clip : {"wawa_tired1", "wawa_tired2", "wawa_tired3", "wawa_laugh1", "wawa_laugh2", "wawa_laugh3"}) {
            EXPECT_NE(std::find(voices.begin(), voices.end(), clip), voices.end()) << type << " does not list " << clip;
            EXPECT_TRUE(clips.contains(clip)) << clip;
        }
    }
}

TEST_F(ThemeContentTest, TheShopHoldsSixEntriesAButtonThatCanInviteAndAPanelThatWaits) {
    GameObject* root = Load("Panels/ThemeShop");
    ASSERT_NE(root, nullptr);
    auto* shop = root->GetComponent<ThemeShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "Shadow") << "the shadow is the first child";
    // Later lines follow these references without checking them, so the test stops here if one is
    // missing.
    ASSERT_TRUE(shop->shopButton && shop->closeButton && shop->shopPlane && shop->themeFrontPlane && shop->themeBackPlane);
    EXPECT_NE(shop->shopButton->GetComponent<UIBoxCollider>(), nullptr);
    EXPECT_NE(shop->closeButton->GetComponent<UIBoxCollider>(), nullptr);
    EXPECT_TRUE(shop->closeButton->CompareTag("UI")) << "a drag never starts on the close button";
    // The shop loads shut: the close button and the panel both start inactive.
    EXPECT_FALSE(shop->closeButton->activeSelf());
    EXPECT_FALSE(shop->shopPlane->activeSelf());
    ASSERT_TRUE(shop->p_fallingStar);
    EXPECT_FALSE(shop->p_fallingStar->playOnAwake);
    auto* button = shop->shopButton->GetComponentInChildren<SkeletonAnimation>(true);
    ASSERT_NE(button, nullptr);
    ExpectAnimations(button->skeletonName, {"idle", "zhengfong"});
    EXPECT_EQ(shop->themeFrontPlane->childCount(), 2) << "the second child is hidden at start";
    auto* list = shop->themeBackPlane->GetComponentInChildren<SlideToysPlane>(true);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->targetPanel);

    ASSERT_EQ(shop->machinThemes.size(), 6u);
    // Starts below any real price, so the first paid entry passes. Prices must then rise strictly:
    // two entries at 300 each would fail.
    int lastPrice = -1;
    for (size_t i = 0; i < 6; ++i) {
        MachinTheme* entry = shop->machinThemes[i].get();
        ASSERT_NE(entry, nullptr) << i;
        SCOPED_TRACE(entry->gameObject().name());
        // The list counts from 0 and the names and sprites from 1, so entry 0 is called "1" and
        // shows shop_machine-1.
        EXPECT_EQ(entry->gameObject().name(), std::to_string(i + 1)) << "named by its theme number";
        // The entries must lie under the panel that the list moves, or they would stay put while
        // it scrolls.
        EXPECT_TRUE(entry->gameObject().transform().IsChildOf(list->targetPanel.get()));
        EXPECT_FALSE(entry->gameObject().CompareTag("UI")) << "the list scrolls over its entries";
        EXPECT_NE(entry->GetComponent<UIBoxCollider>(), nullptr);
        ASSERT_TRUE(entry->m_Machine && entry->rockerTran && entry->m_Coin && entry->pricingText && entry->m_Right);
        EXPECT_EQ(entry->m_Machine->GetComponent<SpriteRenderer>()->sprite, "shop_machine-" + std::to_string(i + 1));
        EXPECT_NE(entry->m_Coin->GetComponent<SpriteRenderer>(), nullptr);
        // The price is held as a text component, so its object is taken to check it like the other
        // two.
        for (GameObject* part : {entry->m_Coin.get(), &entry->pricingText->gameObject(), entry->m_Right.get()})
            EXPECT_FALSE(part->activeSelf()) << part->name() << " waits for the entry to say";
        EXPECT_EQ(entry->isUnlock, i == 0) << "only the first theme is free";
        if (i > 0) {
            EXPECT_GT(entry->pricing, ThemeShop::kInviteCoins) << "what the button invites to is more than its threshold";
            EXPECT_GT(entry->pricing, lastPrice);
            lastPrice = entry->pricing;
        }
    }
}

TEST_F(ThemeContentTest, TheSpaceClawHasItsBeamLightningSootAndEveryAnimation) {
    GameObject* root = Load("Themes/SpaceClaw");
    ASSERT_NE(root, nullptr);
    auto* claw = root->GetComponent<SpaceClaw>();
    ASSERT_NE(claw, nullptr);
    ASSERT_TRUE(claw->clawAnim && claw->waveFrontAnim && claw->waveBackAnim && claw->UpEffector && claw->m_LightAnim);
    // Exact comparison works because 2.5 has an exact float value.
    EXPECT_EQ(claw->holdPosition, Vec3(0, -2.5f, 0));
    ExpectAnimations(claw->clawAnim->skeletonName, {"idle", "idle-wink", "yawn", "happy", "lightning"});
    ExpectAnimations(claw->waveFrontAnim->skeletonName, {"catch", "idle"});
    ExpectAnimations(claw->waveBackAnim->skeletonName, {"catch"});
    EXPECT_LT(claw->waveBackAnim->sortingOrder, 20) << "behind the balls";
    // A higher sorting order is drawn later, so the front wave covers the claw.
    EXPECT_GT(claw->waveFrontAnim->sortingOrder, claw->clawAnim->sortingOrder);
    EXPECT_FALSE(claw->UpEffector->activeSelf());
    EXPECT_FALSE(claw->m_LightAnim->activeSelf());
    ASSERT_EQ(claw->dirts.size(), 3u);
    for (auto& soot : claw->dirts) {
        ASSERT_TRUE(soot);
        auto* sr = soot->GetComponent<SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        // Soot is hidden through its alpha, so the test reads the sprite's colour and not the
        // active state.
        EXPECT_EQ(sr->color.a, 0) << "soot shows only after a strike";
    }
    // The two triggers are looked up by name under the root, so renaming either object in the
    // template fails here.
    EXPECT_NE(root->transform().Find("DetectTrigger"), nullptr);
    EXPECT_NE(root->transform().Find("CatchTrigger"), nullptr);
}

TEST_F(ThemeContentTest, TheBlackHoleWaitsSmallAndHasThreeLooks) {
    GameObject* root = Load("Themes/BlackHole");
    ASSERT_NE(root, nullptr);
    auto* hole = root->GetComponent<BlackHole>();
    ASSERT_NE(hole, nullptr);
    ASSERT_TRUE(hole->holeAnim);
    EXPECT_FALSE(hole->holeAnim->gameObject().activeSelf());
    // The root itself has scale 0 while the animation's object is switched off, so the hole is
    // hidden in two ways and both have to change before it shows.
    EXPECT_EQ(root->transform().localScale().x, 0) << "it grows from nothing";
    auto data = LoadSkeleton("Resources/Animations/" + hole->holeAnim->skeletonName + ".json");
    ASSERT_TRUE(data);
    // The skin names come from BlackHole::HoleSkin(), so changing that mapping without baking the
    // new skin fails here.
    for (int theme : {0, 2, 5}) EXPECT_NE(data->FindSkin(BlackHole::HoleSkin(theme)), nullptr) << theme;
    EXPECT_NE(data->FindAnimation("idle"), nullptr);
}

TEST_F(ThemeContentTest, TheShootingStarAndTheThunderBallAreWired) {
    GameObject* star = Load("Themes/ShootingStar");
    ASSERT_NE(star, nullptr);
    auto* s = star->GetComponent<ShootingStar>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->starRigidBody && s->trailRend && s->starParticle && s->starTween);
    // The tweener must be switched off in the template; if it were enabled, the star would already
    // turn in flight.
    EXPECT_FALSE(s->starTween->enabled()) << "it spins only once it strikes";
    EXPECT_FALSE(s->starParticle->playOnAwake);
    EXPECT_GT(s->starVelocity.x, 0);

    GameObject* ball = Load("Balls/ThunderBall");
    ASSERT_NE(ball, nullptr);
    auto* capsule = ball->GetComponent<CapsuleBall>();
    auto* thunder = ball->GetComponent<ThunderBall>();
    ASSERT_TRUE(capsule && thunder);
    EXPECT_EQ(capsule->capsuleKind, CapsuleKind::PropBall);
    ASSERT_TRUE(thunder->cloudAnim && thunder->cloudParticle);
    // Switching off an object also switches off its children, so rain placed under the cloud would
    // vanish with it.
    EXPECT_FALSE(thunder->cloudParticle->transform().IsChildOf(&thunder->cloudAnim->transform()))
        << "the rain plays after the cloud is hidden";
    ExpectAnimations(thunder->cloudAnim->skeletonName, {"idle", "idle-wink", "motion"});
    // One frame runs first, so the components have started before the prop event is raised.
    rt.Frame(0.02);
    capsule->RaiseProp();  // the template binds the ball's prop event to the storm
    // By 1.1 seconds the cloud's object must be switched off while the rain, kept apart from it,
    // still plays.
    rt.Advance(1.1, 50);
    EXPECT_FALSE(thunder->cloudAnim->gameObject().activeSelf());
    EXPECT_TRUE(thunder->cloudParticle->isPlaying());
}

}  // namespace
