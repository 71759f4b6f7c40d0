/*
 * Turns queued finger and key events into one frame's input state. BeginFrame first clears what
 * belonged to the last frame, then replays the queue in order, updating fingers, keys and the
 * primary pointer, and finally builds the touch list from where each finger ended up. ReleaseAll
 * only queues more events, so its releases show at the next BeginFrame.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace {

// The place kept for a finger id, or null.
size_t* Find(std::vector<std::pair<int, size_t>>& index, int id) {
    for (auto& [key, place] : index)
        if (key == id) return &place;
    return nullptr;
}

void Set(std::vector<std::pair<int, size_t>>& index, int id, size_t place) {
    if (size_t* p = Find(index, id)) *p = place;
    else index.emplace_back(id, place);
}

}  // namespace

// Lifts each finger where it last was; the ups pass through the same checks as real ones, so a
// real up arriving later finds nothing held and is ignored.
void Input::ReleaseAll() {
    for (auto& f : fingers_) queue_.push_back({EventKind::Up, f.id, f.position, {}});
    for (auto& k : held_) queue_.push_back({EventKind::KeyUp, 0, {}, k});
}

void Input::BeginFrame() {
    // Fingers that ended last frame are gone now.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.ended; }),
                   fingers_.end());
    steps_ = 0;
    // Erasing lifted fingers shifts the places of those after them, so the index is rebuilt.
    fingerIndex_.clear();
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        f.began = f.moved = false;
        f.previous = f.position;
        Set(fingerIndex_, f.id, i);
        ++steps_;
    }
    down_.clear();
    up_.clear();
    events_.clear();
    // A move that a later move of the same finger replaces is dropped when the frame's events
    // are complete: found through each finger's last event, not by searching back.
    lastEvent_.clear();
    replaced_.clear();
    auto record = [&](int finger, TouchPhase phase, Vec2 position) {
        ++steps_;
        size_t* last = Find(lastEvent_, finger);
        // Began, Moved, Moved, Ended becomes Began, Moved, Ended: only the later move stays. A
        // press or lift between two moves keeps both.
        if (phase == TouchPhase::Moved && last && events_[*last].phase == TouchPhase::Moved) replaced_[*last] = true;
        Set(lastEvent_, finger, events_.size());
        events_.push_back({finger, phase, position});
        replaced_.push_back(false);
    };
    primaryDown_ = primaryUp_ = false;

    for (auto& e : queue_) {
        ++steps_;
        size_t* found = Find(fingerIndex_, e.finger);
        // Looked up afresh for each event, since adding a finger may reallocate the list.
        auto it = !found ? fingers_.end() : fingers_.begin() + static_cast<long>(*found);
        switch (e.kind) {
            case EventKind::Down:
                if (it == fingers_.end()) {
                    Set(fingerIndex_, e.finger, fingers_.size());
                    fingers_.push_back({e.finger, e.position, e.position, true, false, false});
                    record(e.finger, TouchPhase::Began, e.position);
                } else if (it->ended) {
                    // Lifted and put down again within the frame: a new press.
                    *it = {e.finger, e.position, e.position, true, false, false};
                    record(e.finger, TouchPhase::Began, e.position);
                } else {
                    it->moved = it->moved || !(it->position == e.position);
                    it->position = e.position;
                    record(e.finger, TouchPhase::Moved, e.position);
                }
                // The first finger down becomes primary and stays so until it lifts; another
                // finger still held then does not take over without a new down event.
                if (primaryFinger_ < 0) {
                    primaryFinger_ = e.finger;
                    primaryHeld_ = primaryDown_ = true;
                    primaryPosition_ = e.position;
                }
                break;
            case EventKind::Move:
                if (it != fingers_.end() && !it->ended) {
                    it->moved = it->moved || !(it->position == e.position);
                    it->position = e.position;
                    record(e.finger, TouchPhase::Moved, e.position);
                }
                if (e.finger == primaryFinger_ || (primaryFinger_ < 0 && e.finger == kMouseFinger))
                    primaryPosition_ = e.position;
                break;
            case EventKind::Up:
                if (it != fingers_.end() && !it->ended) {
                    it->position = e.position;
                    it->ended = true;
                    record(e.finger, TouchPhase::Ended, e.position);
                }
                if (e.finger == primaryFinger_) {
                    primaryFinger_ = -1;
                    primaryHeld_ = false;
                    primaryUp_ = true;
                    primaryPosition_ = e.position;
                }
                break;
            case EventKind::KeyDown:
                // A repeated down for a held key is not a new press. A key pressed and released
                // within the frame is in both down_ and up_, but no longer in held_.
                if (!held_.count(e.key)) down_.insert(e.key);
                held_.insert(e.key);
                break;
            case EventKind::KeyUp:
                if (held_.erase(e.key)) up_.insert(e.key);
                break;
        }
    }
    queue_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < events_.size(); ++i)
        if (!replaced_[i]) events_[kept++] = events_[i];
    events_.resize(kept);

    touches_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // For a finger new this frame this counts from its press: down at x = 10, then moved to
        // 14, gives 4 with phase Began.
        t.deltaPosition = f.position - f.previous;
        // Ended wins, so a tap within one frame shows here only as Ended, while events_ holds both
        // its Began and its Ended.
        t.phase = f.ended ? TouchPhase::Ended : f.began ? TouchPhase::Began : f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        touches_.push_back(t);
        ++steps_;
    }
}
