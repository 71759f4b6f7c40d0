// The sea machine's theme events and prop ball: the whale's wink schedule and its swim 5 s
// after the sixth catch; the ink fish 20 s into the visit; the fish school's moves (short
// ones discarded, facing by the target's side, followers near the leader's target); the
// octopus ball's three ink sounds and its jets; the water surface's ripples.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonCache.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "themes/FollowFish.h"
#include "themes/Inkfish.h"
#include "themes/LeadFish.h"
#include "themes/MyPathMove.h"
#include "themes/OctopusBall.h"
#include "themes/OctopusJet.h"
#include "themes/WaterSurface.h"
#include "themes/Whale.h"

namespace {

constexpr double kFrame = 0.02;
// One skeleton serves the whale, the ink fish and the octopus. It has a single bone, since the
// tests look at animation names and timing and not at poses. The durations matter: a wink of 0.6 s
// decides when the whale is back to swimming, and the 0.5 s of 2-disappear is part of the jets'
// lifetime.
constexpr const char* kSkeleton = R"({"bones": [{"name": "root"}], "animations": {
    "idle": {"duration": 1}, "idle-wink": {"duration": 0.5}, "swim": {"duration": 1}, "swim-wink": {"duration": 0.6},
    "jet": {"duration": 0.8}, "1-appear": {"duration": 0.3}, "2-disappear": {"duration": 0.5}}})";

