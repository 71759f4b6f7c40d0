/*
 * Ranks the widgets, finds what lies under a point and delivers touches. Collect walks the
 * hierarchy, sorts the widgets, writes each one's draw rank and, for hit tests, lists the
 * touchable candidates from the top down. OnInput uses HitTest to choose the object a finger
 * presses, remembers it in touches_ and passes the later events to it through Send. The working
 * lists are members refilled by each call, so their contents last only until the next one.
 */
#include "platform/ui/UIModule.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBoxCollider.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

UIModule::UIModule(Runtime& rt) : rt_(rt) {}

void UIModule::ApplyLayout() {
    // Recording the size marks this layout as current for the comparisons in HitTestInto and
    // OnInput.
    screenW_ = rt_.system().screenWidth();
    screenH_ = rt_.system().screenHeight();
    // Roots go before anchors, whose places are derived from the root's size.
    for (auto* root : rt_.world().FindObjectsOfType<UIRoot>(true)) root->Apply();
    for (auto* anchor : rt_.world().FindObjectsOfType<UIAnchor>(true))
        if (anchor->enabled()) anchor->Apply();
}

namespace {
// Walks depth first, parents before children, and numbers the objects as it goes. An inactive
// object hides its whole subtree. panelDepth is passed by value: an enabled panel's depth replaces
// the inherited one for its own object and those below, and siblings never see it.
void Visit(GameObject& g, int panelDepth, size_t& visit, std::vector<UIModule::WidgetKey>& widgets,
           std::vector<std::pair<GameObject*, size_t>>& objects) {
    if (!g.activeInHierarchy() || g.destroyPending()) return;
    g.ForEachComponent<UIPanel>([&](UIPanel* p) {
        if (p->enabled()) panelDepth = p->depth;
    });
    size_t mine = visit++;
    objects.push_back({&g, mine});
    g.ForEachComponent<Widget>([&](Widget* w) {
        if (w->enabled()) widgets.push_back({w, panelDepth, mine, widgets.size()});
    });
    for (Transform* c : g.transform().children()) Visit(c->gameObject(), panelDepth, visit, widgets, objects);
}
}  // namespace

// Panel depth outranks widget depth: a widget of depth 50 in a panel of depth 0 ranks below one of
// depth 1 in a panel of depth 2. With null candidates the work stops once the ranks are written.
void UIModule::Collect(std::vector<Candidate>* candidates) {
    std::vector<WidgetKey>& widgets = widgetKeys_;
    std::vector<std::pair<GameObject*, size_t>>& objects = visited_;
    widgets.clear();
    objects.clear();
    size_t visit = 0;
    for (Transform* r : rt_.world().roots()) Visit(r->gameObject(), 0, visit, widgets, objects);
    // Ties keep the order found (a sort by a total order: no stable sort's buffer to allocate).
    std::sort(widgets.begin(), widgets.end(), [](const WidgetKey& a, const WidgetKey& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        if (a.widget->depth != b.widget->depth) return a.widget->depth < b.widget->depth;
        return a.found < b.found;
    });
    for (size_t i = 0; i < widgets.size(); ++i) widgets[i].widget->drawRank_ = static_cast<int>(i);
    if (!candidates) return;

    for (auto& entry : objects) {
        // Named copies, not a structured binding: the web build's compiler cannot capture those.
        auto* g = entry.first;
        auto v = entry.second;
        g->ForEachComponent<UIBoxCollider>([&](UIBoxCollider* c) {
            if (!c->enabled()) return;
            // A collider sits where its widget draws, or over the widgets below it.
            int rank = -1;
            // With no enabled widget here or below, the rank stays -1, under the lowest widget's
            // 0.
            if (auto* w = g->GetComponent<Widget>(); w && w->enabled()) rank = w->drawRank_;
            else
                g->ForEachComponentInChildren<Widget>([&](Widget* w) {
                    if (w->enabled()) rank = std::max(rank, w->drawRank_);
                });
            candidates->push_back({g, rank, v, 0, c, candidates->size()});
        });
        g->ForEachComponent<Widget>([&](Widget* w) {
            if (w->enabled() && w->raycastTarget) candidates->push_back({g, w->drawRank_, v, 1, w, candidates->size()});
        });
    }
    // Top-most first, the reverse of the draw order; among equal ranks the object visited later
    // wins.
    std::sort(candidates->begin(), candidates->end(), [](const Candidate& a, const Candidate& b) {
        if (a.rank != b.rank) return a.rank > b.rank;
        if (a.visit != b.visit) return a.visit > b.visit;
        return a.found < b.found;
    });
}

