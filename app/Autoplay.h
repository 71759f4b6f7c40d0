#pragma once
// A built-in player that plays a machine like a child: it waits for the balls to settle,
// steers the claw over the nearest catchable ball with the joystick as a finger would
// (down, a drag past the dead zone, up), taps the red button, and taps to close panels.
// Once a visit, when the coins buy a theme it does not own yet, it opens the theme shop between
// drops, taps the cheapest such theme and plays on in it. Every few catches it opens the
// album between drops, looks at it for a moment and leaves it by its back button. On a first
// visit, while the guide holds the red button, it tries the joystick before it drops.
// Outside the machine it walks the game's road as a child would: it waits out the splash, taps
// the logo and the title's start button once they take taps, brings the first machine to the
// centre of the carousel and taps it; every second visit it opens that machine's album from
// its showcase first, taps a toy it owns and leaves by the album's back button; once, it opens
// the carousel's present box. It never touches a home button or the back key.
// It feeds the runtime's input before each frame, so the game sees only fingers.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/objects/Object.h"

class CollectionManage;
class CollectionOpenBtn;
class GameObject;
class SlideMachinePanel;
class GameManage;
class MachinTheme;
class Runtime;
class ThemeShop;
class Transform;

class Autoplay {
public:
    // Queues this frame's fingers; call before Runtime::Frame.
    void BeforeFrame(Runtime& rt);
    int drops() const { return drops_; }
    int shopVisits() const { return shopVisits_; }
    int albumVisits() const { return albumVisits_; }
    int visits() const { return visits_; }                // machine visits begun
    int albumScenes() const { return albumScenes_; }      // album scenes opened from the carousel

    static constexpr const char* kMachineScene = "e_01";  // the one machine that is built
    static constexpr int kVisitsPerAlbumScene = 2;
    static constexpr double kAlbumSceneLook = 3;  // seconds in the album scene
    static constexpr double kLost = 20;            // seconds in a scene it knows nothing in

    static constexpr int kCatchesPerAlbumLook = 5;
    static constexpr double kAlbumLook = 2.5;  // seconds spent looking at the album

private:
    enum class Phase { Wait, Steer, Settle, Drop, Rising };
    static constexpr int kStickFinger = 11, kButtonFinger = 12, kTapFinger = 13;

    void Tap(Runtime& rt, int finger, Vec2 at);
    bool FindTarget(Runtime& rt, float clawX, float& targetX);
    // The cheapest theme the coins buy and that is not owned; none if there is none.
    static MachinTheme* ThemeToBuy(const ThemeShop& shop);
    // Between drops: opens the shop if a theme is to be bought (once a visit).
    bool VisitShop(Runtime& rt, ThemeShop& shop);
    // The shop is open: tap the chosen entry once it takes taps, then wait for the shop to close
    // (or close it if nothing happens).
    void Shop(Runtime& rt, ThemeShop& shop, double now);
    // Between drops: opens the album when enough catches came since the last look.
    bool VisitAlbum(Runtime& rt, CollectionOpenBtn& button, int catches, double now);
    // Balls frozen in a hail's ice: the child taps the block until it cracks.
    bool TapIce(Runtime& rt, double now);
    // The album is open: look, then tap its back button (again if the tap was not taken).
    void Album(Runtime& rt, CollectionOpenBtn& button, double now);

    // Outside a machine: the scenes of the road. Each returns true when it knew the scene.
    void Road(Runtime& rt, double now);
    bool Carousel(Runtime& rt, SlideMachinePanel& panel, double now);
    void AlbumScene(Runtime& rt, CollectionManage& album, double now);
    // Taps an object where it is drawn; false when it is not on the screen.
    bool TapObject(Runtime& rt, const GameObject& object);
    // A tap at most every `gap` seconds, so a tap not taken is tried again, not repeated each frame.
    bool TapDue(double now, double gap) const { return now - lastRoadTap_ > gap; }

    Phase phase_ = Phase::Wait;
    double phaseStart_ = 0;
    double lastPanelTap_ = 0;
    double lastIceTap_ = 0;
    double blockedSince_ = -1;
    bool stickDown_ = false;
    int steerSign_ = 0;
    float targetX_ = 0;
    int drops_ = 0;
    int pendingUp_ = -1;  // a finger to lift on the next frame
    Vec2 pendingUpAt_;
    // Where recent drops came up empty (a ball out of the claw's reach, wedged in a corner):
    // a child tries somewhere else next.
    std::vector<float> missed_;
    bool judged_ = false;
    Ref<GameManage> machine_;   // the visit being played
    bool shopVisited_ = false;  // this visit's one look into the shop
    Ref<MachinTheme> buying_;
    bool entryTapped_ = false;
    double shopSince_ = -1;
    int shopVisits_ = 0;
    int albumCatches_ = 0;      // the catches at the last look into the album
    double albumSince_ = -1;
    int albumVisits_ = 0;
    // The road.
    std::string scene_;          // the scene the road step last saw
    double sceneSince_ = 0;      // since when
    double lastRoadTap_ = -10;
    bool lostLogged_ = false;
    double unknownSince_ = -1;
    int presentTries_ = 0;
    double confirmTapAt_ = -10;  // real time of the last tap on a dialog
    int visits_ = 0;
    int albumScenes_ = 0;
    int albumSceneAtVisit_ = 0;  // the visit count at the last album scene
    bool toyTapped_ = false;
};
