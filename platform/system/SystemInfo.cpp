/*
 * Turns what the system reports into the plain values the game reads, and passes links on to an
 * opener. DetectLanguage yields a locale in a form SetLanguage accepts, and SetLanguage cuts it
 * down to the short code that languageName looks up. Detecting a language stores nothing, so the
 * caller has to hand the result to SetLanguage.
 */
#include "platform/system/SystemInfo.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

void SystemInfo::SetLanguage(std::string code) {
    // "zh_CN.UTF-8", "pt-BR" -> "zh", "pt"; Chinese in traditional characters (Taiwan, Hong
    // Kong, Macau, or the Hant script) stays apart as "zh-hant", since its texts differ.
    std::string c, rest;
    size_t i = 0;
    for (; i < code.size(); ++i) {
        char ch = code[i];
        if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
        c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // The separator stays at the front of `rest`: "zh_HK.UTF-8" gives c = "zh" and rest = "_hk",
    // which is why the region tests below spell out both "_" and "-".
    for (; i < code.size() && code[i] != '.' && code[i] != '@'; ++i)
        rest += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    bool traditional = rest.find("hant") != std::string::npos || rest == "_tw" || rest == "-tw" || rest == "_hk" ||
                       rest == "-hk" || rest == "_mo" || rest == "-mo";
    if (c == "zh" && traditional) c = "zh-hant";
    // "C.UTF-8" and "POSIX" name no language, so they become "en", as an empty code does.
    language_ = c.empty() || c == "c" || c == "posix" ? "en" : c;
}

void SystemInfo::SetScreenSize(int w, int h) {
    // A repeated report of the same size must not count as a change, or layouts would be placed
    // again for nothing.
    if (w == screenWidth_ && h == screenHeight_) return;
    screenWidth_ = w;
    screenHeight_ = h;
    ++screenChanges_;
}

std::string SystemInfo::languageName() const {
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"}, {"zh", "Chinese"}, {"zh-hant", "ChineseTraditional"}, {"ja", "Japanese"},
        {"ko", "Korean"},  {"fr", "French"},
        {"de", "German"},  {"es", "Spanish"}, {"it", "Italian"},  {"pt", "Portuguese"}, {"ru", "Russian"},
        {"ar", "Arabic"},  {"nl", "Dutch"},   {"tr", "Turkish"},  {"pl", "Polish"},  {"sv", "Swedish"}};
    for (auto& [code, name] : names)
        if (language_ == code) return name;
    return "Unknown";
}

void SystemInfo::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    if (opener_) opener_(url);
}

std::string SystemInfo::DetectLanguage() {
    std::string result;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the first, most preferred locale is used. Its strings are copied before SDL_free
        // releases the list that holds them.
        if (locales[0].language) result = locales[0].language;
        if (locales[0].language && locales[0].country) result += std::string("_") + locales[0].country;
        SDL_free(locales);
    }
    return result;
}

RuntimePlatform SystemInfo::DetectPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::MacOS;
#elif defined(_WIN32)
    return RuntimePlatform::Windows;
#else
    return RuntimePlatform::Linux;
#endif
}

std::string SystemInfo::UserDataFolder() {
    char* p = SDL_GetPrefPath("ToyClaw", "toyclaw");
    if (!p) return "";
    std::string out = p;
    SDL_free(p);
    return out;
}
