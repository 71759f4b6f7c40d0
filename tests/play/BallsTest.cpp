// Balls: catchable only once settled and a second old, knock sounds no closer than 0.5 s,
// freezing; the initial fill's mix over several seeds; the refill batches' two mixes.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/MgrAudio.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "play/CapsuleCloneManage.h"
#include "play/GameManage.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Shared fixture for every test in this file. Its helpers build balls and floors by hand and step
// the runtime in small frames, so a test can say exactly when a knock or a tag change has to
// happen.
class BallsTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        for (auto name : {"item_crash01", "item_crash02", "item_crash03", "item_crash04", "item_crash_water01",
                          "item_crash_water02", "item_crash_water03", "item_crash_water04"})
            AddClip(name, 5);  // long enough that every knock is still there to count
    }
    // The box is 1 high and its centre sits half a unit under topY, so topY is the surface the
    // balls land on. Floor(0) covers y from -1 to 0 and x from -10 to 10.
    GameObject* Floor(float topY) {
        GameObject* floor = rt->world().CreateObject("Floor");
        floor->transform().SetPosition({0, topY - 0.5f, 0});
        floor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        return floor;
    }
    // The radius is 0.3, so over Floor(0) a ball placed at y 0.32 starts 0.02 above the surface
    // and settles almost at once. The body and collider are added before CapsuleBall, so both are
    // already on the object when it arrives. A gravityScale of 0 leaves the ball's motion to the
    // test.
    CapsuleBall* Ball(const std::string& name, Vec2 at, float gravityScale = 1) {
        GameObject* o = rt->world().CreateObject(name);
        o->SetTag("Ball");
        o->transform().SetPosition({at.x, at.y, 0});
        o->AddComponent<Rigidbody2D>()->SetGravityScale(gravityScale);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        return o->AddComponent<CapsuleBall>();
    }
    // t is a time on the runtime's clock, not a duration, and a time already reached runs no
    // frame. The 1e-9 keeps rounding in the summed frame times from adding one frame too many. A t
    // between two frames is overshot: Until(1.55) stops near 1.56.
    void Until(double t) {
        while (rt->clock().time() < t - 1e-9) rt->Frame(0.02);
    }
    // Counts knocks by the sound objects they leave in the world, matching only at the start of
    // the name. "item_crash0" therefore counts the dry clips and not the water ones, whose names
    // go on with "_water". Objects already waiting to be destroyed are left out.
    int Knocks(const std::string& prefix) {
        int n = 0;
        for (GameObject* o : rt->world().AllObjects())
            if (o->name().rfind("Audio:" + prefix, 0) == 0 && !o->destroyPending()) ++n;
        return n;
    }
};

TEST_F(BallsTest, BallAtRestEarlyBecomesCatchableOnlyAfterOneSecond) {
    Floor(0);
    CapsuleBall* ball = Ball("Ball", {0, 0.32f});
    GameObject& o = ball->gameObject();
    Until(0.3);
    EXPECT_LT(std::abs(o.GetComponent<Rigidbody2D>()->velocity().y), 0.1f) << "the ball has come to rest";
    // The last 0.02 s frame before the ball is a second old: it has been at rest for a while, yet
    // must still carry its first tag.
    Until(0.98);
    EXPECT_EQ(o.tag(), "Ball");
    // Stays at -1 if the tag never comes; the loop then gives up at 2 s and the lower bound below
    // fails instead of the test hanging.
    double tagged = -1;
    while (tagged < 0 && rt->clock().time() < 2) {
        rt->Frame(0.02);
        if (o.CompareTag(CapsuleBall::kCatchableTag)) tagged = rt->clock().time();
    }
    EXPECT_GE(tagged, 1.0);
    EXPECT_LE(tagged, 1.06) << "one step to sample, one to test";
}

TEST_F(BallsTest, FallingBallIsNeverCatchable) {
    // There is no floor in this test, so the ball keeps falling. At 3 s it is well past the age
    // limit, which leaves its speed as the only thing holding the tag back.
    CapsuleBall* ball = Ball("Ball", {0, 50});
    Until(3);
    EXPECT_EQ(ball->gameObject().tag(), "Ball");
}