// Offers the tests a round, a shared skeleton and helpers to build animations and paths, step the
// clock and count log lines. Each test builds its own creature in code and wires the component's
// fields by hand, then advances time and compares what happened with the schedule.
class SeaEventsTest : public ::testing::Test {
protected:
    Runtime rt;
    GameManage* round = nullptr;
    std::vector<std::string> logs;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel, const std::string& text) { logs.push_back(text); });
        App::Instance();
        round = rt.world().CreateObject("GameManage")->AddComponent<GameManage>();
        // The skeleton is registered under the name that Anim gives to its components, so it must
        // be in the cache before the first call to Anim.
        ASSERT_TRUE(rt.Module<SkeletonCache>().AddFromText("sea_test", kSkeleton));
    }
    // The name is set before Initialize, and Initialize is called here rather than left to a later
    // frame, so a test can wire and inspect the animation at once.
    SkeletonAnimation* Anim(const std::string& name, Transform* parent) {
        auto* a = rt.world().CreateObject(name, parent)->AddComponent<SkeletonAnimation>();
        a->skeletonName = "sea_test";
        a->Initialize();
        return a;
    }
    // Each waypoint is a root object of its own. The path therefore stays where it is while the
    // creature moves, which it would not do if the points were children of the moving object.
    MyPathMove* Path(GameObject* on, std::vector<Vec2> points, float duration) {
        auto* move = on->AddComponent<MyPathMove>();
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* w = rt.world().CreateObject("W" + std::to_string(i));
            w->transform().SetPosition({points[i].x, points[i].y, 0});
            move->paths.emplace_back(&w->transform());
        }
        move->duration = duration;
        move->pathType = PathType::Linear;
        return move;
    }
    // Gives an empty string when there is no state yet or nothing plays on track 0, so the tests
    // can compare names without checking for null.
    static std::string Current(SkeletonAnimation* a) {
        auto e = a->state() ? a->state()->GetCurrent(0) : nullptr;
        return e ? e->name() : "";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
    double Now() { return rt.clock().time(); }
    // Steps whole frames, so the clock can end up to one frame past t. Checks around a deadline
    // leave a margin for this, such as 4.95 and 5.03 for an event due at 5.
    void Until(double t) {
        while (Now() < t - 1e-9) rt.Frame(kFrame);
    }
    int CountJets() {
        int n = 0;
        // A jet already marked for destruction is not counted, even if the world still lists it.
        for (auto* j : rt.world().FindObjectsOfType<OctopusJet>()) n += !j->gameObject().destroyPending();
        return n;
    }
    // Counts matching lines rather than reporting that there is one, so a test can tell a sound
    // asked for once from one that repeats.
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SeaEventsTest, TheWhaleWinksFrom5sEvery39sAndSwimsThePath5sAfterItsTriggerFor35s) {
    GameObject* whaleObject = rt.world().CreateObject("Whale");
    auto* whale = whaleObject->AddComponent<Whale>();
    GameObject* body = rt.world().CreateObject("Body", &whaleObject->transform());
    // The body starts on the first waypoint, so its x of -12 shows later that the swim has not
    // begun.
    body->transform().SetPosition({-12, 3, 0});
    whale->whaleTra = &body->transform();
    SkeletonAnimation* anim = Anim("Anim", &body->transform());
    whale->whaleAnim = anim;
    whale->pathMove = Path(whaleObject, {{-12, 3}, {12, 3}}, 3.5f);
    Frames(1);
    EXPECT_FALSE(anim->gameObject().activeSelf()) << "hidden until it swims";
    anim->gameObject().SetActive(true);  // looked at meanwhile: its winks play out

    double t0 = Now();
    Until(t0 + 4.9);
    EXPECT_NE(Current(anim), "swim-wink");
    // The wink is due at 5 s. It was still absent at 4.9, and 5.05 leaves room for the frame in
    // which it starts.
    Until(t0 + 5.05);
    EXPECT_EQ(Current(anim), "swim-wink");
    EXPECT_EQ(anim->state()->QueuedCount(0), 1u) << "swim queued behind";
    // A wink from 5.0 lasts 0.6 s and ends at 5.6, so by 5.8 the queued swim has taken over.
    Until(t0 + 5.8);
    EXPECT_EQ(Current(anim), "swim") << "back to swimming, not to idle";
    // The second wink is due at 5 + 3.9 = 8.9 s, and the two checks lie 0.05 s on either side.
    Until(t0 + 8.85);
    EXPECT_EQ(Current(anim), "swim");
    Until(t0 + 8.95);
    EXPECT_EQ(Current(anim), "swim-wink") << "the second wink 3.9 s after the first";

    // The animation is hidden again so that its reappearance can be credited to WhaleMove.
    anim->gameObject().SetActive(false);
    double t1 = Now();
    whale->WhaleMove();
    Until(t1 + 4.95);
    EXPECT_FALSE(anim->gameObject().activeSelf());
    EXPECT_EQ(Logged("audio clip : anm_shark"), 0);
    EXPECT_NEAR(body->transform().position().x, -12, 1e-4f);
    Until(t1 + 5.03);
    EXPECT_TRUE(anim->gameObject().activeSelf());
    EXPECT_EQ(Logged("audio clip : anm_shark"), 1);
    // The swim starts at 5 s and takes 3.5 s. At 6.8 s it is 1.8 / 3.5, about 0.51, of the way
    // from -12 to 12, which is x 0.3 and within the tolerance of 0.5.
    Until(t1 + 6.8);
    EXPECT_NEAR(body->transform().position().x, 0, 0.5f) << "halfway along the path";
    // 5 s of waiting and 3.5 s of swimming end at 8.5 s, which the two checks bracket.
    Until(t1 + 8.45);
    EXPECT_TRUE(anim->gameObject().activeSelf());
    Until(t1 + 8.55);
    EXPECT_FALSE(anim->gameObject().activeSelf()) << "shown for 3.5 s";
}

