// A grown-up's hand on the real title, through the game itself: the corner button, the right
// answer of the gate, the music off and the mute on, the panel closed; the save holds both and
// the next start comes up muted, with its sign. Each step's position is read from a dump of
// the run so far (the same seed asks the same sum).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "framework/GameData.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace {

std::string RunToyclaw(const std::string& args, int& status) {
    std::string cmd = std::string(TOYCLAW_BUILD_DIR) + "/toyclaw " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

std::string TapAt(double t, const nlohmann::json& object) {
    int x = static_cast<int>(object["screen"][0].get<double>());
    int y = static_cast<int>(object["screen"][1].get<double>());
    std::ostringstream s;
    s << t << " down " << x << " " << y << "\n" << t + 0.05 << " up " << x << " " << y << "\n";
    return s.str();
}

class GrownupsScriptTest : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("toyclaw-grownups-" + std::to_string(::getpid()));
    std::string script;
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The title with the script so far, dumped at `at`; the log, with a clean exit expected.
    nlohmann::json RunAndDump(double at, double seconds) {
        std::ofstream((dir / "script.txt").string()) << script;
        std::filesystem::remove(dir / "p.db");
        std::ostringstream args;
        args << "--headless --scene title --seconds " << seconds << " --log - --prefs " << (dir / "p.db").string()
             << " --input " << (dir / "script.txt").string() << " --dump " << at << ":" << (dir / "d.json").string();
        int status = -1;
        log = RunToyclaw(args.str(), status);
        EXPECT_EQ(status, 0) << log;
        return ReadJson(dir / "d.json");
    }
    std::string log;
};

TEST_F(GrownupsScriptTest, AGrownUpTurnsTheMusicOffAndMutesAndTheNextStartIsSilent) {
    nlohmann::json dump = RunAndDump(1.5, 1.6);
    const auto* button = Object(dump, "UI Root/GrownupsButton");
    ASSERT_NE(button, nullptr);
    script += TapAt(2.0, *button);

    dump = RunAndDump(2.5, 2.6);
    const auto* question = Object(dump, "UI Root/NumLockView/Card/Question");
    ASSERT_NE(question, nullptr) << "the button opens the gate";
    ASSERT_EQ(Object(dump, "UI Root/GrownupsPanel"), nullptr) << "and nothing more";
    int a = 0, b = 0;
    std::string sum = question->at("behaviours")["UILabel"]["text"].get<std::string>();
    ASSERT_EQ(std::sscanf(sum.c_str(), "%d + %d", &a, &b), 2) << sum;
    const nlohmann::json* right = nullptr;
    for (const char* answer : {"Answer1", "Answer2", "Answer3"}) {
        const auto* label = Object(dump, std::string("UI Root/NumLockView/Card/") + answer + "/Label");
        ASSERT_NE(label, nullptr);
        if (label->at("behaviours")["UILabel"]["text"] == std::to_string(a + b)) right = label;
    }
    ASSERT_NE(right, nullptr);
    script += TapAt(2.6, *right);

    dump = RunAndDump(3.0, 3.1);
    const auto* musicOff = Object(dump, "UI Root/GrownupsPanel/Card/Main/Music0");
    const auto* mute = Object(dump, "UI Root/GrownupsPanel/Card/Main/MuteSwitch");
    const auto* close = Object(dump, "UI Root/GrownupsPanel/Card/Close");
    ASSERT_TRUE(musicOff && mute && close) << "the right answer opens the panel";
    script += TapAt(3.2, *musicOff) + TapAt(3.5, *mute) + TapAt(3.8, *close);

    dump = RunAndDump(4.5, 4.6);
    EXPECT_EQ(Object(dump, "UI Root/GrownupsPanel"), nullptr) << "closed";
    EXPECT_NE(Object(dump, "Muted Sign/Icon"), nullptr);
    EXPECT_EQ(log.find(" warning "), std::string::npos) << log;
    EXPECT_EQ(log.find(" error "), std::string::npos) << log;
    {
        auto save = SqlitePrefsStore::Open((dir / "p.db").string());
        EXPECT_EQ(save->GetInt(GameData::kMusicVolumeKey, -1), 0);
        EXPECT_EQ(save->GetInt(GameData::kEffectsVolumeKey, -1), -1) << "untouched, so not written";
        EXPECT_EQ(save->GetInt(GameData::kSoundMutedKey), 1);
    }

    // The next start, on the same save: muted from its first frame, the sign shown.
    int status = -1;
    std::string out = RunToyclaw("--headless --scene title --seconds 1 --prefs " + (dir / "p.db").string() +
                                     " --dump 0.5:" + (dir / "next.json").string(),
                                 status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(Object(ReadJson(dir / "next.json"), "Muted Sign/Icon"), nullptr);
}

}  // namespace