TEST_F(BallsTest, KnocksCloserThanHalfASecondAndSlowTouchesAreSilent) {
    // Without gravity the body keeps the speed each case gives it, so the knock is judged on that
    // speed alone.
    CapsuleBall* ball = Ball("Ball", {0, 0}, 0);
    auto* body = ball->GetComponent<Rigidbody2D>();
    // An empty collision is enough because the test calls the handler itself; no contact is
    // simulated.
    Collision2D hit(nullptr, nullptr, {}, {});
    // knocksAfter is the running total, not the knocks of this case, and lastHit is the
    // lastHitTime expected afterwards. The knock at 0.3 is silent because lastHitTime starts at 0,
    // less than 0.5 s before. The touch at 2.2 comes 0.65 s after the last sound, so only its
    // speed of 0.4 silences it, while 0.6 at 2.3 is fast enough.
    struct Case {
        double time;
        float speed;
        int knocksAfter;
        double lastHit;
    };
    // Knocks at 1.0 and 1.3 give one sound; the silent one does not move lastHitTime, so
    // 1.55 sounds again.
    for (const Case& c : {Case{0.3, 3, 0, 0}, Case{1.0, 3, 1, 1.0}, Case{1.3, 3, 1, 1.0}, Case{1.45, 0.2f, 1, 1.0},
                          Case{1.55, 3, 2, 1.55}, Case{2.2, 0.4f, 2, 1.55}, Case{2.3, 0.6f, 3, 2.3}}) {
        SCOPED_TRACE("knock at " + std::to_string(c.time));
        // Set before the frames run, so the ball is already moving at this speed when the knock
        // comes.
        body->SetVelocity({c.speed, 0});
        Until(c.time);
        ball->OnCollisionEnter2D(hit);
        EXPECT_EQ(Knocks("item_crash0"), c.knocksAfter);
        // The tolerance covers a knock time that falls between frames: 1.55 is really delivered at
        // about 1.56.
        EXPECT_NEAR(ball->lastHitTime, c.lastHit, 0.011);
    }
    EXPECT_EQ(Knocks("item_crash_water"), 0);
}

TEST_F(BallsTest, LandingKnocksOnceWithTheBallsOwnSoundSet) {
    Floor(0);
    Ball("Dry", {-2, 3});
    // The balls are 4 units apart and cannot touch, so each knock comes from the floor. The hit
    // type is set before the first frame, long before this ball lands.
    Ball("Wet", {2, 3})->m_hitType = HitType::UnderWater;
    Until(2.5);
    // By 2.5 s both balls have landed, and any small bounces after that must not have added a
    // second sound. The two prefixes do not overlap, so each count belongs to one ball.
    EXPECT_EQ(Knocks("item_crash0"), 1);
    EXPECT_EQ(Knocks("item_crash_water"), 1);
}

TEST_F(BallsTest, FreezingStopsTheBodyAndKeepsTheTag) {
    Floor(0);
    CapsuleBall* ball = Ball("Ball", {0, 0.31f});
    GameObject* ice = rt->world().CreateObject("Ice", &ball->transform());
    // Starts hidden, so that finding it active later proves ShowIce switched it on.
    ice->SetActive(false);
    ball->iceAnim = Ref<SkeletonAnimation>(ice->AddComponent<SkeletonAnimation>());
    int props = 0;
    ball->propEvent.AddListener([&] { ++props; });
    Until(1.2);
    // Has to hold before freezing, or the later check that the tag is kept would prove nothing.
    ASSERT_TRUE(ball->gameObject().CompareTag(CapsuleBall::kCatchableTag));

    ball->Freeze();
    ball->ShowIce();
    EXPECT_TRUE(ball->isFrozen);
    EXPECT_FALSE(ball->GetComponent<Rigidbody2D>()->isSimulating());
    EXPECT_TRUE(ice->activeSelf());
    EXPECT_TRUE(ball->gameObject().CompareTag(CapsuleBall::kCatchableTag));
    ball->Unfreeze();
    EXPECT_FALSE(ball->isFrozen);
    EXPECT_TRUE(ball->GetComponent<Rigidbody2D>()->isSimulating());

    ball->RaiseProp();
    EXPECT_EQ(props, 1);
}

