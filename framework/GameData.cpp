#include "framework/GameData.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"

namespace {
PrefsStore& Store() { return Runtime::Current().prefs(); }
}  // namespace

// Stored inverted: 0 (or nothing) means the guide is still due, so a fresh install shows it.
void GameData::SetFirstPlay(const std::string& scene, bool first) { Store().SetInt("FirstPlay" + scene, first ? 0 : 1); }
bool GameData::IsFirstPlay(const std::string& scene) { return Store().GetInt("FirstPlay" + scene, 0) == 0; }

void GameData::SetPresentBoxOpened(bool opened) {
    if (opened) Store().SetInt("PresentBox", 1);
    else Store().DeleteKey("PresentBox");
}
bool GameData::IsPresentBoxOpened() { return Store().HasKey("PresentBox"); }

void GameData::SetFirstBought(bool bought) {
    if (bought) Store().SetInt("FirstBought", 1);
    else Store().DeleteKey("FirstBought");
}
bool GameData::HasFirstBought() { return Store().HasKey("FirstBought"); }

void GameData::SetSelectSceneSign(int index) { Store().SetInt("SelectSceneSign", index); }
int GameData::GetSelectSceneSign() { return Store().HasKey("SelectSceneSign") ? Store().GetInt("SelectSceneSign") : 1; }

void GameData::SetToyGot(const std::string& toyName, int value) { Store().SetInt(toyName, value); }
int GameData::GetToyGot(const std::string& toyName) { return Store().GetInt(toyName); }

void GameData::SetToyCount(const std::string& kind, int count) { Store().SetInt(kind + "ToyCount", count); }
int GameData::GetToyCount(const std::string& kind) { return Store().GetInt(kind + "ToyCount"); }

void GameData::SetLastToyName(const std::string& kind, const std::string& toyName) {
    Store().SetString(kind + "LastName", toyName);
}
std::string GameData::GetLastToyName(const std::string& kind) { return Store().GetString(kind + "LastName"); }

void GameData::SetPlayerCoin(int coins) { Store().SetInt("PlayerCoin", std::clamp(coins, 0, kMaxCoins)); }
int GameData::GetPlayerCoin() { return Store().GetInt("PlayerCoin"); }

void GameData::SetThemeBought(const std::string& key, int value) { Store().SetInt(key, value); }
int GameData::GetThemeBought(const std::string& key) { return Store().GetInt(key); }

void GameData::SetSceneTheme(const std::string& key, int index) { Store().SetInt(key, index); }
int GameData::GetSceneTheme(const std::string& key) { return Store().GetInt(key); }
