#include "platform/gesture/GestureModule.h"

#include <algorithm>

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
    auto held = [this](int id) {
        return std::find_if(fingers_.begin(), fingers_.end(), [&](const GestureFinger& f) { return f.id == id && f.down; });
    };
    auto lift = [this](GestureFinger& f) {
        f.down = false;
        Number();
        // The recognisers see the fingers as they were at this moment.
        events_.push_back({false, f, fingers_});
    };
    // In the order they happened: a finger may come up and go down again within one frame.
    for (const FingerEvent& e : input.fingerEvents()) {
        auto it = held(e.fingerId);
        if (e.phase == TouchPhase::Began) {
            if (it != fingers_.end()) continue;
            GestureFinger f;
            f.id = e.fingerId;
            f.position = f.previousPosition = f.startPosition = e.position;
            f.startTime = now;
            f.began = true;
            fingers_.push_back(f);
            Number();
            events_.push_back({true, fingers_.back(), {}});
            continue;
        }
        if (it == fingers_.end()) continue;
        it->position = e.position;
        if (e.phase == TouchPhase::Ended) lift(*it);
    }
    // A finger Input no longer reports (focus lost) is lifted where it was.
    for (auto& f : fingers_) {
        bool reported = std::any_of(input.touches().begin(), input.touches().end(),
                                    [&](const Touch& t) { return t.fingerId == f.id; });
        if (!reported && f.down) lift(f);
    }
    Number();
    if (!fingers_.empty()) lastPrimary_ = fingers_.front().position;
}

void GestureModule::Number() {
    // Among the fingers held; a lifted one keeps the index it had.
    int next = 0;
    for (auto& f : fingers_)
        if (f.down) f.index = next++;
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