// --- The initial fill ---

std::string BallTemplate(const std::string& name, const std::string& kind) {
    // With gravityScale 0 a cloned ball stays where it was put, which is what lets the fill test
    // compare positions after a whole second.
    return R"({"name": ")" + name + R"(", "tag": "Ball", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "CircleCollider2D", "radius": 0.3},
        {"type": "CapsuleBall", "capsuleKind": ")" + kind + R"("}]})";
}

// Adds a machine built from prefab and scene text, so the fill runs through the real loading path
// rather than on components wired by hand.
class FillTest : public BallsTest {
protected:
    // Call this before loading a scene that names these prefabs. Both RedBall and BlueBall are
    // written as ToyBall; no template is a CoinBall, so that kind can only be given to a ball
    // during the fill.
    void WriteBalls() {
        Write("Resources/Prefabs/Coin.json", BallTemplate("Coin", "Coin"));
        Write("Resources/Prefabs/PropBall.json", BallTemplate("PropBall", "PropBall"));
        Write("Resources/Prefabs/PayBall.json", BallTemplate("PayBall", "PayToyBall"));
        Write("Resources/Prefabs/RedBall.json", BallTemplate("RedBall", "ToyBall"));
        Write("Resources/Prefabs/BlueBall.json", BallTemplate("BlueBall", "ToyBall"));
    }
    // A machine of the kind with 20 clone points two units apart.
    void LoadMachine(const std::string& toyKind) {
        std::string points, paths;
        for (int i = 0; i < 20; ++i) {
            // Puts a comma before every entry but the first in both lists, which keeps the JSON
            // valid.
            if (i) points += ",", paths += ",";
            // Points run in rows of five: P7 lands at x 2 * (7 % 5) = 4 and y 2 * (7 / 5) = 2. At
            // 2 units apart, balls of radius 0.3 do not touch.
            points += R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" + std::to_string(2 * (i % 5)) +
                      "," + std::to_string(2 * (i / 5)) + "]}";
            paths += R"("Points/P)" + std::to_string(i) + R"(")";
        }
        std::string scene = R"({"objects": [
            {"name": "GameManage", "components": [{"type": "GameManage", "toyKind": ")" + toyKind + R"("}]},
            {"name": "Points", "children": [)" + points + R"(]},
            {"name": "Balls", "components": [{"type": "CapsuleCloneManage",
                "coinObject": "Coin", "propBallObject": "PropBall", "payCapsuleBall": "PayBall",
                "capsuleBallObjects": ["RedBall", "BlueBall"], "clonePoints": [)" + paths + "]}]}]}";
        // A failing ASSERT returns from the function it stands in, so this helper has to return
        // void.
        ASSERT_TRUE(rt->loader().LoadSceneText(scene, "machine.json", "e_01"));
    }
    // Keeps the order of the holder's children, which the position check relies on: ball i must
    // stand at clone point i.
    std::vector<CapsuleBall*> Balls() {
        GameObject* holder = rt->world().Find("Balls");
        std::vector<CapsuleBall*> out;
        for (Transform* c : holder->transform().children())
            if (auto* b = c->gameObject().GetComponent<CapsuleBall>()) out.push_back(b);
        return out;
    }
};

