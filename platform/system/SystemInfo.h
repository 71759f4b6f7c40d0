#pragma once
// What the game may ask of the device: platform, language, screen, network, links, quitting.
#include <string>
#include <vector>

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IPhone, Web };
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

class SystemInfo {
public:
    RuntimePlatform platform() const { return platform_; }
    void SetPlatform(RuntimePlatform p) { platform_ = p; }
    bool isMobile() const { return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhone; }
    // Language code such as "en", "zh", "fr"; "en" when the system says nothing.
    const std::string& language() const { return language_; }
    void SetLanguage(std::string code);
    // "English", "Chinese", ... for the language code.
    std::string languageName() const;
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h);
    // Grows by one whenever the screen size changes (a resize, fullscreen on or off), so
    // layouts placed from the screen's edges know to place themselves again.
    unsigned screenChanges() const { return screenChanges_; }
    float dpi() const { return dpi_; }
    void SetDpi(float d) { dpi_ = d; }
    NetworkReachability internetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

    // Opening an address leaves the game: the window mode hands it to the desktop;
    // headless runs only record it.
    void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void SetUrlOpener(void (*opener)(const std::string&)) { opener_ = opener; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The language the desktop reports, or "" when it says nothing.
    static std::string DetectLanguage();
    static RuntimePlatform DetectPlatform();
    // The player's save folder for the game (created if missing), or "" when there is none.
    static std::string UserDataFolder();

private:
    RuntimePlatform platform_ = DetectPlatform();
    std::string language_ = "en";
    int screenWidth_ = 1280, screenHeight_ = 720;
    unsigned screenChanges_ = 0;
    float dpi_ = 96;
    NetworkReachability reachability_ = NetworkReachability::NotReachable;
    std::vector<std::string> openedUrls_;
    void (*opener_)(const std::string&) = nullptr;
    bool quitRequested_ = false;
};