TEST_F(SeaEventsTest, TheInkFishSwimsBy20sIntoTheVisitInkingFor4sAndIsGone8sLater) {
    GameObject* inkObject = rt.world().CreateObject("Inkfish");
    auto* ink = inkObject->AddComponent<Inkfish>();
    GameObject* fish = rt.world().CreateObject("Fish", &inkObject->transform());
    ink->fish = &fish->transform();
    SkeletonAnimation* anim = Anim("Anim", &fish->transform());
    ink->inkfishAnim = anim;
    auto* particle = rt.world().CreateObject("Ink", &fish->transform())->AddComponent<ParticleSystem>();
    particle->playOnAwake = false;
    ink->inkParticle = particle;
    ink->_myPathMove = Path(inkObject, {{10, -2}, {-10, 1}}, 6);
    // The time is taken before the first frame, so the 20 s are counted from the moment the fish
    // enters the running scene.
    double t0 = Now();
    Frames(1);
    EXPECT_FALSE(anim->gameObject().activeSelf());
    Until(t0 + 19.95);
    EXPECT_FALSE(anim->gameObject().activeSelf());
    EXPECT_FALSE(particle->isEmitting());
    Until(t0 + 20.05);
    EXPECT_TRUE(anim->gameObject().activeSelf());
    EXPECT_EQ(Current(anim), "swim-wink");
    // The animation is only 0.6 s long, so it has to loop to last through the swim.
    EXPECT_TRUE(anim->state()->GetCurrent(0)->loop);
    EXPECT_TRUE(particle->isEmitting());
    EXPECT_EQ(Logged("audio clip : anm_inkfish"), 1);
    // 3 s into a path of 6 s from x 10 to -10 the fish is near the middle. The limit of 5 leaves
    // room for the pace to vary.
    Until(t0 + 23);
    EXPECT_LT(fish->transform().position().x, 5) << "on its way along the path";
    // Ink that starts at 20 s and lasts 4 s stops at 24 s. The object goes 8 s later, at 32 s,
    // which the next checks bracket.
    Until(t0 + 24.05);
    EXPECT_FALSE(particle->isEmitting()) << "ink for 4 s";
    Until(t0 + 31.95);
    EXPECT_NE(rt.world().Find("Inkfish"), nullptr);
    Until(t0 + 32.1);
    EXPECT_EQ(rt.world().Find("Inkfish"), nullptr) << "destroyed 8 s after the ink stopped";
}

