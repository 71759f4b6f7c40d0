#pragma once
// Scene changes: one timed sequence at a time that may fade to white, pass through the scene
// "Loading", fetch the scene from its archive, clean up the old scene's sounds, timers,
// archives and widgets, load the target and fade back in.
#include <memory>
#include <string>

#include "framework/LoadMode.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

struct ArchiveDownload;
struct SceneLoadOperation;

class MgrLevel : public Behaviour {
public:
    // Loads the scene "Loading" by name (content/scenes/Loading.json).
    // The scene the loading modes pass through must be in the content.
    static void Describe(Description<MgrLevel>& d) { d.Uses(AssetKind::Scene, "Loading"); }

    static constexpr float kFadeWait = 0.3f;
    static constexpr float kBusyAfterLoad = 0.3f;
    static constexpr float kHoldProgress = 0.85f;  // a held load this far is ready
    static constexpr float kDownloadPart = 0.2f;   // of the progress, when an archive is fetched

    // False, doing nothing, while a change is in progress.
    bool LoadScene(const std::string& sceneName, float delay, LoadMode mode);
    bool busy() const { return busy_; }
    // The change's sequence is still running (busy may already be over in the loading modes).
    bool changeRunning() const { return IsSequenceRunning(change_); }
    const std::string& loadingSceneName() const { return sceneName_; }
    const std::string& baseLocation() const { return base_; }
    // How far the running change has come, 0..1, for the loading screen.
    float progress() const;

    // The exit dialog of the navigation (there is at most one): a change closes it.
    static void RegisterExitDialog(GameObject* dialog);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Waits in these sequences are frame loops on named values: GCC 12 destroys non-trivial
    // temporaries of a co_await expression twice (a capturing Until, a shared_ptr argument).
    enum class Kind { Plain, Fade, Loading, Stream, StreamFade, LoadingArchive };
    static Kind Choose(LoadMode mode, bool bundle, bool& finalFadeIn);
    // Whether the change could find its scene; else why not.
    bool CanLoad(const std::string& name, Kind kind, bool bundle, std::string& why) const;

    Sequence Plain(std::string name, float delay);
    Sequence Fade(std::string name, float delay);
    Sequence FadeInto(const std::string* name, float delay);
    Sequence ThroughLoading(std::string name, float delay, bool finalFadeIn, bool fromArchive);
    Sequence Stream(std::string name, float delay);
    Sequence StreamFade(std::string name, float delay);

    void Cleanup();
    // The scene now: from its archive under Bundle (the built-in file when that fails).
    bool LoadNow(const std::string& name);
    // An asynchronous load of the scene, from its archive under Bundle.
    std::shared_ptr<SceneLoadOperation> StartLoad(const std::string& name, bool allowActivation = true);
    std::shared_ptr<SceneLoadOperation> StartLoadFrom(const ArchiveDownload& download, const std::string& name,
                                                      bool allowActivation);
    std::shared_ptr<ArchiveDownload> StartDownload(const std::string& name);
    void ReleaseDownload(const std::string& name);
    // Whether the download brought the scene; if not, logged, and the change ends before
    // anything of the old scene went.
    bool Fetched(const ArchiveDownload& download, const std::string& name);
    // A load that failed after all: logged, and the loader free for the next change.
    void LoadFailed(const std::string& name);
    void OnSceneLoaded(const std::string& name);

    bool busy_ = false;
    std::string sceneName_;
    std::string base_;
    std::shared_ptr<ArchiveDownload> download_;
    std::shared_ptr<SceneLoadOperation> target_;  // the target's load, for the progress
    int listener_ = 0;
    SequenceHandle change_;
};
