#pragma once
// The player's progress in the preference store. These keys are the save file's contract:
//   "FirstRun" (string, written once by App), "FirstPlay"+scene (0 = guide still due),
//   "PresentBox" and "FirstBought" (flags: 1 or absent), "SelectSceneSign" (default 1),
//   toy name (1 = owned), kind+"ToyCount", kind+"LastName" (string), "PlayerCoin" (0..9999),
//   kind+"SceneTheme", kind+"Theme"+N, "CenterRateInterval", "RateInterval", "AppleRateInApp";
//   and the grown-ups' sound settings "EffectsVolume", "MusicVolume" (steps 0..3, default 3)
//   and "SoundMuted" (1 or absent), which are not progress and outlive a start over.
// Every read goes to the store; nothing is cached here. On its first use in a run the toy
// counts are mended from the owned toys where they disagree (a count is only ever a tally of
// toy keys, and a save cut off between the two writes of an older version can hold either).
#include <string>

class GameData {
public:
    static void SetFirstPlay(const std::string& scene, bool first);
    static bool IsFirstPlay(const std::string& scene);
    static void SetPresentBoxOpened(bool opened);
    static bool IsPresentBoxOpened();
    static void SetFirstBought(bool bought);
    static bool HasFirstBought();
    static void SetSelectSceneSign(int index);
    static int GetSelectSceneSign();
    static void SetToyGot(const std::string& toyName, int value);
    static int GetToyGot(const std::string& toyName);
    static void SetToyCount(const std::string& kind, int count);
    static int GetToyCount(const std::string& kind);
    static void SetLastToyName(const std::string& kind, const std::string& toyName);
    static std::string GetLastToyName(const std::string& kind);
    // A toy won: its name becomes the kind's last toy, and a toy not owned yet is owned and
    // counted. One transaction: a restart finds all of it or none.
    static void RecordToy(const std::string& kind, const std::string& toyName);
    // Sets each kind's count to the number of its owned toys where the two disagree.
    static void MendToyCounts();
    // "jewelry-6-3": a kind word, "-", a number, "-", a variant.
    static bool IsToyName(const std::string& key, std::string* kind = nullptr);

    static void SetPlayerCoin(int coins);
    static int GetPlayerCoin();
    static void SetThemeBought(const std::string& key, int value);
    static int GetThemeBought(const std::string& key);
    static void SetSceneTheme(const std::string& key, int index);
    static int GetSceneTheme(const std::string& key);

    // The grown-ups' settings. A volume step is 0 (off) to kVolumeSteps; out of range reads
    // and stores clamped.
    static void SetVolumeStep(const std::string& key, int step);
    static int GetVolumeStep(const std::string& key);
    static void SetSoundMuted(bool muted);
    static bool IsSoundMuted();
    // Clears every toy, coin, theme, flag and counter in one transaction, keeping only the
    // grown-ups' settings: the next start reads the save as a first launch.
    static void StartOver();

    static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kSoundMutedKey = "SoundMuted";
    static constexpr int kVolumeSteps = 3;
    static constexpr int kMaxCoins = 9999;
    static constexpr const char* kKinds[] = {"machine", "monster", "letter", "vehicle", "food", "jewelry"};
};
