#include "platform/input/Input.h"

#include <algorithm>

void Input::ReleaseAll() {
    for (auto& f : fingers_) queue_.push_back({EventKind::Up, f.id, f.position, {}});
    for (auto& k : held_) queue_.push_back({EventKind::KeyUp, 0, {}, k});
}

void Input::BeginFrame() {
    // Fingers that ended last frame are gone now.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.ended; }),
                   fingers_.end());
    for (auto& f : fingers_) {
        f.began = f.moved = false;
        f.previous = f.position;
    }
    down_.clear();
    up_.clear();
    events_.clear();
    auto record = [this](int finger, TouchPhase phase, Vec2 position) {
        if (phase == TouchPhase::Moved) {
            auto last = std::find_if(events_.rbegin(), events_.rend(), [&](const FingerEvent& e) { return e.fingerId == finger; });
            if (last != events_.rend() && last->phase == TouchPhase::Moved) events_.erase(std::next(last).base());
        }
        events_.push_back({finger, phase, position});
    };
    primaryDown_ = primaryUp_ = false;

    for (auto& e : queue_) {
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.finger; });
        switch (e.kind) {
            case EventKind::Down:
                if (it == fingers_.end()) {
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
                if (!held_.count(e.key)) down_.insert(e.key);
                held_.insert(e.key);
                break;
            case EventKind::KeyUp:
                if (held_.erase(e.key)) up_.insert(e.key);
                break;
        }
    }
    queue_.clear();

    touches_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.previous;
        t.phase = f.ended ? TouchPhase::Ended : f.began ? TouchPhase::Began : f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        touches_.push_back(t);
    }
}