TEST_F(FillTest, InitialFillHoldsItsMixOverManySeeds) {
    std::set<int> totals, coinCounts;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The old runtime is destroyed before the next is built, so nothing of one seed's world
        // reaches the next.
        rt.reset();
        // Otherwise a line logged under an earlier seed could satisfy the log check below.
        logLines.clear();
        RuntimeSettings s;
        s.contentDir = dir.string();
        s.seed = seed;
        rt = std::make_unique<Runtime>(s);
        // The new runtime has its own log, so the sink that fills logLines must be attached again.
        rt->log().AddSink([this](double, LogLevel, const std::string& text) { logLines.push_back(text); });
        WriteBalls();
        LoadMachine("machine");
        // One ball before the first step, then one per physics step, however many a frame runs.
        rt->Frame(0.02);
        EXPECT_EQ(Balls().size(), 2u);
        // A frame of 0.06 s holds three 0.02 s physics steps, so 2 balls become 5. The two 0.01 s
        // frames that follow make up one step between them and add just one more.
        rt->Frame(0.06);
        EXPECT_EQ(Balls().size(), 5u);
        rt->Frame(0.01);
        rt->Frame(0.01);
        EXPECT_EQ(Balls().size(), 6u);
        Until(1);

        std::map<CapsuleKind, int> kinds;
        std::map<std::string, int> templates;
        std::vector<CapsuleBall*> balls = Balls();
        for (size_t i = 0; i < balls.size(); ++i) {
            ++kinds[balls[i]->capsuleKind];
            ++templates[balls[i]->gameObject().name()];
            EXPECT_EQ(balls[i]->m_hitType, HitType::Normal);
            Vec3 p = balls[i]->transform().position();
            EXPECT_FLOAT_EQ(p.x, 2.0f * (i % 5)) << "ball " << i << " at its clone point";
            EXPECT_FLOAT_EQ(p.y, 2.0f * (i / 5));
        }
        int total = static_cast<int>(balls.size());
        int coins = kinds[CapsuleKind::Coin];
        int props = kinds[CapsuleKind::PropBall];
        EXPECT_TRUE(total == 19 || total == 20) << total;
        // Only the prop quota moves the total: 19 balls hold 1 prop and 20 hold 2, which leaves 18
        // for coins, pay balls and toy-ball templates.
        EXPECT_EQ(props, total - 18);
        EXPECT_GE(coins, 6);
        EXPECT_LE(coins, 10);
        EXPECT_EQ(kinds[CapsuleKind::PayToyBall], 2);
        // Toy-ball templates are 16 - coins; up to half of 18 - coins become coin balls.
        int coinBalls = kinds[CapsuleKind::CoinBall], toyBalls = kinds[CapsuleKind::ToyBall];
        EXPECT_EQ(templates["RedBall"] + templates["BlueBall"], 16 - coins);
        EXPECT_EQ(coinBalls + toyBalls, 16 - coins);
        EXPECT_LE(coinBalls, (18 - coins) / 2);
        // Together with the sum above, the two limits fix both counts. With 7 coins, 11 remain: at
        // most 5 coin balls and 11 - 5 - 2 = 4 toy balls, and the sum must be 16 - 7 = 9.
        EXPECT_LE(toyBalls, 18 - coins - (18 - coins) / 2 - 2);
        EXPECT_NE(std::find(logLines.begin(), logLines.end(),
                            std::to_string(coinBalls) + "个金币球" + std::to_string(toyBalls) + "个娃娃球,2个付费球"),
                  logLines.end());
        totals.insert(total);
        coinCounts.insert(coins);
    }
    EXPECT_EQ(totals, (std::set<int>{19, 20})) << "both prop quotas come up";
    EXPECT_GE(coinCounts.size(), 3u) << "the coin quota varies with the seed";
}

TEST_F(FillTest, MonsterMachinesBallsKnockUnderWater) {
    WriteBalls();
    LoadMachine("monster");
    Until(1);
    std::vector<CapsuleBall*> balls = Balls();
    // Guards the loop below, which would pass on an empty list.
    ASSERT_GE(balls.size(), 19u);
    for (CapsuleBall* b : balls) EXPECT_EQ(b->m_hitType, HitType::UnderWater) << b->gameObject().name();
}

TEST_F(FillTest, MissingClonePointsAreLoggedAndSkipped) {
    WriteBalls();
    std::string scene = R"({"objects": [
        {"name": "P0", "position": [1, 2]},
        {"name": "Balls", "components": [{"type": "CapsuleCloneManage",
            "coinObject": "Coin", "propBallObject": "PropBall", "payCapsuleBall": "PayBall",
            "capsuleBallObjects": ["RedBall"], "clonePoints": ["P0"]}]}]})";
    ASSERT_TRUE(rt->loader().LoadSceneText(scene, "short.json", "e_01"));
    Until(1);
    // The fill wants more balls than the single point can take; the rest are skipped without a
    // crash or a ball at a made-up position.
    ASSERT_EQ(Balls().size(), 1u);
    EXPECT_FLOAT_EQ(Balls()[0]->transform().position().x, 1);
    EXPECT_TRUE(Logged("CapsuleCloneManage has no clone point 1"));
}

