// The built-in player walks the whole road from a bare start: the splash, the logo, the title,
// the carousel into the first machine, a whole visit to its finish panel, back through the
// title to the carousel, into the machine's album and back. Nothing warns, no dialog ever
// asks (no back key, no stray home button), and the save holds the visit's toys.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "framework/App.h"
#include "menus/CollectionManage.h"
#include "menus/ConfirmView.h"
#include "platform/Runtime.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "play/AwardPlane.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"

namespace {

// Puts a space before each name but the first, so {"logo", "title"} gives "logo title". Comparing
// joined strings lets a failure print both roads as single lines.
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

TEST(RoadTest, FromABareStartThroughAVisitToTheAlbumAndBack) {
    // The process id in the name keeps test processes running at the same time from sharing a
    // save.
    auto dir = std::filesystem::temp_directory_path() / ("toyclaw-road-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string prefsPath = (dir / "prefs.db").string();

    // The loop below stops as soon as ten scenes have been seen, so the second e_01 ends the walk
    // on arrival and no second visit is played.
    const std::vector<std::string> road{"splash", "logo",  "title",        "selectscene", "e_01",
                                        "title",  "selectscene", "collection_1", "selectscene", "e_01"};
    std::vector<std::string> scenes, shownToys;
    std::vector<std::string> problems;
    bool finishShown = false, toyShownInAlbum = false, asked = false;
    {
        // The block ends the runtime's life before the save is opened again below; the results
        // that outlive it are declared outside.
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.seed = 3;
        s.forceDebugLog = true;
        Runtime rt{s};
        // The store is set before App::Instance and the first scene, so it is in place by the time
        // either of them runs.
        rt.SetPrefs(SqlitePrefsStore::Open(prefsPath));
        rt.log().AddSink([&problems](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        App::Instance();
        ASSERT_TRUE(rt.LoadScene("splash"));

        Autoplay player;
        const double dt = 1.0 / 30;
        // At most 27000 frames, which is 15 minutes of game time at 30 frames a second. A player
        // that gets stuck ends the loop here and fails on the shorter road.
        for (int frame = 0; frame < 30 * 60 * 15 && scenes.size() < road.size(); ++frame) {
            player.BeforeFrame(rt);
            rt.Frame(dt);
            const std::string& scene = rt.world().activeScene();
            // Adds a scene only when it differs from the last one added, so many frames in one
            // scene count once. Loading is skipped, so e_01, Loading, e_01 would also count as one
            // stay.
            if (scene != "Loading" && (scenes.empty() || scenes.back() != scene)) scenes.push_back(scene);
            // Latched on each frame, because a dialog that opened and was answered would leave no
            // trace at the end.
            asked = asked || rt.world().FindObjectOfType<ConfirmView>() != nullptr;
            // The toy names are taken on the first frame the finish panel is active, while the
            // award panel of that visit still exists; the flag keeps them from being read again.
            if (scene == "e_01" && !finishShown) {
                auto* finish = rt.world().FindObjectOfType<FinishPlane>();
                if (finish && finish->m_Plane && finish->m_Plane->activeInHierarchy()) {
                    finishShown = true;
                    shownToys = rt.world().FindObjectOfType<AwardPlane>()->shownToyNames;
                }
            }
            if (scene == "collection_1")
                if (CollectionManage* album = CollectionManage::Instance(); album && album->displayedToy)
                    toyShownInAlbum = true;
        }
        EXPECT_EQ(player.albumScenes(), 1);
    }
    EXPECT_EQ(Joined(scenes), Joined(road));
    EXPECT_TRUE(finishShown);
    EXPECT_TRUE(toyShownInAlbum) << "a toy it owns was tapped in the album and shown large";
    EXPECT_FALSE(asked) << "no back key and no home button: nothing asked to leave";
    EXPECT_TRUE(problems.empty()) << problems.size() << " warnings, the first: " << problems.front();

    // An empty list would let the loop over the toys pass without checking anything.
    ASSERT_FALSE(shownToys.empty());
    auto store = SqlitePrefsStore::Open(prefsPath);
    // The toy names shown on the award panel are themselves the keys under which the save counts
    // them.
    for (auto& toy : shownToys) EXPECT_GT(store->GetInt(toy), 0) << toy;
    EXPECT_EQ(store->GetInt("PresentBox"), 1) << "the present box was opened on the way back";
    // Closes the store before its directory is deleted.
    store.reset();
    std::filesystem::remove_all(dir);
}

// A back key the player did not press (a sibling's finger) opens "Leave?": the player says no
// by the dialog's close button and the visit goes on.
TEST(RoadTest, AStrayBackKeyInAMachineIsAnsweredNoAndPlayGoesOn) {
    auto dir = std::filesystem::temp_directory_path() / ("toyclaw-road-back-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> problems;
    {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.seed = 5;
        s.forceDebugLog = true;
        Runtime rt{s};
        rt.SetPrefs(SqlitePrefsStore::Open((dir / "prefs.db").string()));
        rt.log().AddSink([&problems](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        App::Instance();
        ASSERT_TRUE(rt.LoadScene("e_01"));
        Autoplay player;
        const double dt = 1.0 / 30;
        bool asked = false;
        int catchesAtKey = -1;
        // Runs 2700 frames, or 90 s. The key comes at frame 600, 20 s in, which leaves about 70 s
        // for the answer and for further catches.
        for (int frame = 0; frame < 30 * 90; ++frame) {
            if (frame == 30 * 20) {
                // Press and release are queued together, ahead of the player's turn, so both are
                // waiting when this frame runs.
                rt.input().QueueKeyDown("Escape");
                rt.input().QueueKeyUp("Escape");
            }
            player.BeforeFrame(rt);
            rt.Frame(dt);
            if (rt.world().FindObjectOfType<ConfirmView>()) asked = true;
            // Read once, after the frame that received the key, as the mark the final count must
            // exceed to prove that play went on.
            if (frame == 30 * 20 && GameManage::Instance()) catchesAtKey = GameManage::Instance()->catchBallCount;
        }
        EXPECT_TRUE(asked) << "the back key asks in a machine";
        EXPECT_EQ(rt.world().FindObjectOfType<ConfirmView>(), nullptr) << "the dialog was answered";
        EXPECT_EQ(rt.world().activeScene(), "e_01") << "no: the visit goes on";
        ASSERT_NE(GameManage::Instance(), nullptr);
        EXPECT_GT(GameManage::Instance()->catchBallCount, catchesAtKey);
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " warnings, the first: " << problems.front();
    std::filesystem::remove_all(dir);
}

// In a scene with nothing it knows (the loading screen, left standing) the player says so
// once, with no warning, and waits.
TEST(RoadTest, ASceneWithNothingToPlaySaysSoOnceAndWaits) {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    s.forceDebugLog = true;
    Runtime rt{s};
    std::vector<std::string> lines, problems;
    // Sorts the log in two: anything above plain log level is a problem, and of the plain lines
    // only the player's notice is kept.
    rt.log().AddSink([&](double, LogLevel level, const std::string& text) {
        if (level != LogLevel::Log) problems.push_back(text);
        else if (text.find("nothing to play") != std::string::npos) lines.push_back(text);
    });
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("Loading"));
    Autoplay player;
    // Two minutes of frames, so a notice that was repeated would add a second line and fail the
    // count.
    for (int frame = 0; frame < 30 * 120; ++frame) {
        player.BeforeFrame(rt);
        rt.Frame(1.0 / 30);
    }
    // Stops the test unless there is exactly one line, which also makes reading lines[0] valid.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Autoplay: nothing to play in scene Loading; waiting");
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(rt.world().activeScene(), "Loading");
}

// The game itself, from a bare start at 30 frames a second: its log tells the road in order
// and holds no warning or error.
TEST(RoadTest, TheGameFromABareStartLogsTheRoadInOrder) {
    auto prefs = std::filesystem::temp_directory_path() / ("toyclaw-road-game-" + std::to_string(::getpid()) + ".db");
    // The log goes to standard output and 2>&1 adds the error stream, so one pipe carries
    // everything the game prints. 400 s at 30 frames a second is 12000 frames.
    std::string cmd = std::string(TOYCLAW_BUILD_DIR) + "/toyclaw --headless --autoplay --fps 30 --seconds 400 --log - --prefs " +
                      prefs.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    // fread adds no terminator, so each chunk is appended by its length. Reading goes on until it
    // returns 0, which empties the pipe before pclose waits for the process.
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    // pclose returns a wait status, not a plain exit code: WIFEXITED rules out death by a signal
    // before the code is read. A failure prints the whole output.
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
    std::vector<std::string> scenes, problems;
    std::istringstream lines(out);
    const std::string mark = "Autoplay: in scene ";
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 matches only at the start of the line, so this skips the summary,
        // which is not a log entry.
        if (line.rfind("summary:", 0) == 0) continue;
        // Any other line without " log " counts as a problem, including stray text from the error
        // stream.
        if (line.find(" log ") == std::string::npos) problems.push_back(line);
        // The scene name is the rest of the line after the mark. The mark has 19 characters, so
        // one found at 10 puts the name at 29.
        if (auto at = line.find(mark); at != std::string::npos && line.substr(at + mark.size()) != "Loading")
            scenes.push_back(line.substr(at + mark.size()));
    }
    // The same ten scenes as in the first test. Repeats are not merged here, so a scene announced
    // twice in a row would fail.
    EXPECT_EQ(Joined(scenes), "splash logo title selectscene e_01 title selectscene collection_1 selectscene e_01");
    EXPECT_TRUE(problems.empty()) << problems.size() << " lines not plain log, the first: " << problems.front();
    std::filesystem::remove(prefs);
}

}  // namespace
