/*
 * Turns a text script into events sorted by time and hands them to Input's queue as game time
 * reaches them. Parse fills entries_ and rewinds next_; FeedUntil then only moves next_ forward,
 * so a script plays once per Parse. Positions stay as written until FeedUntil flips them, since
 * the screen height arrives only there.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/input/Input.h"

bool ParseDecimal(const std::string& text, double& out) {
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    size_t digits = 0, points = 0;
    for (size_t j = i; j < text.size(); ++j) {
        if (text[j] >= '0' && text[j] <= '9') ++digits;
        else if (text[j] == '.') ++points;
        else return false;
    }
    // The sign is not counted in the 64 characters. "5." and ".5" pass; "-" and "." have no digit
    // and fail.
    if (digits == 0 || points > 1 || text.size() - i > 64) return false;
    // The characters are checked, so the C locale's strtod reads all of them.
    out = std::strtod(text.c_str(), nullptr);
    return std::isfinite(out);
}

namespace {
// A day of game time at most; positions well beyond any screen are a mistake in the script.
constexpr double kMaxTime = 86400, kMaxPixels = 1e6;
// Fits an int and is exact in a double, so casting a checked finger number loses nothing.
constexpr long kMaxFinger = 1 << 20;
}  // namespace

bool InputScript::Parse(const std::string& text, std::string& error) {
    entries_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Cut before the line is split, so a key name cannot contain "#". Lines left blank are
        // skipped but still counted, which keeps error messages on the file's own numbering.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string timeText, kind;
        if (!(ls >> timeText)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        Entry e{};
        if (!ParseDecimal(timeText, e.time) || e.time < 0 || e.time > kMaxTime)
            return fail("\"" + timeText + "\" is not a time in seconds (0 to 86400)");
        if (!(ls >> kind)) return fail("missing the event (down, move, up or key)");
        if (kind == "key") {
            e.kind = Kind::Key;
            if (!(ls >> e.key)) return fail("key needs a key name");
        } else if (kind == "down" || kind == "move" || kind == "up") {
            e.kind = kind == "down" ? Kind::Down : kind == "move" ? Kind::Move : Kind::Up;
            std::string xText, yText, fingerText;
            double x = 0, y = 0, finger = 0;
            if (!(ls >> xText >> yText) || !ParseDecimal(xText, x) || !ParseDecimal(yText, y) ||
                std::abs(x) > kMaxPixels || std::abs(y) > kMaxPixels)
                return fail(kind + " needs X and Y in pixels");
            // Without this last field finger stays 0, Input's mouse finger. "2.0" passes as 2,
            // while "1.5" fails the floor test.
            if (ls >> fingerText && (!ParseDecimal(fingerText, finger) || finger != std::floor(finger) || finger < 0 ||
                                     finger > kMaxFinger))
                return fail("\"" + fingerText + "\" is not a finger number (0 to " + std::to_string(kMaxFinger) + ")");
            e.position = {static_cast<float>(x), static_cast<float>(y)};
            e.finger = static_cast<int>(finger);
        } else {
            return fail("unknown event \"" + kind + "\" (down, move, up or key)");
        }
        std::string extra;
        if (ls >> extra) return fail("unexpected \"" + extra + "\"");
        entries_.push_back(e);
    }
    // FeedUntil stops at the first entry not yet due, so the entries must be in time order.
    // Stability keeps a down written before an up at the same time in that order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return true;
}

bool InputScript::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!Parse(ss.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::FeedUntil(double time, Input& input, int screenHeight) {
    // The margin absorbs rounding in summed frame times: ten steps of 0.1 give just under 1, and
    // an event at 1 is still due.
    while (next_ < entries_.size() && entries_[next_].time <= time + 1e-9) {
        const Entry& e = entries_[next_++];
        // Flips to Input's bottom-left origin: with a height of 1080, y 100 becomes 980.
        Vec2 p{e.position.x, static_cast<float>(screenHeight) - e.position.y};
        switch (e.kind) {
            case Kind::Down: input.QueueFingerDown(e.finger, p); break;
            case Kind::Move: input.QueueFingerMove(e.finger, p); break;
            case Kind::Up: input.QueueFingerUp(e.finger, p); break;
            case Kind::Key:
                input.QueueKeyDown(e.key);
                input.QueueKeyUp(e.key);
                break;
        }
    }
}
