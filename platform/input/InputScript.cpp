#include "platform/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/input/Input.h"

bool InputScript::Parse(const std::string& text, std::string& error) {
    entries_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string timeText, kind;
        if (!(ls >> timeText)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        Entry e{};
        try {
            size_t used = 0;
            e.time = std::stod(timeText, &used);
            if (used != timeText.size() || e.time < 0) return fail("\"" + timeText + "\" is not a time in seconds");
        } catch (...) {
            return fail("\"" + timeText + "\" is not a time in seconds");
        }
        if (!(ls >> kind)) return fail("missing the event (down, move, up or key)");
        if (kind == "key") {
            e.kind = Kind::Key;
            if (!(ls >> e.key)) return fail("key needs a key name");
        } else if (kind == "down" || kind == "move" || kind == "up") {
            e.kind = kind == "down" ? Kind::Down : kind == "move" ? Kind::Move : Kind::Up;
            if (!(ls >> e.position.x >> e.position.y)) return fail(kind + " needs X and Y in pixels");
            if (!(ls >> e.finger)) e.finger = 0;
        } else {
            return fail("unknown event \"" + kind + "\" (down, move, up or key)");
        }
        std::string extra;
        if (ls >> extra) return fail("unexpected \"" + extra + "\"");
        entries_.push_back(e);
    }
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
    while (next_ < entries_.size() && entries_[next_].time <= time + 1e-9) {
        const Entry& e = entries_[next_++];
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
