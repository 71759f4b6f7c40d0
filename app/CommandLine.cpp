#include "app/CommandLine.h"

#include <cstdlib>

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
           "  --autoplay            a built-in player that plays like a child: steers, drops, taps on\n"
           "  --log FILE            every log line as \"<seconds> <log|warning|error> <text>\"; \"-\" for stdout\n"
           "  --draw                headless: draw every frame, as the window would\n"
           "  --audio-out FILE      write the sound mix to a WAV file (16-bit stereo, 48 kHz)\n"
           "  --screenshot T:FILE   PNG of the frame drawn at game time T (repeatable)\n"
           "  --dump T:FILE         JSON of the world at game time T (repeatable)\n"
           "  --check-content       list every missing name and exit 1 if there is one\n"
           "  --help, --version\n";
}

static bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

static bool ParseTimed(const std::string& v, TimedFile& out) {
    auto colon = v.find(':');
    if (colon == std::string::npos || colon + 1 >= v.size()) return false;
    double t;
    if (!ParseNumber(v.substr(0, colon), t) || t < 0) return false;
    out = {t, v.substr(colon + 1)};
    return true;
}

bool CommandLine::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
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
        else if (a == "--scene") { if (!value(scene)) return false; }
        else if (a == "--prefs") { if (!value(prefs)) return false; }
        else if (a == "--content") { if (!value(content)) return false; }
        else if (a == "--language") { if (!value(language)) return false; }
        else if (a == "--input") { if (!value(input)) return false; }
        else if (a == "--log") { if (!value(log)) return false; }
        else if (a == "--audio-out") { if (!value(audioOut)) return false; }
        else if (a == "--seconds" || a == "--fps" || a == "--seed") {
            if (!value(v)) return false;
            double n;
            if (!ParseNumber(v, n) || n < 0 || (a == "--fps" && (n < 1 || n > 1000))) {
                error = a + ": \"" + v + "\" is not a valid number";
                return false;
            }
            if (a == "--seconds") seconds = n;
            else if (a == "--fps") fps = n;
            else {
                if (n != static_cast<double>(static_cast<unsigned long long>(n))) {
                    error = "--seed: \"" + v + "\" is not a whole number";
                    return false;
                }
                seed = static_cast<unsigned long long>(n);
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            double w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384) {
                error = "--size: \"" + v + "\" is not WIDTHxHEIGHT (64 to 16384 pixels)";
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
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
    return true;
}
