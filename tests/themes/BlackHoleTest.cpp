// The black hole: where it opens and which skin it shows by theme, the loose coins it swallows
// (and only those), and the catches they count, with the refill they may bring at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonCache.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "themes/BlackHole.h"
#include "themes/ThemeShop.h"

namespace {

// Each skin puts a sprite of its own number in the single slot, so the sprite found there tells
// which skin the skeleton was really built with. The default skin and "1" share hole_1 and can't
// be told apart that way.
constexpr const char* kHoleSkeleton = R"({"bones": [{"name": "root"}],
    "slots": [{"name": "hole", "bone": "root", "attachment": "hole"}],
    "skins": {"default": {"hole": {"hole": {"sprite": "hole_1", "width": 1, "height": 1}}},
              "1": {"hole": {"hole": {"sprite": "hole_1", "width": 1, "height": 1}}},
              "2": {"hole": {"hole": {"sprite": "hole_2", "width": 1, "height": 1}}},
              "3": {"hole": {"hole": {"sprite": "hole_3", "width": 1, "height": 1}}}},
    "animations": {"idle": {"duration": 1}}})";
constexpr double kFrame = 0.02;

// Builds a round, a theme shop and a hole by hand, without a scene file. Tests call
// StartSuctionGold, run frames, then read the log, the catch count and the objects left in the
// world.
class BlackHoleTest : public ::testing::Test {
protected:
    Runtime rt;
    std::vector<std::string> logs;
    GameManage* round = nullptr;
    ThemeShop* shop = nullptr;
    BlackHole* hole = nullptr;
    SkeletonAnimation* anim = nullptr;
    GameObject* balls = nullptr;
    int refills = 0;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel, const std::string& text) { logs.push_back(text); });
        ASSERT_TRUE(rt.Module<SkeletonCache>().AddFromText("hole_test", kHoleSkeleton));
        App::Instance();
        round = rt.world().CreateObject("GameManage")->AddComponent<GameManage>();
        round->addCapsuleEvent.AddListener([this] { ++refills; });
        // Only its theme number is read here.
        GameObject* shopObject = rt.world().CreateObject("ThemeShop");
        // Switched off before the component is added, so ThemeShop is attached to an object that
        // is already inactive.
        shopObject->SetActive(false);
        shop = shopObject->AddComponent<ThemeShop>();
        balls = rt.world().CreateObject("Balls");
        GameObject* holeObject = rt.world().CreateObject("BlackHole");
        // Flat in x and y from the start, so the scale of 1 checked later can only come from the
        // hole growing.
        holeObject->transform().SetLocalScale({0, 0, 1});
        anim = rt.world().CreateObject("Anim", &holeObject->transform())->AddComponent<SkeletonAnimation>();
        anim->skeletonName = "hole_test";
        // No test switches this object on, so finding it active shows that the hole did it.
        anim->gameObject().SetActive(false);
        hole = holeObject->AddComponent<BlackHole>();
        hole->holeAnim = anim;
        hole->ballParent = &balls->transform();
        hole->_themeShop = shop;
    }
    // Places a ball under the parent the hole is given. Gravity is zero so that a ball stays
    // exactly where it was put until something moves it; the check for x == -2 relies on that.
    CapsuleBall* Ball(const std::string& name, Vec2 at, CapsuleKind kind) {
        GameObject* g = rt.world().CreateObject(name, &balls->transform());
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        g->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        g->AddComponent<SpriteRenderer>();
        auto* ball = g->AddComponent<CapsuleBall>();
        ball->capsuleKind = kind;
        return ball;
    }
    void Seconds(double s) {
        // Rounds to the nearest whole frame, because the division may land just below it: 1.02 /
        // 0.02 must give 51 frames, not 50.
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) rt.Frame(kFrame);
    }
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(BlackHoleTest, ItOpensWhereTheThemeSaysWithTheThemesSkin) {
    struct Case {
        int theme;
        float x;
        const char* skin;
    };
    // One hole serves all cases with no frame run between them, so place and skin must be set
    // within the call itself. Skins go 1, 1, 2, 1, 2, 3, so a skeleton kept from the case before
    // would show from theme 2 on.
    for (Case c : {Case{0, 1, "1"}, Case{1, 1, "1"}, Case{2, -1.7f, "2"}, Case{3, 1, "1"}, Case{4, -1.7f, "2"},
                   Case{5, 1.7f, "3"}}) {
        SCOPED_TRACE(c.theme);
        shop->themeNumber = c.theme;
        hole->StartSuctionGold();
        EXPECT_EQ(hole->transform().position(), Vec3(c.x, 4, 0));
        EXPECT_EQ(anim->skin, c.skin);
        ASSERT_TRUE(anim->valid());
        Slot* slot = anim->skeleton()->FindSlot("hole");
        ASSERT_TRUE(slot && slot->attachment);
        EXPECT_EQ(slot->attachment->sprite, std::string("hole_") + c.skin) << "the skeleton was built again";
    }
}

