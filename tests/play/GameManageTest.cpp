// The round controller: one count and one panel per award, the play flag held while the
// award panel shows, the milestone events 2.3 s after their catches, the catch limit and the
// hand-over to the finish panel, and scenes without the panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SessionCounters.h"
#include "platform/Runtime.h"
#include "play/AwardPlane.h"
#include "play/CapsuleToys.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"

namespace {

// Fixture around a bare Runtime with one round controller and no scene content. It keeps the log
// lines and, for the three milestone events, the catch count at the moment each is raised, so a
// test can compare the whole sequence at once. Panels are opt-in through WithPanels, because the
// controller must also work without them.
class GameManageTest : public ::testing::Test {
protected:
    Runtime rt;
    GameManage* round = nullptr;
    AwardPlane* award = nullptr;
    FinishPlane* finish = nullptr;
    std::vector<std::string> logs;
    std::vector<std::pair<std::string, int>> raised;  // event, count when raised

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel, const std::string& text) { logs.push_back(text); });
        round = rt.world().CreateObject("GameManage")->AddComponent<GameManage>();
        round->stirPoolEvent.AddListener([this] { raised.emplace_back("stirPool", round->catchBallCount); });
        round->suctionGoldEvent.AddListener([this] { raised.emplace_back("suctionGold", round->catchBallCount); });
        round->addCapsuleEvent.AddListener([this] { raised.emplace_back("addCapsule", round->catchBallCount); });
    }
    void WithPanels() {
        // Panels without their parts: they log what they cannot show and keep their state.
        award = rt.world().CreateObject("AwardPlane")->AddComponent<AwardPlane>();
        finish = rt.world().CreateObject("FinishPlane")->AddComponent<FinishPlane>();
        round->_awardPlane = award;
        round->_finishPlane = finish;
    }
    void CloseAward() { award->CloseAward(); }
    // Matches part of a line, so the tests do not depend on the full wording of a message.
    bool Logged(const std::string& part) const {
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(GameManageTest, InstanceFindsTheSceneControllerAndForgetsADestroyedOne) {
    EXPECT_EQ(GameManage::Instance(), round);
    // From here on round points to a destroyed component and must not be used; Instance has to
    // search the scene again instead of returning what it found earlier.
    rt.world().DestroyImmediate(&round->gameObject());
    EXPECT_EQ(GameManage::Instance(), nullptr);
    auto* next = rt.world().CreateObject("Next")->AddComponent<GameManage>();
    EXPECT_EQ(GameManage::Instance(), next);
}

TEST_F(GameManageTest, ASecondAwardWhileThePanelIsOpenIsIgnored) {
    WithPanels();
    round->ShowAward(1);
    // Refused as a whole: neither the round's count nor the session's catches may move, and the
    // panel keeps its one toy.
    round->ShowAward(0);
    rt.Advance(0.1);
    EXPECT_EQ(round->catchBallCount, 1);
    EXPECT_EQ(award->shownToyNames.size(), 1u) << "one toy award shown";
    EXPECT_TRUE(award->isPlaneShow);
    EXPECT_TRUE(round->isAwardPlaneShown);
    EXPECT_EQ(rt.Statics<SessionCounters>().catches, 1);

    CloseAward();
    round->ShowToyAward();
    EXPECT_EQ(round->catchBallCount, 2);
    EXPECT_EQ(award->shownToyNames.size(), 2u);
}

TEST_F(GameManageTest, PlayCannotBeEnabledWhileTheAwardPanelShows) {
    WithPanels();
    round->ShowAward(0);
    round->SetCanPlay(false);
    EXPECT_FALSE(round->CanPlay());
    EXPECT_FALSE(GameManage::PlayEnabled());
    round->SetCanPlay(true);
    EXPECT_FALSE(round->CanPlay()) << "refused while the panel shows";
    // The flag is cleared by hand because closing the award would itself allow play again, and
    // then the next call would prove nothing.
    award->isPlaneShow = false;
    round->SetCanPlay(true);
    EXPECT_TRUE(round->CanPlay());
    round->SetCanPlay(false);
    EXPECT_FALSE(round->CanPlay());
}

TEST_F(GameManageTest, MilestonesAreRaised2Point3SecondsAfterThe6th9th12thAnd20thCatch) {
    WithPanels();
    for (int catchNo = 1; catchNo <= 21; ++catchNo) {
        // Odd catches are toy awards and even ones coin awards, so milestones are seen to follow
        // the count and not the kind of award.
        round->ShowAward(catchNo % 2);
        CloseAward();
        // Each round lasts 2.25 + 0.25 = 2.5 s, longer than the 2.3 s wait, so every wait ends
        // before the next catch changes the count.
        rt.Advance(2.25);
        if (catchNo == 6) {
            EXPECT_TRUE(raised.empty()) << "not before 2.3 s";
        }
        rt.Advance(0.25);
    }
    using R = std::vector<std::pair<std::string, int>>;
    // Comparing the full list also proves that no other catch up to the 21st raises anything.
    EXPECT_EQ(raised, (R{{"stirPool", 6}, {"suctionGold", 9}, {"addCapsule", 12}, {"addCapsule", 20}}));
    EXPECT_FALSE(round->gameEnd);
}

TEST_F(GameManageTest, TheCountAtTheEndOfTheWaitIsTheOneTested) {
    // The 6th and 7th catches 1 s apart: when the 6th's wait ends the count is already 7.
    WithPanels();
    round->catchBallCount = 5;
    round->ShowAward(0);
    CloseAward();
    rt.Advance(1);
    round->ShowAward(0);
    CloseAward();
    // The waits end at 2.3 s and 3.3 s and this runs to 5 s. Both find a count of 7, which is no
    // milestone, so the 6th catch's event is lost and not raised late.
    rt.Advance(4);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(round->catchBallCount, 7);
}

TEST_F(GameManageTest, The30thCatchEndsTheVisitAndTheFinishPanelGetsTheToys) {
    WithPanels();
    // Starting at 28 puts the limit two catches away: the 29th must not end the visit and the 30th
    // must.
    round->catchBallCount = 28;
    round->ShowAward(1);
    EXPECT_FALSE(round->gameEnd);
    CloseAward();
    round->ShowAward(1);
    EXPECT_TRUE(round->gameEnd);
    rt.Advance(3);
    // 3 s is past the 2.3 s wait, so the last catch raises no milestone either.
    EXPECT_TRUE(raised.empty());

    auto* a = rt.world().CreateObject("machine-1-2")->AddComponent<CapsuleToys>();
    auto* b = rt.world().CreateObject("machine-7-1")->AddComponent<CapsuleToys>();
    round->capsuleToyList = {a, b};
    GameObject* card = rt.world().CreateObject("Card");
    card->SetActive(false);
    // The bare panel has no plane to show; this inactive card gives it one, and its becoming
    // active is the sign that the panel opened.
    finish->m_Plane = card;
    round->ShowFinish();
    EXPECT_TRUE(card->activeSelf()) << "the finish panel was shown";
    ASSERT_EQ(finish->capsuleToys.size(), 2u);
    EXPECT_EQ(finish->capsuleToys[0].get(), a);
    EXPECT_EQ(finish->capsuleToys[1].get(), b);
}

TEST_F(GameManageTest, WithoutPanelsEveryCatchCountsAndTheMissingPanelsAreLogged) {
    round->ShowAward(1);
    // With no panel to be open, nothing makes the controller refuse this second award, so it
    // counts as well.
    round->ShowAward(0);
    EXPECT_EQ(round->catchBallCount, 2);
    EXPECT_FALSE(round->isAwardPlaneShown);
    EXPECT_TRUE(Logged("no award panel"));
    round->SetCanPlay(true);
    EXPECT_TRUE(round->CanPlay());
    round->ShowFinish();
    EXPECT_TRUE(Logged("no finish panel"));
}

TEST_F(GameManageTest, TheMenusHearOfEachToyWonAndOfPlayStoppingAndComingBack) {
    WithPanels();
    std::vector<std::string> heard;
    // The event carries no argument, so lastAwardedToy has to be set before it is raised.
    round->toyAwardedEvent.AddListener([&] { heard.push_back("toy " + round->lastAwardedToy); });
    round->playStoppedEvent.AddListener([&] { heard.push_back("stopped"); });
    round->playAllowedEvent.AddListener([&] { heard.push_back("allowed"); });
    round->ShowAward(0);       // the panel stops play
    round->SetCanPlay(false);  // already stopped: nothing new to hear
    round->SetCanPlay(true);   // refused while the panel shows
    // Three calls but one entry: the menus hear of changes, not of repeated or refused requests.
    EXPECT_EQ(heard, std::vector<std::string>{"stopped"});

    auto* toy = rt.world().CreateObject("machine-4-2(Clone)")->AddComponent<CapsuleToys>();
    // The panel is hidden before the controller is told, since play is refused while it shows.
    // AwardClosed then reports the toy first and allows play second, and adds the toy to the list
    // for the finish panel.
    award->HidePanel();
    round->AwardClosed(toy);
    EXPECT_EQ(heard, (std::vector<std::string>{"stopped", "toy machine-4-2(Clone)", "allowed"}));
    EXPECT_FALSE(round->isAwardPlaneShown);
    ASSERT_EQ(round->capsuleToyList.size(), 1u);
    EXPECT_EQ(round->capsuleToyList[0].get(), toy);

    heard.clear();
    round->ShowAward(0);
    CloseAward();  // a coin award: no toy to tell of
    // The list also stays at the one toy from before, so a coin never reaches the finish panel.
    EXPECT_EQ(heard, (std::vector<std::string>{"stopped", "allowed"}));
    EXPECT_EQ(round->capsuleToyList.size(), 1u);
}