void UIModule::RefreshOrder() { Collect(nullptr); }

void UIModule::RefreshOrderOncePerFrame() {
    uint64_t frame = rt_.clock().frameCount();
    // orderFrame_ starts at the largest value, so frame 0 is not mistaken for one already done.
    if (frame == orderFrame_) return;
    orderFrame_ = frame;
    RefreshOrder();
}

std::vector<GameObject*> UIModule::HitTestAll(Vec2 p) {
    std::vector<GameObject*> out;
    HitTestInto(p, out);
    return out;
}

// Collects afresh on each call, so objects that a handler has just switched off, added or
// reordered are judged as they are now.
void UIModule::HitTestInto(Vec2 p, std::vector<GameObject*>& out) {
    if (rt_.system().screenWidth() != screenW_ || rt_.system().screenHeight() != screenH_) ApplyLayout();
    std::vector<Candidate>& candidates = candidates_;
    candidates.clear();
    Collect(&candidates);
    out.clear();
    for (auto& c : candidates) {
        bool inside = c.source == 0 ? static_cast<UIBoxCollider*>(c.component)->ContainsScreenPoint(p)
                                    : static_cast<Widget*>(c.component)->ContainsScreenPoint(p);
        if (!inside) continue;
        float clip[4];
        // The clip holds left, bottom, width and height; a point exactly on its edge still counts.
        if (UIGeometry::ClipRect(*c.object, clip) &&
            (p.x < clip[0] || p.y < clip[1] || p.x > clip[0] + clip[2] || p.y > clip[1] + clip[3]))
            continue;
        // One object can bring several candidates, such as a collider and a widget; the top-most
        // one that is hit sets its place.
        if (std::find(out.begin(), out.end(), c.object) == out.end()) out.push_back(c.object);
    }
}

GameObject* UIModule::HitTest(Vec2 p) {
    HitTestInto(p, hits_);
    return hits_.empty() ? nullptr : hits_.front();
}

WidgetMesh& UIModule::BorrowMesh() {
    mesh_.texture = 0;
    mesh_.vertices.clear();
    mesh_.indices.clear();
    points_.clear();
    return mesh_;
}

bool UIModule::IsOverInterface(Vec2 p) {
    GameObject* g = HitTest(p);
    // The tag is read on the hit object itself, not on its parents.
    return g && g->CompareTag(kInterfaceTag);
}

GameObject* UIModule::PressedBy(int fingerId) const {
    size_t at = TouchOf(fingerId);
    return at == touches_.size() ? nullptr : touches_[at].pressed.get();
}

size_t UIModule::TouchOf(int fingerId) const {
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].fingerId == fingerId) return i;
    return touches_.size();
}

// Gathers the receivers before calling any, then checks each again just before its turn, because
// an earlier handler may have disabled or destroyed it. Listeners also need the target itself
// alive, as they receive it by reference.
void UIModule::Send(GameObject& target, Signal signal, Vec2 delta) {
    // Refs first: a handler may destroy the object, its buttons or its listeners.
    auto buttons = buttonLists_.Borrow();
    target.ForEachComponent<UIButton>([&](UIButton* b) { buttons->emplace_back(b); });
    auto listeners = listenerLists_.Borrow();
    target.ForEachComponent<UIEventListener>([&](UIEventListener* l) { listeners->emplace_back(l); });
    Ref<GameObject> keep(&target);
    for (auto& b : *buttons) {
        if (!b || !b->isActiveAndEnabled()) continue;
        switch (signal) {
            case Signal::Press: b->HandlePress(true); break;
            case Signal::Release: b->HandlePress(false); break;
            case Signal::Click: b->HandleClick(); break;
            case Signal::Drag: b->HandleDrag(delta); break;
        }
    }
    for (auto& l : *listeners) {
        if (!l || !l->isActiveAndEnabled() || !keep) continue;
        // Copies: a handler may replace its own.
        switch (signal) {
            case Signal::Press:
            case Signal::Release:
                if (auto f = l->onPress) f(*keep, signal == Signal::Press);
                break;
            case Signal::Click:
                if (auto f = l->onClick) f(*keep);
                break;
            case Signal::Drag:
                if (auto f = l->onDrag) f(*keep, delta);
                break;
        }
    }
}

