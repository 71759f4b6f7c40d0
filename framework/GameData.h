#pragma once
// The player's progress in the preference store. These keys are the save file's contract:
//   "FirstRun" (string, written once by App), "FirstPlay"+scene (0 = guide still due),
//   "PresentBox" and "FirstBought" (flags: 1 or absent), "SelectSceneSign" (default 1),
//   toy name (1 = owned), kind+"ToyCount", kind+"LastName" (string), "PlayerCoin" (0..9999),
//   kind+"SceneTheme", kind+"Theme"+N, "CenterRateInterval", "RateInterval", "AppleRateInApp".
// Every read goes to the store; nothing is cached here.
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
    static void SetPlayerCoin(int coins);
    static int GetPlayerCoin();
    static void SetThemeBought(const std::string& key, int value);
    static int GetThemeBought(const std::string& key);
    static void SetSceneTheme(const std::string& key, int index);
    static int GetSceneTheme(const std::string& key);

    static constexpr int kMaxCoins = 9999;
};
