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
    pressed_.clear();
    released_.clear();
    for (auto& f : fingers_) {
        f.began = false;
        f.previousPosition = f.position;
    }
    for (const Touch& t : input.touches()) {
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const GestureFinger& f) { return f.id == t.fingerId; });
        if (it == fingers_.end()) {
            GestureFinger f;
            f.id = t.fingerId;
            f.position = f.previousPosition = f.startPosition = t.position;
            f.startTime = now;
            f.began = true;
            fingers_.push_back(f);
            it = fingers_.end() - 1;
        }
        it->position = t.position;
        // A touch that began and ended within one frame is both pressed and released.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) it->down = false;
    }
    // A finger Input no longer reports (focus lost) is lifted where it was.
    for (auto& f : fingers_) {
        bool reported = std::any_of(input.touches().begin(), input.touches().end(),
                                    [&](const Touch& t) { return t.fingerId == f.id; });
        if (!reported) f.down = false;
    }
    for (size_t i = 0; i < fingers_.size(); ++i) {
        GestureFinger& f = fingers_[i];
        f.index = static_cast<int>(i);
        if (f.began) pressed_.push_back(f);
        if (!f.down) released_.push_back(f);
    }
    if (!fingers_.empty()) lastPrimary_ = fingers_.front().position;
}

void GestureModule::Dispatch() {
    uint64_t frame = runtime_.clock().frameCount();
    if (dispatchedFrame_ == frame) return;
    dispatchedFrame_ = frame;

    // Copies: handlers may add or remove listeners, inputs and recognisers.
    auto raise = [this](const std::vector<GestureFinger>& list, const std::vector<std::pair<int, FingerHandler>>& handlers,
                        Event GestureInput::*event) {
        for (const GestureFinger& f : list) {
            auto hs = handlers;
            for (auto& [id, h] : hs) h(f);
            auto ins = inputs_;
            for (auto& r : ins)
                if (GestureInput* g = r.get(); g && g->isActiveAndEnabled()) {
                    g->lastFinger = f;
                    (g->*event).Invoke();
                }
        }
    };
    raise(pressed_, downHandlers_, &GestureInput::onFingerDown);
    auto recs = recognizers_;
    for (auto& r : recs)
        if (DragRecognizer* d = r.get(); d && d->isActiveAndEnabled()) d->Recognize(fingers_);
    raise(released_, upHandlers_, &GestureInput::onFingerUp);
}

void GestureModule::Suspend() {
    auto recs = recognizers_;
    for (auto& r : recs)
        if (DragRecognizer* d = r.get()) d->Cancel();
}