void UIModule::Send(const UITouch& touch, GameObject& target, Signal signal) {
    UITouch local = touch;  // the list may change under the handlers
    current_ = &local;
    Send(target, signal, local.delta);
    // The pointer refers to a local, so it must not outlive this call.
    current_ = nullptr;
}

// The last touch takes the place of the removed one: the order of touches() is not kept.
void UIModule::RemoveTouch(size_t at) {
    // Removing the last touch needs no move, which would be onto itself.
    if (at + 1 != touches_.size()) touches_[at] = std::move(touches_.back());
    touches_.pop_back();
}

// First ends the touches whose finger has vanished, then replays the frame's events. Sorting the
// known ids turns each lookup into a binary search instead of a scan over all fingers.
void UIModule::OnInput() {
    if (rt_.system().screenWidth() != screenW_ || rt_.system().screenHeight() != screenH_) ApplyLayout();
    const Input& input = rt_.input();
    steps_ = 0;
    // Fingers the input no longer knows (released while nobody looked) end without a click.
    std::vector<int>& known = knownFingers_;
    known.clear();
    for (const Touch& t : input.touches()) {
        known.push_back(t.fingerId);
        ++steps_;
    }
    std::sort(known.begin(), known.end());
    for (size_t i = 0; i < touches_.size();) {
        ++steps_;
        if (std::binary_search(known.begin(), known.end(), touches_[i].fingerId)) { ++i; continue; }
        UITouch gone = touches_[i];
        // The index stays put afterwards, because another touch may now occupy this place.
        RemoveTouch(i);
        if (GameObject* g = gone.pressed.get()) Send(gone, *g, Signal::Release);
    }
    // Every down, move and up in the order it happened: a finger may come up and go down
    // again elsewhere within one frame.
    for (const FingerEvent& e : input.fingerEvents()) {
        ++steps_;
        auto it = touches_.begin() + static_cast<long>(TouchOf(e.fingerId));
        if (e.phase == TouchPhase::Began) {
            // A second down for a finger already followed is ignored, so the object first pressed
            // keeps it.
            if (it != touches_.end()) continue;
            UITouch u;
            u.fingerId = e.fingerId;
            u.position = u.pressPosition = e.position;
            GameObject* hit = HitTest(e.position);
            u.pressed = Ref<GameObject>(hit);
            // Listed before Send, so PressedBy already answers inside the press handler. A finger
            // that hit nothing is listed too, with an empty pressed.
            touches_.push_back(u);
            if (hit) Send(u, *hit, Signal::Press);
            continue;
        }
        if (it == touches_.end()) continue;  // held since before the interface existed
        // Measured from the previous event, not from the press: (10, 10) to (14, 10) gives (4, 0).
        it->delta = e.position - it->position;
        it->position = e.position;
        // Handlers get a copy, since they may change touches_ and leave the iterator dangling.
        UITouch u = *it;
        GameObject* pressed = u.pressed.get();
        if (e.phase == TouchPhase::Moved) {
            if (pressed && !(u.delta == Vec2{})) Send(u, *pressed, Signal::Drag);
            continue;
        }
        // Removed before the handlers run, so PressedBy no longer reports this touch during
        // release and click.
        RemoveTouch(static_cast<size_t>(it - touches_.begin()));
        if (!pressed) continue;
        Send(u, *pressed, Signal::Release);
        // The reference is read again because a release handler may have destroyed the object. The
        // new hit test also takes in whatever that handler changed, so a button it covered or hid
        // gets no click.
        if (u.pressed && HitTest(e.position) == u.pressed.get()) Send(u, *u.pressed, Signal::Click);
    }
}
