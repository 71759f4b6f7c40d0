#include "platform/gesture/GestureModule.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/Runtime.h"
#include "platform/gesture/DragRecognizer.h"
#include "platform/gesture/GestureInput.h"

const GestureFinger* GestureModule::FindFinger(int index) const {
    for (auto& f : fingers_)
        if (f.index == index && f.down) return &f;
    return nullptr;
}

Vec2 GestureModule::FingerPosition(int index) const {
    if (const GestureFinger* f = FindFinger(index)) return f->position;
    return index == 0 ? lastPrimary_ : Vec2{};
}

int GestureModule::AddFingerDownListener(FingerHandler handler) {
    downHandlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

int GestureModule::AddFingerUpListener(FingerHandler handler) {
    upHandlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

void GestureModule::RemoveListener(int id) {
    auto drop = [id](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [id](auto& h) { return h.first == id; }), list.end());
    };
    drop(downHandlers_);
    drop(upHandlers_);
}

GestureInput* GestureModule::activeInput() const {
    for (auto& r : inputs_)
        if (GestureInput* g = r.get(); g && g->isActiveAndEnabled()) return g;
    return nullptr;
}

void GestureModule::Register(GestureInput& input) {
    if (std::find(inputs_.begin(), inputs_.end(), &input) == inputs_.end()) inputs_.push_back(Ref<GestureInput>(input));
}

void GestureModule::Unregister(GestureInput& input) {
    inputs_.erase(std::remove_if(inputs_.begin(), inputs_.end(),
                                 [&](const Ref<GestureInput>& r) { return !r || r.get() == &input; }),
                  inputs_.end());
}

void GestureModule::Register(DragRecognizer& recognizer) {
    if (std::find(recognizers_.begin(), recognizers_.end(), &recognizer) == recognizers_.end())
        recognizers_.push_back(Ref<DragRecognizer>(recognizer));
}

void GestureModule::Unregister(DragRecognizer& recognizer) {
    recognizers_.erase(std::remove_if(recognizers_.begin(), recognizers_.end(),
                                      [&](const Ref<DragRecognizer>& r) { return !r || r.get() == &recognizer; }),
                       recognizers_.end());
}

void GestureModule::OnInput() {
    steps_ = 0;
    const Input& input = runtime_.input();
    double now = runtime_.clock().realTime();
    // Fingers lifted last frame are gone; the others keep their order of touching.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const GestureFinger& f) { return !f.down; }),
                   fingers_.end());
    events_.clear();
    for (auto& f : fingers_) {
        f.began = false;
        f.previousPosition = f.position;
    }
    // Held fingers by id, and the count held: a new finger's index is the count before it.
    std::unordered_map<int, size_t> held;
    int heldCount = 0;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        held[fingers_[i].id] = i;
        ++heldCount;
        ++steps_;
    }
    auto lift = [&](size_t at) {
        GestureFinger& f = fingers_[at];
        f.down = false;
        held.erase(f.id);
        --heldCount;
        // The recognisers see the fingers as they were at this moment.
        Number();
        events_.push_back({false, f, fingers_});
    };
    // In the order they happened: a finger may come up and go down again within one frame.
    for (const FingerEvent& e : input.fingerEvents()) {
        ++steps_;
        auto it = held.find(e.fingerId);
        if (e.phase == TouchPhase::Began) {
            if (it != held.end()) continue;
            GestureFinger f;
            f.id = e.fingerId;
            f.position = f.previousPosition = f.startPosition = e.position;
            f.startTime = now;
            f.began = true;
            f.index = heldCount++;
            held[f.id] = fingers_.size();
            fingers_.push_back(f);
            events_.push_back({true, fingers_.back(), {}});
            continue;
        }
        if (it == held.end()) continue;
        fingers_[it->second].position = e.position;
        if (e.phase == TouchPhase::Ended) lift(it->second);
    }
    // A finger Input no longer reports (focus lost) is lifted where it was.
    std::unordered_set<int> reported;
    for (const Touch& t : input.touches()) {
        reported.insert(t.fingerId);
        ++steps_;
    }
    for (size_t i = 0; i < fingers_.size(); ++i) {
        ++steps_;
        if (fingers_[i].down && !reported.count(fingers_[i].id)) lift(i);
    }
    Number();
    if (!fingers_.empty()) lastPrimary_ = fingers_.front().position;
}

void GestureModule::Number() {
    // Among the fingers held; a lifted one keeps the index it had.
    int next = 0;
    for (auto& f : fingers_) {
        ++steps_;
        if (f.down) f.index = next++;
    }
}

void GestureModule::Dispatch() {
    uint64_t frame = runtime_.clock().frameCount();
    if (dispatchedFrame_ == frame) return;
    dispatchedFrame_ = frame;

    // Copies: handlers may add or remove listeners, inputs and recognisers.
    auto raise = [this](const GestureFinger& f, const std::vector<std::pair<int, FingerHandler>>& handlers,
                        Event GestureInput::*event) {
        auto hs = handlers;
        for (auto& [id, h] : hs) h(f);
        auto ins = inputs_;
        for (auto& r : ins)
            if (GestureInput* g = r.get(); g && g->isActiveAndEnabled()) {
                g->lastFinger = f;
                (g->*event).Invoke();
            }
    };
    auto recognize = [this](const std::vector<GestureFinger>& fingers) {
        auto recs = recognizers_;
        for (auto& r : recs)
            if (DragRecognizer* d = r.get(); d && d->isActiveAndEnabled()) d->Recognize(fingers);
    };
    // Downs, then the recognisers, then ups; a lift the recognisers see as it happened, so a
    // drag ends before the same finger touches again.
    auto events = std::move(events_);
    events_.clear();
    bool recognizedSince = false;
    for (const Raised& e : events) {
        if (e.down) {
            raise(e.finger, downHandlers_, &GestureInput::onFingerDown);
            recognizedSince = false;
            continue;
        }
        recognize(e.fingers);
        recognizedSince = true;
        raise(e.finger, upHandlers_, &GestureInput::onFingerUp);
    }
    if (!recognizedSince) recognize(fingers_);
}

void GestureModule::Suspend() {
    auto recs = recognizers_;
    for (auto& r : recs)
        if (DragRecognizer* d = r.get()) d->Cancel();
}
