#pragma once
// Timed input from a text file, one event a line:
//   T down X Y [FINGER]   T move X Y [FINGER]   T up X Y [FINGER]   T key NAME
// T in game seconds, X Y in screen pixels from the top-left corner; "#" starts a comment.
#include <string>
#include <vector>

#include "platform/core/Math.h"

class Input;

// A plain decimal number ("12", "-0.5", ".25"): no sign of +, hex, exponent, inf, nan, spaces or
// trailing text. False for anything else.
bool ParseDecimal(const std::string& text, double& out);

class InputScript {
public:
    enum class Kind { Down, Move, Up, Key };
    struct Entry {
        double time;
        Kind kind;
        Vec2 position;  // top-left origin, as written
        int finger = 0;
        std::string key;
    };

    // False with a message naming the line when the text is not a script.
    bool Parse(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    const std::vector<Entry>& entries() const { return entries_; }

    // Queues every event due by `time` that was not queued yet. A key is pressed and
    // released in one go.
    void FeedUntil(double time, Input& input, int screenHeight);
    bool finished() const { return next_ >= entries_.size(); }

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
};
