// The root's data manager tells a grown-up, once and on every scene, when the save cannot be
// written, with a small line drawn in the game's font.
#include "framework/App.h"
#include "framework/MgrData.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINotice.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

// A store whose disk gives up when told to, as a full disk does in the middle of a visit.
class FailingDiskStore : public MemoryPrefsStore {
public:
    bool LosesProgress() const override { return lost; }
    bool lost = false;
};

TEST_F(FrameworkTest, UnsavedProgressIsShownOnceAcrossScenes) {
    Runtime& r = Start();
    auto store = std::make_unique<FailingDiskStore>();
    FailingDiskStore* disk = store.get();
    r.SetPrefs(std::move(store));
    ASSERT_TRUE(r.LoadScene("A"));
    ASSERT_NE(App::Instance(), nullptr);
    Frames(3);
    EXPECT_EQ(UINotice::Find(r), nullptr) << "nothing to say while the save is written";

    disk->lost = true;
    Frames(1);
    UILabel* label = UINotice::Find(r);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, MgrData::kNotSavedText);
    EXPECT_GT(label->width, 0);
    EXPECT_LT(label->fontSize, 32) << "small, for a grown-up";

    ASSERT_TRUE(r.LoadScene("B"));
    Frames(3);
    EXPECT_EQ(UINotice::Find(r), label) << "the same notice on the next scene";
    EXPECT_EQ(r.world().FindObjectsOfType<UILabel>(true).size(), 1u) << "shown once, not once a frame";
}

}  // namespace
