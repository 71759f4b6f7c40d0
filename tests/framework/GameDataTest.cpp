// The save keys: defaults of a fresh store, the coin clamp, inverted first-play flags,
// presence flags and the order the award panel follows when a toy is won.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/GameData.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

TEST_F(FrameworkTest, FreshStoreReadsTheTableDefaults) {
    Start();
    EXPECT_EQ(GameData::GetSelectSceneSign(), 1);
    EXPECT_EQ(GameData::GetPlayerCoin(), 0);
    EXPECT_TRUE(GameData::IsFirstPlay("Machine"));
    EXPECT_TRUE(GameData::IsFirstPlay(""));
    EXPECT_FALSE(GameData::IsPresentBoxOpened());
    EXPECT_FALSE(GameData::HasFirstBought());
    for (auto kind : {"machine", "monster", "letter", "vehicle", "food", "jewelry"}) {
        EXPECT_EQ(GameData::GetLastToyName(kind), "");
        EXPECT_EQ(GameData::GetToyCount(kind), 0);
    }
    GameData::SetSelectSceneSign(0);
    EXPECT_EQ(GameData::GetSelectSceneSign(), 0);  // a stored 0 is not the default
}

TEST_F(FrameworkTest, CoinsAreClampedWhenStoredOnly) {
    Runtime& r = Start();
    struct Case {
        int set, stored;
    } cases[] = {{12000, 9999}, {-5, 0}, {9999, 9999}, {0, 0}, {10000, 9999}, {417, 417}};
    for (auto c : cases) {
        GameData::SetPlayerCoin(c.set);
        EXPECT_EQ(r.prefs().GetInt("PlayerCoin"), c.stored) << c.set;
    }
    r.prefs().SetInt("PlayerCoin", 20000);  // written by something else: reading does not clamp
    EXPECT_EQ(GameData::GetPlayerCoin(), 20000);
}

TEST_F(FrameworkTest, FirstPlayIsStoredInvertedUnderItsSceneKey) {
    Runtime& r = Start();
    GameData::SetFirstPlay("Select", false);
    EXPECT_EQ(r.prefs().GetInt("FirstPlaySelect", -1), 1);
    EXPECT_FALSE(GameData::IsFirstPlay("Select"));
    EXPECT_TRUE(GameData::IsFirstPlay("Other"));
    GameData::SetFirstPlay("Select", true);
    EXPECT_EQ(r.prefs().GetInt("FirstPlaySelect", -1), 0);
    EXPECT_TRUE(GameData::IsFirstPlay("Select"));
}

TEST_F(FrameworkTest, FlagsArePresentOrDeleted) {
    Runtime& r = Start();
    GameData::SetPresentBoxOpened(true);
    GameData::SetFirstBought(true);
    EXPECT_EQ(r.prefs().GetInt("PresentBox"), 1);
    EXPECT_TRUE(GameData::IsPresentBoxOpened());
    EXPECT_TRUE(GameData::HasFirstBought());
    GameData::SetPresentBoxOpened(false);
    GameData::SetFirstBought(false);
    EXPECT_FALSE(r.prefs().HasKey("PresentBox"));
    EXPECT_FALSE(r.prefs().HasKey("FirstBought"));
    EXPECT_FALSE(GameData::IsPresentBoxOpened());
}

TEST_F(FrameworkTest, ComposedKeysAreJoinedWithoutSeparator) {
    Runtime& r = Start();
    GameData::SetLastToyName("jewelry", "jewelry-6-3");
    GameData::SetToyGot("jewelry-6-3", 1);
    GameData::SetToyCount("jewelry", 4);
    GameData::SetThemeBought("foodTheme2", 1);
    GameData::SetSceneTheme("foodSceneTheme", 3);
    EXPECT_EQ(r.prefs().GetString("jewelryLastName"), "jewelry-6-3");
    EXPECT_EQ(r.prefs().GetInt("jewelry-6-3"), 1);
    EXPECT_EQ(r.prefs().GetInt("jewelryToyCount"), 4);
    EXPECT_EQ(r.prefs().GetInt("foodTheme2"), 1);
    EXPECT_EQ(GameData::GetSceneTheme("foodSceneTheme"), 3);
    EXPECT_EQ(GameData::GetThemeBought("foodTheme1"), 0);
}