// --- Refill batches ---

TEST_F(BallsTest, RefillBatchesAlternateBetweenTwoMixes) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        rt->random().Seed(seed);
        logLines.clear();
        // A new component for each seed, because the alternation between mixes is kept in the
        // component.
        auto* add = rt->world().CreateObject("AddCapsule")->AddComponent<AddCapsule>();
        add->coinObject = {"Coin"};
        add->capsuleBallObjects = {{"RedBall"}, {"BlueBall"}};
        add->payCapsuleBall = {"PayBall"};

        // Reads keyList as the latest batch left it, so counts needed later must be stored before
        // the next NextBatch call.
        auto count = [&](int key) { return static_cast<int>(std::count(add->keyList.begin(), add->keyList.end(), key)); };
        // Entry i of keyList must describe entry i of the batch. Toy balls and coin balls share
        // the same templates, so only the key tells them apart.
        auto check = [&](const std::vector<TemplateRef>& batch) {
            ASSERT_EQ(batch.size(), 6u);
            ASSERT_EQ(add->keyList.size(), 6u);
            for (size_t i = 0; i < batch.size(); ++i) {
                switch (add->keyList[i]) {
                    case AddCapsule::kCoin: EXPECT_EQ(batch[i].name, "Coin"); break;
                    case AddCapsule::kPayBall: EXPECT_EQ(batch[i].name, "PayBall"); break;
                    case AddCapsule::kToyBall:
                    case AddCapsule::kCoinBall:
                        EXPECT_TRUE(batch[i].name == "RedBall" || batch[i].name == "BlueBall") << batch[i].name;
                        break;
                    default: ADD_FAILURE() << "key " << add->keyList[i];
                }
            }
        };

        check(add->NextBatch());
        int c = count(AddCapsule::kCoin);
        int toys = count(AddCapsule::kToyBall);
        EXPECT_GE(c, 2);
        EXPECT_LE(c, 4);
        EXPECT_EQ(count(AddCapsule::kPayBall), 1);
        // 2 coins: 1 toy ball, 2 coin balls; 3: 0 and 2; 4: 0 and 1.
        EXPECT_EQ(toys, c == 2 ? 1 : 0);
        // Each mix fills six places along with the pay ball: 2 + 1 + 2 + 1, 3 + 0 + 2 + 1 or 4 + 0
        // + 1 + 1.
        EXPECT_EQ(count(AddCapsule::kCoinBall), c == 2 ? 2 : c == 3 ? 2 : 1);
        EXPECT_FALSE(add->isFirstBatch);
        EXPECT_TRUE(Logged("第一次添加球" + std::to_string(c) + "个金币" + std::to_string(toys) + "个娃娃球" +
                           std::to_string(count(AddCapsule::kCoinBall)) + "个金币,1个收费球"));

        check(add->NextBatch());
        EXPECT_EQ(count(AddCapsule::kPayBall), 0);
        // The second batch completes the first: together they hold 6 coins, 2 toy balls, 3 coin
        // balls and 1 pay ball. With c = 2 and toys = 1 this batch has 4 coins, 1 toy ball and 1
        // coin ball.
        EXPECT_EQ(count(AddCapsule::kCoin), 6 - c);
        EXPECT_EQ(count(AddCapsule::kToyBall), 2 - toys);
        EXPECT_EQ(count(AddCapsule::kCoinBall), c + toys - 2);
        EXPECT_TRUE(Logged("第二次添加球" + std::to_string(6 - c) + "个金币" + std::to_string(2 - toys) + "个娃娃球" +
                           std::to_string(c + toys - 2) + "个金币球"));

        check(add->NextBatch());  // back to the first mix, without the second-look ball
        EXPECT_EQ(count(AddCapsule::kPayBall), 0);
        EXPECT_EQ(count(AddCapsule::kCoin), c);
        EXPECT_EQ(count(AddCapsule::kToyBall), toys);
        // The pay ball's place goes to a coin ball: with c = 2 and toys = 1 there are now 3,
        // against 2 in the first batch.
        EXPECT_EQ(count(AddCapsule::kCoinBall), 6 - c - toys);
    }
}

}  // namespace
