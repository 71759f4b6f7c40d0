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

namespace {

using Handlers = std::vector<std::pair<int, GestureModule::FingerHandler>>;

void AddTo(std::shared_ptr<const Handlers>& list, int id, GestureModule::FingerHandler handler) {
    auto next = list ? std::make_shared<Handlers>(*list) : std::make_shared<Handlers>();
    next->push_back({id, std::move(handler)});
    list = std::move(next);
}

void RemoveFrom(std::shared_ptr<const Handlers>& list, int id) {
    if (!list || std::none_of(list->begin(), list->end(), [id](auto& h) { return h.first == id; })) return;
    auto next = std::make_shared<Handlers>(*list);
    next->erase(std::remove_if(next->begin(), next->end(), [id](auto& h) { return h.first == id; }), next->end());
    list = next->empty() ? nullptr : std::move(next);
}

}  // namespace

int GestureModule::AddFingerDownListener(FingerHandler handler) {
    AddTo(downHandlers_, nextId_, std::move(handler));
    return nextId_++;
}

int GestureModule::AddFingerUpListener(FingerHandler handler) {
    AddTo(upHandlers_, nextId_, std::move(handler));
    return nextId_++;
}

void GestureModule::RemoveListener(int id) {
    RemoveFrom(downHandlers_, id);
    RemoveFrom(upHandlers_, id);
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

GestureModule::Raised& GestureModule::NextRaised() {
    if (raisedCount_ == events_.size()) events_.emplace_back();
    return events_[raisedCount_++];
}

void GestureModule::OnInput() {
    steps_ = 0;
    const Input& input = runtime_.input();
    double now = runtime_.clock().realTime();
    // Fingers lifted last frame are gone; the others keep their order of touching.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const GestureFinger& f) { return !f.down; }),
                   fingers_.end());
    raisedCount_ = 0;
    for (auto& f : fingers_) {
        f.began = false;
        f.previousPosition = f.position;
    }
    // The count held: a new finger's index is the count before it. A finger id is held by at
    // most one finger that is down (a lifted one may share it within the frame).
    int heldCount = 0;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        ++heldCount;
        ++steps_;
    }
    auto heldAt = [this](int id) {
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i].down && fingers_[i].id == id) return i;
        return fingers_.size();
    };
    auto lift = [&](size_t at) {
        GestureFinger& f = fingers_[at];
        f.down = false;
        --heldCount;
        // The recognisers see the fingers as they were at this moment.
        Number();
        Raised& r = NextRaised();
        r.down = false;
        r.finger = f;
        r.fingers.assign(fingers_.begin(), fingers_.end());
    };
    // In the order they happened: a finger may come up and go down again within one frame.
    for (const FingerEvent& e : input.fingerEvents()) {
        ++steps_;
        size_t at = heldAt(e.fingerId);
        if (e.phase == TouchPhase::Began) {
            if (at != fingers_.size()) continue;
            GestureFinger f;
            f.id = e.fingerId;
            f.position = f.previousPosition = f.startPosition = e.position;
            f.startTime = now;
            f.began = true;
            f.index = heldCount++;
            fingers_.push_back(f);
            Raised& r = NextRaised();
            r.down = true;
            r.finger = fingers_.back();
            r.fingers.clear();
            continue;
        }
        if (at == fingers_.size()) continue;
        fingers_[at].position = e.position;
        if (e.phase == TouchPhase::Ended) lift(at);
    }
    // A finger Input no longer reports (focus lost) is lifted where it was.
    const auto& touches = input.touches();
    steps_ += touches.size();
    for (size_t i = 0; i < fingers_.size(); ++i) {
        ++steps_;
        int id = fingers_[i].id;
        if (fingers_[i].down &&
            std::none_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; }))
            lift(i);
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

    // Handlers may add or remove listeners, inputs and recognisers: each call goes through
    // the lists as they were when it began.
    auto raise = [this](const GestureFinger& f, const std::shared_ptr<const Handlers>& handlers,
                        Event GestureInput::*event) {
        if (std::shared_ptr<const Handlers> hs = handlers)
            for (auto& entry : *hs) entry.second(f);
        auto ins = inputLists_.Borrow();
        ins->assign(inputs_.begin(), inputs_.end());
        for (auto& r : *ins)
            if (GestureInput* g = r.get(); g && g->isActiveAndEnabled()) {
                g->lastFinger = f;
                (g->*event).Invoke();
            }
    };
    auto recognize = [this](const std::vector<GestureFinger>& fingers) {
        auto recs = recognizerLists_.Borrow();
        recs->assign(recognizers_.begin(), recognizers_.end());
        for (auto& r : *recs)
            if (DragRecognizer* d = r.get(); d && d->isActiveAndEnabled()) d->Recognize(fingers);
    };
    // Downs, then the recognisers, then ups; a lift the recognisers see as it happened, so a
    // drag ends before the same finger touches again.
    size_t count = raisedCount_;
    raisedCount_ = 0;
    bool recognizedSince = false;
    for (size_t i = 0; i < count; ++i) {
        const Raised& e = events_[i];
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
    auto recs = recognizerLists_.Borrow();
    recs->assign(recognizers_.begin(), recognizers_.end());
    for (auto& r : *recs)
        if (DragRecognizer* d = r.get()) d->Cancel();
}