// The save file under a store that cuts the power (SIGKILL) after its nth write.
class PowerCutStore : public PrefsStore {
public:
    PowerCutStore(std::unique_ptr<PrefsStore> inner, int cutAfter) : inner_(std::move(inner)), left_(cutAfter) {}
    bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
    int GetInt(const std::string& k, int d) const override { return inner_->GetInt(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override { return inner_->GetString(k, d); }
    void SetInt(const std::string& k, int v) override {
        inner_->SetInt(k, v);
        Count();
    }
    void SetString(const std::string& k, const std::string& v) override {
        inner_->SetString(k, v);
        Count();
    }
    void DeleteKey(const std::string& k) override {
        inner_->DeleteKey(k);
        Count();
    }
    void DeleteAll() override {
        inner_->DeleteAll();
        Count();
    }
    std::vector<std::string> Keys() const override { return inner_->Keys(); }
    void Batch(const std::function<void()>& writes) override { inner_->Batch(writes); }

private:
    void Count() {
        if (--left_ == 0) kill(getpid(), SIGKILL);
    }
    std::unique_ptr<PrefsStore> inner_;
    int left_;
};

// Winning a toy writes its name as the kind's last toy, the toy and the count: a power cut
// between any two of them leaves all three as they were, never a toy without its count.
TEST_F(FrameworkTest, RecordingAToyIsWholeOrNotAtAll) {
    const std::string file = (dir / "prefs.db").string();
    {
        auto store = SqlitePrefsStore::Open(file);
        store->SetInt("jewelry-1-1", 1);
        store->SetInt("jewelryToyCount", 1);
        store->SetString("jewelryLastName", "jewelry-1-1");
    }
    for (int cutAfter = 1; cutAfter <= 2; ++cutAfter) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Runtime& r = Start();
            r.SetPrefs(std::make_unique<PowerCutStore>(SqlitePrefsStore::Open(file), cutAfter));
            GameData::RecordToy("jewelry", "jewelry-6-3");
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "cut after " << cutAfter << " writes: status " << status;
        auto store = SqlitePrefsStore::Open(file);
        EXPECT_EQ(store->GetInt("jewelry-6-3"), 0) << cutAfter;
        EXPECT_EQ(store->GetInt("jewelryToyCount"), 1) << cutAfter;
        EXPECT_EQ(store->GetString("jewelryLastName"), "jewelry-1-1") << cutAfter;
    }

    Runtime& r = Start();
    r.SetPrefs(SqlitePrefsStore::Open(file));
    GameData::RecordToy("jewelry", "jewelry-6-3");
    GameData::RecordToy("jewelry", "jewelry-1-1");  // owned: only the last name changes
    EXPECT_EQ(GameData::GetToyGot("jewelry-6-3"), 1);
    EXPECT_EQ(GameData::GetToyCount("jewelry"), 2);
    EXPECT_EQ(GameData::GetLastToyName("jewelry"), "jewelry-1-1");
}

// Starting over deletes every key of the progress in one transaction: a power cut half-way
// leaves the whole save as it was, never toys without their counts or coins without toys.
TEST_F(FrameworkTest, StartingOverIsWholeOrNotAtAll) {
    const std::string file = (dir / "prefs.db").string();
    const std::vector<std::string> progress = {"FirstRun", "PlayerCoin", "jewelry-1-1", "jewelryToyCount"};
    {
        auto store = SqlitePrefsStore::Open(file);
        for (const std::string& key : progress) store->SetInt(key, 1);
        store->SetInt(GameData::kEffectsVolumeKey, 2);
    }
    for (int cutAfter = 1; cutAfter <= 3; ++cutAfter) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Runtime& r = Start();
            r.SetPrefs(std::make_unique<PowerCutStore>(SqlitePrefsStore::Open(file), cutAfter));
            GameData::StartOver();
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "cut after " << cutAfter << " writes: status " << status;
        auto store = SqlitePrefsStore::Open(file);
        for (const std::string& key : progress) EXPECT_TRUE(store->HasKey(key)) << key << ", cut after " << cutAfter;
    }
    Runtime& r = Start();
    r.SetPrefs(SqlitePrefsStore::Open(file));
    GameData::StartOver();
    EXPECT_EQ(r.prefs().Keys(), std::vector<std::string>{GameData::kEffectsVolumeKey});
}

// A count that disagrees with the owned toys (a save of an older version cut off between the
// toy and its count, or edited) is set to the number of owned toys when the game first reads
// its save; counts that agree are not written.
TEST_F(FrameworkTest, ToyCountsAreMendedFromTheOwnedToysAtStart) {
    Runtime& r = Start();
    PrefsStore& p = r.prefs();
    p.SetInt("jewelry-1-1", 1);
    p.SetInt("jewelry-6-3", 1);
    p.SetInt("jewelry-7-2", 0);  // not owned
    p.SetInt("jewelryToyCount", 1);
    p.SetInt("monster-2-2", 1);  // no count at all
    p.SetInt("foodToyCount", 4);  // no toys
    p.SetInt("letterToyCount", 0);
    p.SetInt("vehicle-1-1", 1);
    p.SetInt("vehicleToyCount", 1);
    p.SetInt("jewelry-x-1", 1);  // not a toy name
    EXPECT_EQ(GameData::GetToyCount("jewelry"), 2);
    EXPECT_EQ(p.GetInt("monsterToyCount"), 1);
    EXPECT_EQ(p.GetInt("foodToyCount"), 0);
    EXPECT_EQ(p.GetInt("vehicleToyCount"), 1);
    EXPECT_FALSE(p.HasKey("machineToyCount")) << "an agreeing count of 0 is not written";
    EXPECT_TRUE(Logged("jewelryToyCount"));
    // Only once: a count set later by the game stands.
    GameData::SetToyCount("jewelry", 9);
    EXPECT_EQ(GameData::GetToyCount("jewelry"), 9);
}

}  // namespace
