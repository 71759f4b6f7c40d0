/*
 * Maps each piece of saved progress to a key in the current runtime's preference store. The
 * accessors reach it through Store(), which has the toy counts mended before the first access;
 * MendToyCounts and StartOver take the store from the runtime directly. Changes that must land
 * together, such as a won toy's name, ownership and count, are wrapped in a Batch.
 */
#include "framework/GameData.h"

#include <algorithm>
#include <map>

#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"

namespace {
struct GameDataStatics {
    bool mended = false;
};

PrefsStore& Store() {
    Runtime& rt = Runtime::Current();
    if (auto& statics = rt.Statics<GameDataStatics>(); !statics.mended) {
        // The flag lives in the runtime's statics, so each runtime mends once. It is set before
        // the call, so a use of Store() during the mending could not start it again.
        statics.mended = true;
        GameData::MendToyCounts();
    }
    return rt.prefs();
}

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// For "jewelry-6-3" the prefix "jewelry-" leaves "6-3", which splits at its first dash into two
// runs of digits. "jewelry-6" fails for want of a second dash, and "jewelry-6-3-1" because "3-1"
// is not all digits. The dash in the prefix keeps keys such as "jewelryToyCount" out. kind is
// written only on success.
bool GameData::IsToyName(const std::string& key, std::string* kind) {
    for (const char* word : kKinds) {
        std::string prefix = std::string(word) + "-";
        if (key.rfind(prefix, 0) != 0) continue;
        std::string rest = key.substr(prefix.size());
        size_t dash = rest.find('-');
        if (dash == std::string::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1))) return false;
        if (kind) *kind = word;
        return true;
    }
    return false;
}

// The toy keys are the truth and the count follows them: a stored 4 with three owned toys becomes
// 3. A kind with no owned toy has no entry in the map, and owned[kind] then gives 0.
void GameData::MendToyCounts() {
    PrefsStore& store = Runtime::Current().prefs();
    std::map<std::string, int> owned;
    for (const std::string& key : store.Keys()) {
        std::string kind;
        if (IsToyName(key, &kind) && store.GetInt(key) > 0) ++owned[kind];
    }
    store.Batch([&] {
        for (const char* kind : kKinds) {
            const std::string key = std::string(kind) + "ToyCount";
            int stored = store.GetInt(key);
            if (stored == owned[kind]) continue;
            Runtime::Current().log().Warning("the save held " + std::to_string(stored) + " for " + key + " but " +
                                             std::to_string(owned[kind]) + " owned toys; the count now says " +
                                             std::to_string(owned[kind]));
            store.SetInt(key, owned[kind]);
        }
    });
}

void GameData::RecordToy(const std::string& kind, const std::string& toyName) {
    // Fetched before the batch opens, so a first-use mending is finished before this toy is added
    // to the count.
    PrefsStore& store = Store();
    store.Batch([&] {
        SetLastToyName(kind, toyName);
        // A toy won again still becomes the kind's last toy, but is not counted twice.
        if (GetToyGot(toyName) > 0) return;
        SetToyGot(toyName, 1);
        SetToyCount(kind, GetToyCount(kind) + 1);
    });
}

// Stored inverted: 0 (or nothing) means the guide is still due, so a fresh install shows it.
void GameData::SetFirstPlay(const std::string& scene, bool first) { Store().SetInt("FirstPlay" + scene, first ? 0 : 1); }
bool GameData::IsFirstPlay(const std::string& scene) { return Store().GetInt("FirstPlay" + scene, 0) == 0; }

// The reader tests only whether the key exists, so "not opened" has to be stored by deleting it; a
// stored 0 would read as opened. FirstBought works the same way.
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

// Clamped as it is stored: 10500 becomes 9999 and -5 becomes 0.
void GameData::SetPlayerCoin(int coins) { Store().SetInt("PlayerCoin", std::clamp(coins, 0, kMaxCoins)); }
int GameData::GetPlayerCoin() { return Store().GetInt("PlayerCoin"); }

void GameData::SetThemeBought(const std::string& key, int value) { Store().SetInt(key, value); }
int GameData::GetThemeBought(const std::string& key) { return Store().GetInt(key); }

void GameData::SetSceneTheme(const std::string& key, int index) { Store().SetInt(key, index); }
int GameData::GetSceneTheme(const std::string& key) { return Store().GetInt(key); }

void GameData::SetVolumeStep(const std::string& key, int step) {
    Store().SetInt(key, std::clamp(step, 0, kVolumeSteps));
}
int GameData::GetVolumeStep(const std::string& key) {
    return std::clamp(Store().GetInt(key, kVolumeSteps), 0, kVolumeSteps);
}

void GameData::SetSoundMuted(bool muted) {
    if (muted) Store().SetInt(kSoundMutedKey, 1);
    else Store().DeleteKey(kSoundMutedKey);
}
bool GameData::IsSoundMuted() { return Store().GetInt(kSoundMutedKey) == 1; }

// Deletes by exclusion: a new setting that should outlive a start over must be added to the test
// in this loop, or it is erased with the progress.
void GameData::StartOver() {
    PrefsStore& store = Runtime::Current().prefs();
    store.Batch([&store] {
        for (const std::string& key : store.Keys()) {
            if (key == kEffectsVolumeKey || key == kMusicVolumeKey || key == kSoundMutedKey) continue;
            store.DeleteKey(key);
        }
    });
}
