/*
 * Turns the process arguments into the fields of a CommandLine and rejects bad values before the
 * game starts. Parse walks the arguments once, left to right, and the small static checkers test
 * each kind of value; the first failure ends the walk with a one-line message. Repeating an option
 * overwrites its earlier value, except for the timed outputs, which pile up in two lists. A check
 * that depends on several options together runs after the walk, so option order does not matter.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/input/InputScript.h"

// The defaults and limits in this text are typed by hand. A change to the initialisers in
// CommandLine.h or to kHeadlessSeconds has to be repeated here.
const char* CommandLine::Usage() {
    return "usage: toyclaw [options]\n"
           "  --headless            no window, no sound device; the clock advances 1/fps per frame\n"
           "  --scene NAME          first scene (default: the game's first scene)\n"
           "  --seconds S           stop after S seconds of game time (headless: default 60)\n"
           "  --fps N               headless frames per second (default 60)\n"
           "  --seed N              seed of the random source (headless default 1)\n"
           "  --prefs FILE          save store file (default: the player's save folder)\n"
           "  --content DIR         baked content folder (default: found beside the executable)\n"
           "  --size WxH            screen size in pixels (default 1280x720)\n"
           "  --language CODE       system language the game sees (default: the system's)\n"
           "  --input FILE          timed input: \"T down X Y\", \"T move X Y\", \"T up X Y\", \"T key NAME\"\n"
           "  --autoplay            a built-in player that plays like a child, the whole road\n"
           "  --log FILE            every log line as \"<seconds> <log|warning|error> <text>\"; \"-\" for stdout\n"
           "  --renderer WHAT       what draws the window: auto (default; SDL's renderer when the machine has\n"
           "                        a GPU, else the game's own rasteriser into the window's surface), gpu or software\n"
           "  --draw                headless: draw every frame, as the window would\n"
           "  --audio-out FILE      write the sound mix to a WAV file (16-bit stereo, 48 kHz)\n"
           "  --screenshot T:FILE   PNG of the frame drawn T seconds into the run (repeatable)\n"
           "  --dump T:FILE         JSON of the world T seconds into the run (repeatable)\n"
           "  --check-content       list every missing name and exit 1 if there is one\n"
           "  --help, --version\n";
}

// Times, rates and sizes: plain decimals in a range (no hex, inf, nan, exponent or trailing text).
static bool ParseNumber(const std::string& s, double& out, double low, double high) {
    // Both ends of the range are accepted. The range test runs only once ParseDecimal has
    // succeeded, which matters because callers pass an uninitialised double.
    return ParseDecimal(s, out) && out >= low && out <= high;
}

// A run is a day at most; times and --seconds share the range.
constexpr double kMaxSeconds = 86400;

static bool ParseTimed(const std::string& v, TimedFile& out) {
    // The first colon splits the value, so the file part may hold colons itself: "2.5:C:\a.png"
    // gives 2.5 and "C:\a.png". A value such as "3:", with no file after the colon, is refused.
    auto colon = v.find(':');
    if (colon == std::string::npos || colon + 1 >= v.size()) return false;
    double t;
    if (!ParseNumber(v.substr(0, colon), t, 0, kMaxSeconds)) return false;
    out = {t, v.substr(colon + 1)};
    return true;
}

// A scene is named, never reached by a path.
static bool IsSceneName(const std::string& name) {
    // An empty name is refused too, since LoadFirstScene reads an empty scene as "use the
    // default". Two dots in a row are refused anywhere in the name, so "a..b" fails as well.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

static bool IsWholeNumber(const std::string& s, unsigned long long& out) {
    // The digits-only test comes first because strtoull would skip leading blanks and accept a
    // sign, turning "-1" into a huge number. Twenty digits is the length of the largest 64-bit
    // value; leading zeros count towards it.
    if (s.empty() || s.size() > 20 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would look
    // like a failure. Twenty nines pass the length test and are caught here.
    errno = 0;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return errno == 0;
}

// Fields set before the bad option keep their new values, so after a false return only the error
// is meaningful.
bool CommandLine::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            // Moving i past the value keeps the loop from reading it as an option. The next
            // argument is taken whatever it looks like: "--log --draw" logs to a file named
            // "--draw".
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") headless = true;
        else if (a == "--draw") draw = true;
        else if (a == "--help" || a == "-h") help = true;
        else if (a == "--version") version = true;
        else if (a == "--check-content") checkContent = true;
        else if (a == "--autoplay") autoplay = true;
        else if (a == "--scene") {
            if (!value(scene)) return false;
            if (!IsSceneName(scene)) {
                error = "--scene: \"" + scene + "\" is not a scene name (a name, not a path)";
                return false;
            }
        } else if (a == "--prefs") {
            if (!value(prefs)) return false;
            // OpenSaveStore takes an empty path to mean the player's own save folder, so an
            // explicit empty name must not get through.
            if (prefs.empty()) {
                error = "--prefs needs a file name";
                return false;
            }
        }
        else if (a == "--content") { if (!value(content)) return false; }
        else if (a == "--language") { if (!value(language)) return false; }
        else if (a == "--input") { if (!value(input)) return false; }
        else if (a == "--log") { if (!value(log)) return false; }
        else if (a == "--audio-out") { if (!value(audioOut)) return false; }
        else if (a == "--seconds" || a == "--fps") {
            if (!value(v)) return false;
            double n;
            bool isFps = a == "--fps";
            // The rate starts at 1 because a headless run divides by it for its frame length. Zero
            // seconds is allowed and gives a headless run of no frames.
            if (!ParseNumber(v, n, isFps ? 1 : 0, isFps ? 1000 : kMaxSeconds)) {
                error = a + ": \"" + v + "\" is not a number from " + (isFps ? "1 to 1000" : "0 to 86400");
                return false;
            }
            (isFps ? fps : seconds.emplace()) = n;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            unsigned long long n;
            if (!IsWholeNumber(v, n)) {
                error = "--seed: \"" + v + "\" is not a whole number";
                return false;
            }
            // Storing 0 still fills the optional, so "--seed 0" differs from giving no seed.
            seed = n;
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            unsigned long long w = 0, h = 0;
            // Anything after the second number fails the digit test: "1280x720x2" leaves "720x2"
            // as the height. The upper limit also guarantees that the casts to int below lose
            // nothing.
            if (x == std::string::npos || !IsWholeNumber(v.substr(0, x), w) || !IsWholeNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size: \"" + v + "\" is not WIDTHxHEIGHT (64 to 16384 pixels)";
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else if (a == "--renderer") {
            if (!value(v)) return false;
            if (v == "auto") renderer = WindowHost::Drawing::Auto;
            else if (v == "gpu") renderer = WindowHost::Drawing::Gpu;
            else if (v == "software") renderer = WindowHost::Drawing::Software;
            else {
                error = "--renderer: \"" + v + "\" is not auto, gpu or software";
                return false;
            }
        } else if (a == "--dump" || a == "--screenshot") {
            if (!value(v)) return false;
            TimedFile t;
            if (!ParseTimed(v, t)) {
                error = a + ": \"" + v + "\" is not T:FILE";
                return false;
            }
            (a == "--dump" ? dumps : screenshots).push_back(t);
        } else {
            error = "unknown option " + a + " (see --help)";
            return false;
        }
    }
    // Outputs due after the run has ended would silently never be written.
    if (headless || seconds) {
        // A window run without --seconds has no known end, so its output times are not checked.
        // With --headless alone the end is 60, and "--dump 70:a.json" is refused. The small
        // tolerance lets an output fall exactly on the end.
        double end = seconds ? *seconds : kHeadlessSeconds;
        for (auto* list : {&dumps, &screenshots})
            for (const TimedFile& t : *list)
                if (t.time > end + 1e-9) {
                    // Only the two numbers go through the fixed buffer; the file name is joined as
                    // a string, so a long path is not cut.
                    char text[64];
                    std::snprintf(text, sizeof text, "%g s is after the run's end at %g s", t.time, end);
                    error = std::string(list == &dumps ? "--dump " : "--screenshot ") + t.file + ": " + text;
                    return false;
                }
    }
    return true;
}