TEST_F(BlackHoleTest, WithoutLooseCoinsItComesAndGoesAndCountsNothing) {
    CapsuleBall* toy = Ball("Toy", {0, 1}, CapsuleKind::ToyBall);
    CapsuleBall* coinBall = Ball("CoinBall", {1, 1}, CapsuleKind::CoinBall);
    // The same start as in the test with coins, where three catches bring the refill; here the
    // count must not move.
    round->catchBallCount = 9;
    hole->StartSuctionGold();
    // 51 frames, one past a full second, so that whatever is due at 1 s has already happened. The
    // later checks fall at 2.02, 4.02 and 7.02 s.
    Seconds(1.02);
    EXPECT_TRUE(anim->gameObject().activeSelf());
    EXPECT_EQ(Logged("audio clip : appear_blackhole"), 1);
    Seconds(1);
    EXPECT_NEAR(hole->transform().localScale().x, 1, 1e-3) << "grown in 0.5 s";
    Seconds(2);
    EXPECT_EQ(round->catchBallCount, 9);
    EXPECT_EQ(refills, 0);
    EXPECT_NEAR(hole->transform().localScale().x, 0, 1e-3);
    EXPECT_EQ(Logged("audio clip : suck_blackhole"), 0);
    Seconds(3);
    EXPECT_FALSE(anim->gameObject().activeSelf());
    // Comparing addresses shows that the very same ball is still there under its parent.
    EXPECT_EQ(rt.world().Find("Balls/Toy"), &toy->gameObject());
    EXPECT_EQ(rt.world().Find("Balls/CoinBall"), &coinBall->gameObject()) << "a coin ball is no loose coin";
    EXPECT_TRUE(toy->GetComponent<Rigidbody2D>()->simulated);
}

TEST_F(BlackHoleTest, ThreeCoinsSwallowedAtTheNinthCatchMakeItTwelveAndBringTheRefillAtOnce) {
    Ball("Toy", {0, 1}, CapsuleKind::ToyBall);
    std::vector<CapsuleBall*> coins{Ball("Coin1", {-2, 1}, CapsuleKind::Coin), Ball("Coin2", {2, 1}, CapsuleKind::Coin),
                                    Ball("Coin3", {3, 0.5f}, CapsuleKind::Coin)};
    round->catchBallCount = 9;
    hole->StartSuctionGold();
    Seconds(2.02);
    // At 2.02 s all three coins have lost body and collider together, although they set off one
    // after another. From here physics no longer moves them.
    for (CapsuleBall* c : coins) {
        EXPECT_FALSE(c->GetComponent<Rigidbody2D>()->simulated);
        EXPECT_FALSE(c->GetComponent<CircleCollider2D>()->enabled());
    }
    // The last coin first, one every 0.1 s, each heard 0.6 s after it sets off.
    Seconds(0.1);
    EXPECT_LT(coins[2]->transform().position().x, 3) << "the last coin went first";
    EXPECT_EQ(coins[0]->transform().position().x, -2) << "the first waits its turn";
    // At 3.02 s the third sound, due 0.6 s after its coin left, has been heard too, yet the hole
    // is still open and the count unchanged.
    Seconds(0.9);
    EXPECT_EQ(Logged("audio clip : suck_blackhole"), 3);
    EXPECT_EQ(round->catchBallCount, 9) << "counted once the hole closes";
    // The hole closes 1 s after the last coin set off, at about 2 + 0.3 + 1 s.
    while (round->catchBallCount == 9 && rt.clock().time() < 10) rt.Frame(kFrame);
    EXPECT_NEAR(rt.clock().time(), 3.3, 0.1);
    EXPECT_EQ(round->catchBallCount, 12);
    EXPECT_EQ(refills, 1) << "raised with the count, not after a catch's wait";
    // The swallowed coins are looked for only after one more frame, so their removal need not be
    // complete in the frame that counts them.
    rt.Frame(kFrame);
    for (auto* name : {"Balls/Coin1", "Balls/Coin2", "Balls/Coin3"}) EXPECT_EQ(rt.world().Find(name), nullptr) << name;
    EXPECT_NE(rt.world().Find("Balls/Toy"), nullptr);
    // Long enough for a late second refill to show, and for the hole to have gone.
    Seconds(4);
    EXPECT_EQ(refills, 1);
    EXPECT_FALSE(anim->gameObject().activeSelf());
}

}  // namespace