TEST_F(SeaEventsTest, TheLeaderDiscardsShortMovesAndFacesWhereItSwims) {
    GameObject* leaderObject = rt.world().CreateObject("Leader");
    leaderObject->transform().SetLocalPosition({1, 2, 0});
    leaderObject->transform().SetLocalScale({0.8f, 0.8f, 1});
    auto* leader = leaderObject->AddComponent<LeadFish>();
    Frames(1);
    // Home and base scale are taken from where and how large the fish was placed, so they hold
    // these values only once a frame has run.
    EXPECT_EQ(leader->home, (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(leader->baseScale, 0.8f);

    // Every move kept lasts at least minTime and lies within the range of home.
    leader->minTime = 3;
    int kept = 0, discarded = 0;
    // With 500 random draws, it is next to impossible that one of the two kinds fails to turn up.
    for (int i = 0; i < 500; ++i) {
        LeadFish::Move m = leader->DrawMove({1, 2, 0});
        EXPECT_LE(std::fabs(m.target.x - 1), 3 + 1e-4f);
        EXPECT_LE(std::fabs(m.target.y - 2), 3 + 1e-4f);
        (m.duration >= leader->minTime ? kept : discarded)++;
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(discarded, 0) << "a minTime of 3 s discards the near targets";

    // Swimming: each move faces its target and takes at least minTime to get there.
    Vec3 last = leaderObject->transform().localPosition();
    int turns = 0;
    float lastScale = leaderObject->transform().localScale().x;
    Vec3 start = last;
    // 3000 frames are 60 s, long enough for many moves of at least 3 s.
    for (int f = 0; f < 3000; ++f) {
        Frames(1);
        Vec3 now = leaderObject->transform().localPosition();
        float sx = leaderObject->transform().localScale().x;
        // Turning round flips the sign of the X scale but must keep its size, or the fish would
        // grow or shrink with each turn.
        ASSERT_NEAR(std::fabs(sx), 0.8f, 1e-5f);
        // Frames with hardly any sideways movement are skipped, since they do not show which way
        // the fish is heading.
        if (std::fabs(now.x - last.x) > 1e-4f) {
            // Mirrored (negative X scale) while heading right, as drawn while heading left.
            EXPECT_EQ(sx < 0, now.x > last.x) << "frame " << f;
        }
        // The size was just checked to be constant, so a changed scale can only be a change of
        // side.
        if (sx != lastScale) {
            ++turns;
        }
        lastScale = sx;
        last = now;
        // The positions along the way are checked too, not just the targets, so a swim that
        // overshoots its range would fail.
        EXPECT_LE(std::fabs(now.x - 1), 3 + 1e-3f);
        EXPECT_LE(std::fabs(now.y - 2), 3 + 1e-3f);
    }
    EXPECT_GT(turns, 1) << "it turns round now and then";
    EXPECT_NE(last, start);
}

// Guards against a search for a valid move that never gives control back: if the draws were
// repeated within one frame, the test would hang in Frames(50).
TEST_F(SeaEventsTest, ALeaderWithNoMoveLongEnoughWaitsInPlaceAndTheGameGoesOn) {
    GameObject* leaderObject = rt.world().CreateObject("Leader");
    leaderObject->transform().SetLocalPosition({1, 2, 0});
    auto* leader = leaderObject->AddComponent<LeadFish>();
    leader->minTime = 1000;  // no target in range is that far
    Frames(50);  // returns: the draws wait a frame between rounds
    EXPECT_EQ(leaderObject->transform().localPosition(), (Vec3{1, 2, 0}));
    // The limit is lowered while the search is still going on, so the leader has to pick up the
    // new value without being restarted.
    leader->minTime = 1;
    Frames(100);
    EXPECT_NE(leaderObject->transform().localPosition(), (Vec3{1, 2, 0})) << "it swims once moves are allowed";
}

TEST_F(SeaEventsTest, FollowersSwimNearTheLeadersTargetAfterAShortHesitation) {
    GameObject* leaderObject = rt.world().CreateObject("Leader");
    auto* leader = leaderObject->AddComponent<LeadFish>();
    std::vector<FollowFish*> followers;
    for (int i = 0; i < 3; ++i) {
        GameObject* f = rt.world().CreateObject("Follower" + std::to_string(i));
        f->transform().SetLocalPosition({static_cast<float>(i) - 1, -1, 0});
        f->transform().SetLocalScale({0.5f, 0.5f, 1});
        followers.push_back(f->AddComponent<FollowFish>());
        leader->_FollowFish.emplace_back(followers.back());
    }
    Frames(1);
    // Told a target and a time: after 0.1 to 0.6 s it heads for its own spot and arrives
    // in the leader's time.
    Vec3 target{4, 2, 0};
    // The positions are recorded after the call, so the next check covers the wait itself: no
    // follower may have moved by even a rounding step.
    for (FollowFish* f : followers) f->Follow(target, 2);
    std::vector<Vec3> from;
    for (FollowFish* f : followers) from.push_back(f->transform().localPosition());
    Frames(4);  // 0.08 s: all still hesitate
    for (size_t i = 0; i < followers.size(); ++i) EXPECT_EQ(followers[i]->transform().localPosition(), from[i]);
    // 4 + 130 frames are 2.68 s. The slowest follower needs 0.6 s of hesitation and 2 s of
    // swimming, 2.6 s in all.
    Frames(130);  // 2.7 s: all arrived
    for (FollowFish* f : followers) {
        Vec3 at = f->transform().localPosition();
        // Each follower picks a spot of its own, up to 1.2 sideways and 0.9 up or down from the
        // target. The nearest possible x is 2.8, right of all the starting places, so all three
        // must face right.
        EXPECT_LE(std::fabs(at.x - 4), 1.2f + 1e-4f);
        EXPECT_LE(std::fabs(at.y - 2), 0.9f + 1e-4f);
        EXPECT_FLOAT_EQ(f->transform().localScale().x, -0.5f) << "heading right: mirrored";
    }
    Vec3 settled = followers[0]->transform().localPosition();
    Frames(10);
    EXPECT_EQ(followers[0]->transform().localPosition(), settled) << "it stays until told again";
    followers[0]->Follow({-6, 0, 0}, 1);
    // 0.8 s is past the longest hesitation of 0.6 s, so the fish has turned by then. It need not
    // have arrived, which may take until 1.6 s.
    Frames(40);
    EXPECT_FLOAT_EQ(followers[0]->transform().localScale().x, 0.5f) << "heading left: as drawn";
}

TEST_F(SeaEventsTest, ACaughtOctopusBallInksThreeTimesAndItsJetsFlyOutAndFade) {
    GameObject* ball = rt.world().CreateObject("OctopusBall");
    ball->transform().SetPosition({1, 2, 0});
    auto* capsule = ball->AddComponent<CapsuleBall>();
    capsule->capsuleKind = CapsuleKind::PropBall;
    auto* octopus = ball->AddComponent<OctopusBall>();
    SkeletonAnimation* anim = Anim("Octopus", &ball->transform());
    octopus->octopusAnim = anim;
    auto* particle = rt.world().CreateObject("Ink", &ball->transform())->AddComponent<ParticleSystem>();
    particle->playOnAwake = false;
    octopus->jetParticle = particle;
    std::vector<GameObject*> jets;
    for (int i = 0; i < 2; ++i) {
        GameObject* j = rt.world().CreateObject("Jet" + std::to_string(i), &ball->transform());
        auto* jet = j->AddComponent<OctopusJet>();
        jet->jetAnim = Anim("Anim", &j->transform());
        jet->targetPosition = {i == 0 ? -3.f : 3.f, 4, 0};
        octopus->octopusJets.emplace_back(jet);
        jets.push_back(j);
    }
    // The test goes through the capsule's prop event instead of calling the octopus directly, so
    // the link between a catch and the ink is covered as well.
    capsule->propEvent.AddListener([octopus] { octopus->OctopusInkJet(); });
    Frames(2);
    EXPECT_EQ(Current(anim), "idle-wink") << "it winks at once";

    double t0 = Now();
    capsule->RaiseProp();
    EXPECT_EQ(Current(anim), "jet");
    EXPECT_EQ(anim->state()->QueuedCount(0), 1u);
    EXPECT_TRUE(particle->isEmitting());
    std::vector<double> inks;
    // The log is counted before and after each frame, and new lines are stamped with the time at
    // the end of that frame. Two sounds in one frame would give two entries, so none is lost.
    while (Now() < t0 + 1) {
        int before = Logged("audio clip : anm_inkfishball");
        Frames(1);
        for (int n = Logged("audio clip : anm_inkfishball"); n > before; --n) inks.push_back(Now() - t0);
    }
    // The loop below reads three entries, so a different count has to end the test here.
    ASSERT_EQ(inks.size(), 3u);
    const double expected[] = {0.3, 0.5, 0.7};
    // Times are only known to the frame, hence a tolerance of one frame.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(inks[i], expected[i], kFrame + 1e-6);

    // The jets left the ball half a second in, landed at their spots twice their size.
    for (size_t i = 0; i < jets.size(); ++i) {
        Transform& j = jets[i]->transform();
        // The jets have to be free of the ball before it is destroyed below, since children go
        // with their parent.
        EXPECT_EQ(j.parent(), nullptr);
        EXPECT_NEAR(j.position().x, i == 0 ? -3.f : 3.f, 1e-4f);
        EXPECT_NEAR(j.position().y, 4, 1e-4f);
        EXPECT_NEAR(j.localScale().x, 2, 1e-4f);
        float z = j.localRotation().EulerAngles().z;
        // The angle is first folded to a signed one: 340 becomes -20, which is -2 steps of 10
        // degrees.
        float steps = (z > 180 ? z - 360 : z) / 10;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "tilted by a whole number of 10 degrees";
        // The allowed tilts are not symmetrical: they run from -50 to 40 degrees.
        EXPECT_GE(std::round(steps), -5);
        EXPECT_LE(std::round(steps), 4);
        EXPECT_EQ(Current(jets[i]->GetComponent<OctopusJet>()->jetAnim.get()), "1-appear");
    }
    rt.world().Destroy(ball);  // the claw carried the ball away: the blots stay
    // Times are counted from the launch at 0.5 s. Both blots are still there 2.7 s after it, and
    // both must be gone after 4.2 s plus the 0.5 s fade, with 0.05 s to spare.
    Until(t0 + 0.5 + 2.7);
    EXPECT_EQ(CountJets(), 2);
    Until(t0 + 0.5 + 4.2 + 0.5 + 0.05);
    EXPECT_EQ(CountJets(), 0) << "gone within 4.2 s and the half second of their fading";
}

TEST_F(SeaEventsTest, TheWaterRipplesWhereABallOrTheClawCrossesItAndCalmsAgain) {
    GameObject* water = rt.world().CreateObject("Water");
    // The water level is y 3. The claw starts above it at 5 and the ball below it at 2, so each
    // can cross it in a different direction.
    water->transform().SetPosition({0, 3, 0});
    auto* line = water->AddComponent<LineRenderer>();
    auto* surface = water->AddComponent<WaterSurface>();
    GameObject* claw = rt.world().CreateObject("Claw");
    claw->transform().SetPosition({2, 5, 0});
    // The claw has to be named as a crosser, while the ball is left for the surface to find by its
    // CapsuleBall component.
    surface->crossers.emplace_back(&claw->transform());
    GameObject* ballObject = rt.world().CreateObject("Ball");
    ballObject->transform().SetPosition({-1, 2, 0});
    ballObject->AddComponent<CapsuleBall>();
    // The objects must be seen on their first side before a move can count as a crossing. Merely
    // starting under water must not raise a ripple.
    Frames(2);
    // A line of n segments needs n + 1 points.
    EXPECT_EQ(line->positions.size(), static_cast<size_t>(surface->segments) + 1);
    EXPECT_EQ(surface->rippleCount(), 0) << "nothing crossed yet";
    float calm = 0;
    // Heights in the line are relative to the water object, so a calm surface is near 0 and not
    // near 3.
    for (auto& p : line->positions) calm = std::max(calm, std::fabs(p.y));
    EXPECT_LE(calm, 1.5f * surface->swellHeight + 1e-4f) << "a gentle swell only";
    Vec3 first = line->positions[10];
    Frames(5);
    EXPECT_NE(line->positions[10].y, first.y) << "the surface moves";

    claw->transform().SetPosition({2, 2.5f, 0});  // the claw goes in
    Frames(1);
    EXPECT_EQ(surface->rippleCount(), 1);
    Frames(10);
    // Near the claw the surface rises and falls more than the swell allows.
    float near = 0;
    // The wave passes through its rest height again and again, so the largest height over 20
    // frames is taken instead of one sample that might fall on a zero.
    for (int f = 0; f < 20; ++f) {
        Frames(1);
        near = std::max(near, std::fabs(surface->HeightAt(2.3f)));
    }
    EXPECT_GT(near, 1.5f * surface->swellHeight);
    ballObject->transform().SetPosition({-1, 3.5f, 0});  // a ball lifted out
    Frames(WaterSurface::kBallScanEvery);  // the balls are looked for every few frames
    EXPECT_EQ(surface->rippleCount(), 2);
    // The wait covers the life of the newer ripple, the ball's. The cast drops a part frame, and
    // two frames are added to make up for it.
    Frames(static_cast<int>(surface->rippleLife / kFrame) + 2);
    EXPECT_EQ(surface->rippleCount(), 0) << "calm again";
}

}  // namespace
