// The award panel in a small machine scene: toys picked without repeats in a visit and
// recorded when shown, their stars, touches ignored while the award is showing, the toy's
// flight to the album button, a coin award flying its coins and adding them, and the finish
// panel after the visit's last catch; the scene's sounds turned down while a toy shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/GameData.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonCache.h"
#include "platform/ui/UIBoxCollider.h"
#include "play/AwardPlane.h"
#include "play/CapsuleToys.h"
#include "play/CoinRecord.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"

namespace {

// Most tests here give awards through GameManage::ShowAward() in a scene wired by hand, then step
// the clock to set moments and read the panel, the round and the stored GameData. SetUp() writes
// the toy prefabs to a temporary folder and runs a Runtime on it; the toys marked as owned before
// an award decide which one is picked. An award then runs on the clock: it shows, ignores touches
// for a while, closes and hands play back to the round, so each test measures from the time the
// award began or closed. The last test loads the baked panel from the build's content instead and
// starts an award on it directly.
const char* kToySkeleton = R"({
  "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
  "animations": {"bounce": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 0.3}]}}}}
})";

// n runs from 1 to 20 and v from 1 to 3; v is also the number of stars, so "machine-7-3" shows
// three. The same string names the prefab file, the toy object and its GameData record, and the
// three must agree.
std::string ToyName(int n, int v) { return "machine-" + std::to_string(n) + "-" + std::to_string(v); }

class AwardPlaneTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> logs;
    // The raw pointers below lead into rt's world and are dead once TearDown() resets it.
    GameManage* round = nullptr;
    AwardPlane* award = nullptr;
    FinishPlane* finish = nullptr;
    GameObject* finishCard = nullptr;
    CoinRecord* coins = nullptr;
    GameObject* album = nullptr;  // the album button, where won toys fly
    // Counts the round's toyAwardedEvent, which a coin award must not raise.
    int toysAwarded = 0;
    SpriteRenderer* shadow = nullptr;
    AudioSource* music = nullptr;

    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders,
        // and the counter does the same for tests within one process.
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("toyclaw-award-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "Resources/Prefabs");
        // 20 x 3 = 60 prefabs, so every name the panel can pick for this kind has a file to load.
        for (int n = 1; n <= 20; ++n)
            for (int v = 1; v <= 3; ++v)
                std::ofstream(dir / "Resources/Prefabs" / (ToyName(n, v) + ".json"))
                    << R"({"name": ")" << ToyName(n, v) << R"(", "components": [{"type": "CapsuleToys"}],
                          "children": [{"name": "Skeleton", "components": [{"type": "SkeletonAnimation",
                          "skeletonName": "toy", "animationName": "bounce", "sortingOrder": 1010}]}]})";
        RuntimeSettings s;
        s.contentDir = dir.string();
        rt = std::make_unique<Runtime>(s);
        // The sink holds this, so the runtime must not outlive the fixture; TearDown() resets it
        // first.
        rt->log().AddSink([this](double, LogLevel, const std::string& text) { logs.push_back(text); });
        // "toy" and the animation "bounce" are the names that the prefabs' SkeletonAnimation
        // refers to, so a change here has to be made there too.
        ASSERT_TRUE(rt->Module<SkeletonCache>().AddFromText("toy", kToySkeleton));
        for (auto clip : {"doll_default", "coin", "wawa_flytoshowcase"}) {
            // 4000 samples at 8000 a second make each clip half a second long.
            std::vector<float> samples(4000, 0.2f);
            rt->Module<AudioModule>().AddClip(AudioClip::FromFloat(clip, samples, 1, 8000));
        }
        App::EnsureRoot();
        BuildScene();
        rt->Frame(1.0 / 60);  // first frame: placements, the panel takes the kind
    }
    void TearDown() override {
        // The runtime goes before the folder it takes its content from. The error_code form of
        // remove_all keeps a failed removal from throwing out of the teardown.
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Without a parent the object is placed at the top of the world.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return rt->world().CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    void BuildScene() {
        Make("Main Camera")->AddComponent<Camera>()->orthographicSize = 7.2f;
        GameObject* music_ = Make("Music");
        music = music_->AddComponent<AudioSource>();

        // The counter's anchor, which the coins fly to. It has no parent, so its local position is
        // also its world position.
        GameObject* flag = Make("CoinFlag");
        coins = Make("CoinRecord")->AddComponent<CoinRecord>();
        coins->coinFlag = Ref<Transform>(&flag->transform());
        coins->coinText = Ref<TextMesh>(Make("CoinText", flag)->AddComponent<TextMesh>());

        album = Make("CollectionOpenBtn");
        // Well away from the middle, where the toy is shown, so that the end of the flight can be
        // told from its start.
        album->transform().SetPosition({11.6f, 4.7f, 0});

        GameObject* panel = Make("AwardPlane");
        award = panel->AddComponent<AwardPlane>();
        GameObject* back = Make("BackShadow", panel);
        shadow = back->AddComponent<SpriteRenderer>();
        // The shadow waits clear and its collider off. An award darkens it to 0.8 and switches the
        // collider on, and closing undoes both.
        shadow->color = {0, 0, 0, 0};
        back->AddComponent<UIBoxCollider>()->SetEnabled(false);
        award->backShadow = back;
        GameObject* sparkles = Make("StarParticle", panel);
        auto* particles = sparkles->AddComponent<ParticleSystem>();
        particles->playOnAwake = false;
        award->starParticle = Ref<ParticleSystem>(particles);
        GameObject* body = Make("Plane", panel);
        award->m_Plane = body;
        // The order matters: star i pops i x 0.3 s after the award begins.
        for (int i = 0; i < 3; ++i) award->stars.emplace_back(&Make("Star" + std::to_string(i), body)->transform());
        award->closeBtn = Make("CloseBtn", body);
        award->icons = Make("Icons", body);
        GameObject* bag = Make("CoinBag", body);
        bag->SetActive(false);
        award->coinBag = bag;
        award->coinBagText = Ref<TextMesh>(Make("Text", bag)->AddComponent<TextMesh>());
        GameObject* flying = Make("Coins", panel);
        // One more than the largest coin award, 19, so a test can see that the coin left over
        // stays hidden.
        for (int i = 0; i < 20; ++i) {
            GameObject* coin = Make("Coin" + std::to_string(i), flying);
            Make("Picture", coin);
            coin->SetActive(false);
            award->coinObjects.emplace_back(coin);
        }
        award->_coinRecord = Ref<CoinRecord>(coins);
        award->collectionBtn = &album->transform();

        round = Make("GameManage")->AddComponent<GameManage>();
        // Set before the first frame in SetUp(), when the panel takes the kind from the round.
        round->toyKind = "machine";
        round->_awardPlane = award;
        round->toyAwardedEvent.AddListener([this] { ++toysAwarded; });
        finish = Make("FinishPlane")->AddComponent<FinishPlane>();
        finishCard = Make("FinishCard");
        finishCard->SetActive(false);
        finish->m_Plane = finishCard;
        round->_finishPlane = finish;
    }

    // Writes the record of all 60 toys, so nothing is left from an earlier case. With a single toy
    // unowned, the random pick has one possible result.
    void OwnAllBut(const std::string& unowned) {
        for (int n = 1; n <= 20; ++n)
            for (int v = 1; v <= 3; ++v) GameData::SetToyGot(ToyName(n, v), ToyName(n, v) == unowned ? 0 : 1);
    }
    // Press and release fall in separate frames, so a tap takes 2/60 s, about 0.033 s, of the
    // clock. Times measured after it include that.
    void Tap() {
        rt->input().QueueFingerDown(1, {640, 360});
        rt->Frame(1.0 / 60);
        rt->input().QueueFingerUp(1, {640, 360});
        rt->Frame(1.0 / 60);
    }
    void PressKey() {
        rt->input().QueueKeyDown("Space");
        rt->Frame(1.0 / 60);
        rt->input().QueueKeyUp("Space");
        rt->Frame(1.0 / 60);
    }
    // t is a time on the runtime's clock, not a length, and must not lie behind the present.
    void To(double t) { rt->Advance(t - rt->clock().time()); }
    int ActiveCoins() const {
        int n = 0;
        for (auto& c : award->coinObjects) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    CapsuleToys* ShownToy() const {
        for (CapsuleToys* t : rt->world().FindObjectsOfType<CapsuleToys>()) return t;
        return nullptr;
    }
    // Counts whole lines that are equal to text; a line that only contains it does not count.
    int Logged(const std::string& text) const {
        int n = 0;
        for (auto& l : logs) n += l == text ? 1 : 0;
        return n;
    }
};

TEST_F(AwardPlaneTest, AToyAwardRecordsTheToyAndPopsInOneStarPerVariant) {
    struct Case {
        std::string toy;
        int stars;
    };
    // With one toy left unowned, that one is picked.
    for (const Case& c : {Case{"machine-7-3", 3}, Case{"machine-2-1", 1}}) {
        SCOPED_TRACE(c.toy);
        OwnAllBut(c.toy);
        // Set again for each case, so that both go from 59 to 60.
        GameData::SetToyCount("machine", 59);
        double start = rt->clock().time();
        round->ShowAward(1);
        EXPECT_EQ(award->currentToyName, c.toy);
        // No frame has run since ShowAward(), so the record is made on showing; leaving before the
        // panel closes would not lose the toy.
        EXPECT_EQ(GameData::GetToyGot(c.toy), 1) << "recorded when shown";
        EXPECT_EQ(GameData::GetToyCount("machine"), 60);
        EXPECT_EQ(GameData::GetLastToyName("machine"), c.toy);
        EXPECT_TRUE(award->isPlaneShow);
        EXPECT_FALSE(round->CanPlay());
        EXPECT_TRUE(award->icons->activeSelf());
        EXPECT_FALSE(award->closeBtn->activeSelf());
        ASSERT_TRUE(award->currentToy);
        EXPECT_EQ(award->currentToy->gameObject().name(), c.toy);
        Vec3 at = award->currentToy->transform().position();
        EXPECT_NEAR(at.y, -0.27f, 1e-5);

        // Star i starts its 0.3 s pop at i x 0.3 s.
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(award->stars[i]->localScale().x, 0);
        // Star 0 is near the end of its 0 to 0.3 s pop and star 1 has not begun.
        To(start + 0.25);
        EXPECT_GT(award->stars[0]->localScale().x, 0.5f);
        EXPECT_FLOAT_EQ(award->stars[1]->localScale().x, 0);
        // Halfway through star 1's time, 0.3 to 0.6 s. For machine-2-1 it must stay at 0, here and
        // to the end.
        To(start + 0.45);
        EXPECT_EQ(award->stars[1]->localScale().x > 0, c.stars >= 2);
        EXPECT_FLOAT_EQ(award->stars[2]->localScale().x, 0);
        To(start + 0.75);
        EXPECT_EQ(award->stars[2]->localScale().x > 0, c.stars >= 3);
        // The last pop ends at 0.6 + 0.3 = 0.9 s, so by now the stars that were won stand at full
        // size and the others at 0.
        To(start + 1.3);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(award->stars[i]->localScale().x, i < c.stars ? 1.f : 0.f);
        EXPECT_FLOAT_EQ(shadow->color.a, 0.8f);
        EXPECT_TRUE(award->backShadow->GetComponent<UIBoxCollider>()->enabled());
        EXPECT_NEAR(award->currentToy->transform().localScale().x, 0.58f, 1e-4);

        To(start + 1.6);
        Tap();
        EXPECT_FALSE(award->isPlaneShow);
        To(start + 2.5);
    }
    // The same toy shown again in a visit is not counted twice.
    EXPECT_EQ(GameData::GetToyCount("machine"), 60);
}

TEST_F(AwardPlaneTest, TouchesWhileTheToyShowsDoNothingAndTheNextOneSendsTheToyToTheAlbum) {
    OwnAllBut("machine-2-3");
    round->ShowAward(1);
    double start = rt->clock().time();
    // Kept here because closing clears award->currentToy, while the toy itself lives on in the
    // round's list.
    CapsuleToys* toy = award->currentToy.get();
    ASSERT_NE(toy, nullptr);
    EXPECT_FLOAT_EQ(music->volume, 0.3f) << "the scene turned down for the toy";
    // The last of these taps begins at 1.45 s and is over by about 1.48 s, still inside the 1.5 s
    // in which touches are ignored. The tap at 1.55 s below is the first to count.
    for (double t : {0.3, 1.2, 1.45}) {
        To(start + t);
        Tap();
        EXPECT_TRUE(award->isPlaneShow) << "a touch at " << t << " s";
        EXPECT_TRUE(round->isAwardPlaneShown);
        EXPECT_FALSE(round->CanPlay());
    }
    To(start + 1.55);
    EXPECT_TRUE(award->isAwardShow);
    Tap();
    // Taken after the tap's two frames, so the close itself may lie up to 0.033 s earlier.
    double closed = rt->clock().time();
    EXPECT_FALSE(award->isAwardShow);
    EXPECT_FALSE(award->isPlaneShow);
    EXPECT_FALSE(round->isAwardPlaneShown);
    EXPECT_TRUE(round->CanPlay()) << "play given back";
    EXPECT_FALSE(award->currentToy);
    // The panel lets go of the toy and the round takes it over; after the last catch the finish
    // panel receives the visit's toys.
    ASSERT_EQ(round->capsuleToyList.size(), 1u);
    EXPECT_EQ(round->capsuleToyList[0].get(), toy);
    EXPECT_EQ(toysAwarded, 1);
    EXPECT_EQ(round->lastAwardedToy, "machine-2-3") << "the toy's object name, for the album button";
    EXPECT_FLOAT_EQ(music->volume, 1) << "the scene's sounds back to full volume";

    To(closed + 0.4);
    EXPECT_FLOAT_EQ(shadow->color.a, 0);
    // The collider must go off with the shadow, or the clear shadow would still take touches meant
    // for the scene.
    EXPECT_FALSE(award->backShadow->GetComponent<UIBoxCollider>()->enabled());
    To(closed + 1.1);
    // The toy is hidden, not destroyed: the round's list still refers to it, and its last position
    // can be read below.
    EXPECT_FALSE(toy->gameObject().activeSelf());
    Vec3 button = album->transform().position();
    EXPECT_NEAR(toy->transform().position().x, button.x, 0.05f) << "flown to the album button";
    EXPECT_FLOAT_EQ(award->m_Plane->transform().localScale().x, 0);
}

TEST_F(AwardPlaneTest, AToyVoiceThatFadedOutStaysSilentWhenThePanelCloses) {
    // Made before the award, so it is among the scene's sounds when the panel turns them down.
    auto* wind = Make("Wind")->AddComponent<AudioSource>();
    OwnAllBut("machine-4-2");
    round->ShowAward(1);
    double start = rt->clock().time();
    // The panel turns sounds down to 0.3, so 0.1 can only be a later change by someone else, which
    // closing must not overwrite.
    wind->volume = 0.1f;  // faded by its owner while the toy shows
    CapsuleToys* toy = award->currentToy.get();
    ASSERT_NE(toy, nullptr);
    // The voice fades a step every 4.5 s: 1, 0.6, 0.3, 0.15, 0.05, then silence from 22.5 s.
    To(start + 23.2);
    // 23.2 s is past the fifth step, 5 x 4.5 = 22.5 s, where the volume reaches 0.
    ASSERT_TRUE(toy->voiceSource);
    // The voice still plays at volume 0, so a close that set every source back to 1 would make it
    // heard again.
    ASSERT_TRUE(toy->voiceSource->isPlaying());
    ASSERT_FLOAT_EQ(toy->voiceSource->volume, 0);
    Tap();
    EXPECT_FALSE(award->isPlaneShow);
    ASSERT_TRUE(toy->voiceSource);
    EXPECT_FLOAT_EQ(toy->voiceSource->volume, 0) << "the toy flies away silent";
    EXPECT_FLOAT_EQ(wind->volume, 0.1f) << "a fade of someone else's stays";
    EXPECT_FLOAT_EQ(music->volume, 1) << "what the panel turned down is back to full volume";
}

TEST_F(AwardPlaneTest, ACoinAwardOf19FliesEveryCoinAndTheCounterAdds19) {
    // The seed whose next draws make a coin award of 19: a draw of 8 or 9, then 19.
    uint64_t seed = 1;
    // The probe makes the same draws in the same order as the award. Range() leaves out its upper
    // bound, so the first gives 0 to 9 and the second 14 to 19. If the award's draws change in
    // order or range, this search has to change with them.
    for (;; ++seed) {
        Random probe(seed);
        if (probe.Range(0, 10) >= 8 && probe.Range(14, 20) == 19) break;
    }
    GameData::SetPlayerCoin(100);
    // Seeded right before the award, since any draw in between would shift the sequence the probe
    // found.
    rt->random().Seed(seed);
    round->ShowAward(0);
    double start = rt->clock().time();
    EXPECT_EQ(award->coinBagText->text, "x19");
    EXPECT_TRUE(award->coinBag->activeSelf());
    EXPECT_FALSE(award->icons->activeSelf()) << "no decoration for coins";
    // The sum is stored when the award begins, 100 + 19, while the counter on screen catches up as
    // the coins land; that is checked at 3 s.
    EXPECT_EQ(GameData::GetPlayerCoin(), 119) << "stored at once";
    EXPECT_FLOAT_EQ(music->volume, 1) << "coins do not turn the scene down";

    // -1 marks a coin that was never active. The position is noted for as long as a coin is
    // active, so what remains is its last place before it was hidden.
    std::vector<double> firstSeen(award->coinObjects.size(), -1);
    std::vector<Vec3> lastSeen(award->coinObjects.size());
    // Coins start 0.04 s apart. Frames of 5 ms give each start to within one frame, which the
    // check below allows for.
    const double dt = 0.005;
    while (rt->clock().time() < start + 2.2) {
        rt->Frame(dt);
        for (size_t i = 0; i < award->coinObjects.size(); ++i) {
            GameObject* coin = award->coinObjects[i].get();
            if (!coin->activeSelf()) continue;
            if (firstSeen[i] < 0) firstSeen[i] = rt->clock().time() - start;
            lastSeen[i] = coin->transform().localPosition();
        }
    }
    for (size_t i = 0; i < 19; ++i) {
        // Coin 0 is due at 0.2 s and coin 18, the last, at 0.2 + 0.72 = 0.92 s.
        EXPECT_NEAR(firstSeen[i], 0.2 + 0.04 * static_cast<double>(i), dt + 1e-6) << "coin " << i;
        // Each lands on the counter's anchor before it goes.
        Vec3 flag = coins->coinFlag->localPosition();
        // Local positions can be compared because the coins' parent lies at the origin without
        // scale. The 0.3 leaves room for the part of the flight after the last frame in which the
        // coin was seen.
        EXPECT_LT(std::hypot(lastSeen[i].x - flag.x, lastSeen[i].y - flag.y), 0.3f) << "coin " << i;
    }
    EXPECT_LT(firstSeen[19], 0) << "19 coins, not 20";
    EXPECT_EQ(ActiveCoins(), 0);

    EXPECT_FALSE(award->isPlaneShow) << "closed by itself after 1.5 s";
    EXPECT_FALSE(award->coinBag->activeSelf());
    EXPECT_TRUE(round->CanPlay());
    EXPECT_EQ(toysAwarded, 0);
    To(start + 3);
    EXPECT_EQ(coins->coinCount, 119);
    EXPECT_EQ(coins->coinText->text, "119");
}

TEST_F(AwardPlaneTest, AVisitOwningEveryToyGetsNoRepeatsAndTheLastCatchOpensTheFinishPanel) {
    OwnAllBut("");
    GameData::SetToyCount("machine", 60);
    for (int catchNo = 1; catchNo <= GameManage::kCatchLimit; ++catchNo) {
        round->ShowAward(1);
        // Past the 1.5 s in which touches are ignored, so each award closes at the first press.
        To(rt->clock().time() + 1.6);
        // Any key closes as a touch does.
        if (catchNo % 2) Tap();
        else PressKey();
        ASSERT_FALSE(award->isPlaneShow) << "catch " << catchNo;
        // The last catch is left out here because it does not give play back; that is checked
        // after the loop.
        if (catchNo < GameManage::kCatchLimit) {
            EXPECT_TRUE(round->CanPlay()) << "catch " << catchNo;
        }
    }
    // A set drops duplicates, so equal sizes mean that no name came twice. With 60 toys and 30
    // catches there is always an unseen one left to pick.
    std::set<std::string> unique(award->shownToyNames.begin(), award->shownToyNames.end());
    EXPECT_EQ(award->shownToyNames.size(), 30u);
    EXPECT_EQ(unique.size(), 30u) << "never the same toy twice in a visit";
    EXPECT_EQ(GameData::GetToyCount("machine"), 60) << "owned toys are not counted again";
    EXPECT_EQ(Logged("GetToysName"), 30);

    double closed = rt->clock().time();
    EXPECT_FALSE(round->CanPlay()) << "no play after the last catch";
    // The closing press may lie up to 0.033 s before closed, so the panel could open from about
    // 0.367 s on; 0.35 is still ahead of that.
    To(closed + 0.35);
    EXPECT_FALSE(finishCard->activeSelf());
    To(closed + 0.45);
    EXPECT_TRUE(finishCard->activeSelf()) << "the finish panel opens 0.4 s after the close";
    EXPECT_EQ(finish->capsuleToys.size(), 30u);
}

// The baked panel template: every part in place and hidden, the coins under an unscaled parent
// at the origin (so the counter's position is theirs to fly to), the toy's box and the stars
// on the card, everything in the panels' sorting orders; and a coin award runs on it.
TEST(AwardPanelTemplateTest, TheBakedPanelHoldsItsPartsAndRunsACoinAward) {
    // Uses the content baked by the build, not the fixture's folder, so the build must have made
    // it before this test runs.
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    Runtime rt(s);
    App::EnsureRoot();
    rt.world().CreateObject("Main Camera")->AddComponent<Camera>()->orthographicSize = 7.2f;
    GameObject* root = rt.Instantiate("Panels/AwardPlane");
    // Reports each load error without stopping, so one run lists them all; the ASSERT after it
    // stops the test if no panel came out.
    for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
    ASSERT_NE(root, nullptr);
    auto* panel = root->GetComponent<AwardPlane>();
    ASSERT_NE(panel, nullptr);
    // Fatal checks, because the lines below use these parts without asking again.
    for (GameObject* part : {panel->backShadow.get(), panel->gaussianBlur.get(), panel->m_Plane.get(),
                             panel->closeBtn.get(), panel->icons.get(), panel->coinBag.get()})
        ASSERT_NE(part, nullptr);
    ASSERT_TRUE(panel->starParticle);
    EXPECT_FALSE(panel->starParticle->playOnAwake);
    ASSERT_TRUE(panel->coinBagText);
    EXPECT_FALSE(panel->gaussianBlur->activeSelf()) << "nothing blurs the machine while the panel waits";
    EXPECT_FLOAT_EQ(panel->m_Plane->transform().localScale().x, 0);
    auto* dim = panel->backShadow->GetComponent<SpriteRenderer>();
    ASSERT_NE(dim, nullptr);
    EXPECT_FLOAT_EQ(dim->color.a, 0);
    auto* block = panel->backShadow->GetComponent<UIBoxCollider>();
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->enabled());
    EXPECT_FALSE(panel->collectionBtn) << "the scene sets it";

    ASSERT_EQ(panel->stars.size(), 3u);
    // 19 is the largest coin award, and each coin needs an object of its own.
    ASSERT_GE(panel->coinObjects.size(), 19u);
    Transform* coinParent = panel->coinObjects[0]->transform().parent();
    for (auto& coin : panel->coinObjects) {
        ASSERT_TRUE(coin);
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(coin->transform().parent(), coinParent);
        EXPECT_EQ(coin->transform().children().size(), 1u) << "the picture that hops";
    }
    // The coins move by local position towards the counter's position. A parent that was moved or
    // scaled would make them land beside it.
    EXPECT_EQ(coinParent->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(coinParent->lossyScale(), (Vec3{1, 1, 1}));

    // At full size: the toy's 6.5-unit box at 0.58 on (0, -0.27) lies on the card, below the stars.
    panel->m_Plane->transform().SetLocalScale({1, 1, 1});
    panel->icons->SetActive(true);
    auto* card = panel->m_Plane->transform().Find("Card")->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(card, nullptr);
    Bounds2D c = card->WorldBounds();
    // 6.5 x 0.58 / 2 = 1.885, so the toy's box reaches 1.885 to either side and from -2.155 to
    // 1.615 in height.
    const float half = 6.5f * 0.58f / 2;
    EXPECT_LT(c.min.x, -half);
    EXPECT_GT(c.max.x, half);
    EXPECT_LT(c.min.y, -0.27f - half);
    for (auto& star : panel->stars) {
        // Stars are measured at full size, whatever scale they wait at. Their lower edge must lie
        // above 1.615, the top of the toy's box, and their upper edge inside the card.
        star->SetLocalScale({1, 1, 1});
        Bounds2D b = star->gameObject().GetComponent<SpriteRenderer>()->WorldBounds();
        EXPECT_GT(b.min.y, -0.27f + half) << star->gameObject().name();
        EXPECT_LT(b.max.y, c.max.y) << star->gameObject().name();
    }
    // Keeps the whole panel in one band of sorting orders; the toys in the tests above are drawn
    // at 1010, inside it.
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
        EXPECT_GE(r->sortingOrder, 1000) << r->gameObject().name();
        EXPECT_LE(r->sortingOrder, 1100) << r->gameObject().name();
    }
    // Back to the waiting state, so that the award starts from what the template holds.
    panel->m_Plane->transform().SetLocalScale({0, 0, 0});
    panel->icons->SetActive(false);

    // Called on the panel directly, with no round set up by this test. The random source is not
    // seeded, so the checks below must hold for any amount the award can draw.
    panel->ShowAwardSequence(0);
    const std::string& text = panel->coinBagText->text;
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[0], 'x');
    // The text is "x" and the number; the size check above makes sure that there is something
    // after the "x" to read.
    int amount = std::stoi(text.substr(1));
    EXPECT_TRUE((amount >= 5 && amount <= 10) || (amount >= 14 && amount <= 19)) << amount;
    EXPECT_TRUE(panel->coinBag->activeSelf());
    // For an amount of 7 this is 0.2 + 0.28 + 0.05 = 0.53 s. The last coin, index 6, started at
    // 0.44 s, and an eighth would have started at 0.48 s, so both checks below can tell.
    rt.Advance(0.2 + 0.04 * amount + 0.05);
    EXPECT_TRUE(panel->coinObjects[static_cast<size_t>(amount) - 1]->activeSelf()) << "the last coin is on its way";
    // An award of 19 on a panel with just 19 coins has no next coin to look at.
    if (static_cast<size_t>(amount) < panel->coinObjects.size()) {
        EXPECT_FALSE(panel->coinObjects[static_cast<size_t>(amount)]->activeSelf()) << "one coin more than the award";
    }
    // Together with the wait above this is past the 1.5 s after which a coin award closes by
    // itself.
    rt.Advance(1.5);
    EXPECT_FALSE(panel->isPlaneShow);
    EXPECT_FALSE(panel->coinBag->activeSelf());
}

}  // namespace
