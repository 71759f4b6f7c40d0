#pragma once
// Touches, mouse and keys as the game reads them in a frame. Backends (the window, an input
// script, the autoplayer) queue events; the runtime applies them at the start of each frame.
// Positions are screen pixels with the origin at the bottom-left, y up.
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// One finger going down, moving or coming up, as it happened within the frame.
struct FingerEvent {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;  // Began, Moved or Ended
    Vec2 position;
};

class Input {
public:
    // The mouse is finger 0; touch screens use 1 and up.
    static constexpr int kMouseFinger = 0;

    void QueueFingerDown(int finger, Vec2 position) { queue_.push_back({EventKind::Down, finger, position, {}}); }
    void QueueFingerMove(int finger, Vec2 position) { queue_.push_back({EventKind::Move, finger, position, {}}); }
    void QueueFingerUp(int finger, Vec2 position) { queue_.push_back({EventKind::Up, finger, position, {}}); }
    void QueueKeyDown(const std::string& key) { queue_.push_back({EventKind::KeyDown, 0, {}, key}); }
    void QueueKeyUp(const std::string& key) { queue_.push_back({EventKind::KeyUp, 0, {}, key}); }
    // Drops every held finger and key (focus lost).
    void ReleaseAll();

    // Applies the queued events: what the game sees in this frame.
    void BeginFrame();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    // Each finger's state at the end of the frame: a finger that came up and went down again
    // within the frame shows only its new press (fingerEvents() has both).
    const std::vector<Touch>& touches() const { return touches_; }
    // This frame's finger downs, moves and ups in the order they happened, so a release and a
    // press elsewhere within one frame both count. Moves of a finger between its downs and ups
    // are merged into one, at the place of the last. Hovering mouse moves are left out.
    const std::vector<FingerEvent>& fingerEvents() const { return events_; }
    // The first finger acts as the mouse, as on a phone.
    bool GetMouseButton(int button) const { return button == 0 && primaryHeld_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && primaryDown_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && primaryUp_; }
    Vec2 mousePosition() const { return primaryPosition_; }

    // Key names: "Escape", "Return", "Space", "M", "F11", "Left"... Escape is also the back key.
    bool GetKey(const std::string& key) const { return held_.count(key) > 0; }
    bool GetKeyDown(const std::string& key) const { return down_.count(key) > 0; }
    bool GetKeyUp(const std::string& key) const { return up_.count(key) > 0; }
    bool anyKeyDown() const { return !down_.empty() || primaryDown_; }
    bool backKeyDown() const { return GetKeyDown("Escape"); }
    // Finger records visited by the last BeginFrame: grows with the fingers and events, never
    // with their product (thousands of fingers held stay cheap).
    size_t bookkeepingSteps() const { return steps_; }

private:
    enum class EventKind { Down, Move, Up, KeyDown, KeyUp };
    struct QueuedEvent {
        EventKind kind;
        int finger;
        Vec2 position;
        std::string key;
    };
    struct Finger {
        int id;
        Vec2 position, previous;
        bool began, ended, moved;
    };
    std::vector<QueuedEvent> queue_;
    std::vector<Finger> fingers_;
    // id -> place in fingers_, and id -> its last event this frame: a few fingers, so flat
    // lists kept from frame to frame.
    std::vector<std::pair<int, size_t>> fingerIndex_, lastEvent_;
    std::vector<bool> replaced_;  // by event: a later move of the same finger replaces it
    size_t steps_ = 0;
    std::vector<Touch> touches_;
    std::vector<FingerEvent> events_;
    std::set<std::string> held_, down_, up_;
    bool primaryHeld_ = false, primaryDown_ = false, primaryUp_ = false;
    int primaryFinger_ = -1;
    Vec2 primaryPosition_;
};
