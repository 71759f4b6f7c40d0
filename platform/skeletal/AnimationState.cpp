/*
 * Plays animations on numbered tracks and writes the resulting pose into a Skeleton. Time, pose
 * and callbacks are kept apart: Update moves the track times, hands over to queued entries and
 * records what happened in pending_; Apply turns the current times into bone and slot values;
 * DeliverCallbacks runs the handlers. Call them in that order each frame, with
 * Skeleton::UpdateWorldTransform after Apply, which writes local bone values only. An entry
 * becomes current through Begin alone, which keeps the End and Start records, the crossfade and
 * slotsDirty_ in step.
 */
#include "platform/skeletal/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/RecyclingAllocator.h"

// With a duration of 2, a track time of 5 gives 1 for a looping entry and 2 for one that plays
// once; a negative time (delay still running) gives 0.
float TrackEntry::animationTime() const {
    float d = animation->duration;
    float t = std::max(trackTime, 0.0f);
    if (d <= 0) return 0;
    if (loop) return std::fmod(t, d);
    return std::min(t, d);
}

AnimationState::Track& AnimationState::EnsureTrack(int track) {
    if (track < 0) track = 0;
    // Growing the vector may move the tracks and leave earlier Track references dangling. Update
    // holds such a reference while it works, so nothing it calls may come here.
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
    return tracks_[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, const AnimationData* a, bool loop, float delay) {
    auto e = std::allocate_shared<TrackEntry>(RecyclingAllocator<TrackEntry>());
    e->animation = a;
    e->track = track;
    e->loop = loop;
    e->delay = delay;
    return e;
}

void AnimationState::Begin(Track& t, std::shared_ptr<TrackEntry> e) {
    std::shared_ptr<TrackEntry> old = t.current;
    if (old) {
        // Recorded before the Start below, so handlers hear that the old entry ended before the
        // new one starts.
        pending_.push_back({Pending::End, old, {}});
        // An entry still waiting out its delay has posed nothing yet, so there is nothing to fade
        // from.
        if (defaultMix > 0 && old->trackTime >= 0) {
            old->mixingFrom.reset();  // one crossfade at a time is plenty
            e->mixingFrom = old;
            e->mixDuration = defaultMix;
        }
    }
    t.current = e;
    // -1 marks the hand-over time as not worked out; Update computes it afresh for the new current
    // entry.
    t.nextStartAt = -1;
    slotsDirty_ = true;
    pending_.push_back({Pending::Start, e, {}});
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const AnimationData* a = data_->FindAnimation(name);
    // Returning before the track is touched lets an unknown name leave the playing animation and
    // its queue as they were.
    if (!a) return nullptr;
    Track& t = EnsureTrack(track);
    t.queue.clear();
    auto e = MakeEntry(track, a, loop, 0);
    Begin(t, e);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationData* a = data_->FindAnimation(name);
    if (!a) return nullptr;
    Track& t = EnsureTrack(track);
    auto e = MakeEntry(track, a, loop, delay);
    if (!t.current) {
        // Nothing to wait for: it starts once its delay has passed.
        e->trackTime = -std::max(0.0f, delay);
        // For a delay of 0.5 the track time now stands at -0.5. Until it reaches 0, ApplyEntry
        // poses nothing and Fire reports no keys.
        Begin(t, e);
    } else {
        t.queue.push_back(e);
    }
    return e;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(track)];
    // Queued entries were never started, so they are dropped without an End record.
    t.queue.clear();
    if (t.current) pending_.push_back({Pending::End, t.current, {}});
    t.current.reset();
    t.nextStartAt = -1;
    slotsDirty_ = true;
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

// An animation that plays once stays current after its end, holding its last pose, until it is
// replaced or the track is cleared.
std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].current;
}

size_t AnimationState::QueuedCount(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return 0;
    return tracks_[static_cast<size_t>(track)].queue.size();
}

// The track time at which a queued entry may take over, before its delay. With a duration of 1, a
// looping entry at 2.5 gives 3, and at exactly 3 it gives 4. An entry that plays once gives 1
// while under way; at 3.2, long finished, it gives 3.2, so the next one does not wait.
float AnimationState::LoopEnd(const TrackEntry& e, float time) {
    float d = e.duration();
    time = std::max(time, 0.0f);
    if (d <= 0) return time;
    if (!e.loop) return std::max(d, time);
    return (std::floor(time / d) + 1) * d;
}

// Events and loop ends with track times in (from, to] (and at `from` itself the first time).
void AnimationState::Fire(TrackEntry& e, const std::shared_ptr<TrackEntry>& keep, float from, float to) {
    // Leaving before fired_ is set keeps the keys at time 0 for the step in which the delay runs
    // out.
    if (to < 0) return;
    from = std::max(from, 0.0f);
    bool first = !e.fired_;
    e.fired_ = true;
    // The range is open at its start so that a key lying exactly where one step ends and the next
    // begins is reported once. The first step has no predecessor, so it takes in its start as
    // well.
    auto inRange = [&](float t) { return (t > from || (first && t == from)) && t <= to; };
    using Item = Fired;
    std::vector<Item>& items = fired_;  // Fire never runs inside itself: callbacks wait
    items.clear();
    const AnimationData& a = *e.animation;
    float d = a.duration;
    if (d <= 0) {
        // An animation without length has all its events and its one completion at time 0,
        // reported in the first step and not again.
        if (first) {
            for (auto& k : a.events) items.push_back({0, 0, 0, &k});
            items.push_back({0, 0, 1, nullptr});
        }
    } else if (e.loop) {
        // Starting one loop early is harmless, as inRange rejects whatever lies outside the step.
        int k0 = std::max(0, static_cast<int>(std::floor(from / d)) - 1);
        int k1 = static_cast<int>(std::floor(to / d));
        k1 = std::min(k1, k0 + 1000);  // a huge step must not spin
        for (int k = k0; k <= k1; ++k) {
            for (auto& key : a.events)
                if (inRange(k * d + key.time)) items.push_back({k * d + key.time, k, 0, &key});
            // Loop k ends at (k + 1) * d. A step from 0.9 to 2.1 with a duration of 1 looks at
            // loops 0 to 2 and finds ends at 1 and 2, so two completions.
            if (inRange((k + 1) * d) && (k + 1) * d > 0) items.push_back({(k + 1) * d, k, 1, nullptr});
        }
    } else {
        for (auto& key : a.events)
            if (inRange(key.time)) items.push_back({key.time, 0, 0, &key});
        if (inRange(d)) items.push_back({d, 0, 1, nullptr});
    }
    // A stable insertion sort: a step holds a few items, and it needs no buffer.
    auto before = [](const Item& x, const Item& y) {
        // At equal times the earlier loop goes first, then events before the completion. With a
        // duration of 1, time 1 gives loop 0's event at its end, loop 0's completion, then loop
        // 1's event at its start.
        if (x.t != y.t) return x.t < y.t;
        if (x.iteration != y.iteration) return x.iteration < y.iteration;
        return x.kind < y.kind;
    };
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && before(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
    for (auto& it : items) {
        if (it.kind == 1) {
            ++e.completions_;
            pending_.push_back({Pending::Complete, keep, {}});
            continue;
        }
        const EventData& ed = data_->events[static_cast<size_t>(it.key->event)];
        // The record shares ownership of the entry, so it outlives being replaced or cleared
        // before delivery. The reported time is the key's place in the animation, not the track
        // time.
        pending_.push_back({Pending::Event, keep, {ed.name, it.key->intValue, it.key->floatValue, it.key->stringValue, it.key->time}});
    }
}

void AnimationState::Update(float dt) {
    if (dt < 0) dt = 0;
    for (auto& t : tracks_) {
        std::shared_ptr<TrackEntry> e = t.current;
        if (!e) continue;
        // The outgoing animation keeps moving at its own speed while it fades, but Fire is not
        // called for it, so it reports no more events or completions.
        if (e->mixingFrom) {
            e->mixTime += dt * timeScale;
            e->mixingFrom->trackTime += dt * timeScale * e->mixingFrom->timeScale;
            if (e->mixTime >= e->mixDuration) e->mixingFrom.reset();
        }
        float left = dt;
        // One step can pass through several short queued entries; each further round takes one
        // entry off the queue, up to 1000 rounds.
        for (int guard = 0; e && guard < 1000; ++guard) {
            float s = timeScale * e->timeScale;
            float prev = e->trackTime, next = prev + left * s;
            // A track that stands still or runs backwards never reaches a hand-over, and the
            // division by s below needs a speed above 0.
            if (!t.queue.empty() && s > 0) {
                // Worked out once and kept. Recomputing it each step would move a looping entry's
                // end on by a loop whenever a step stopped exactly on it, or during the delay that
                // follows.
                if (t.nextStartAt < 0) t.nextStartAt = LoopEnd(*e, prev) + std::max(0.0f, t.queue.front()->delay);
                if (next >= t.nextStartAt) {
                    Fire(*e, e, prev, t.nextStartAt);
                    // The time past the hand-over goes to the next entry, turned back into
                    // unscaled seconds since its speed may differ. At speed 2, from 0.8 with a
                    // step of 0.2, next is 1.2; with the hand-over at 1, 0.1 seconds are left.
                    left = (next - t.nextStartAt) / s;
                    e->trackTime = t.nextStartAt;
                    std::shared_ptr<TrackEntry> n = t.queue.front();
                    t.queue.erase(t.queue.begin());
                    Begin(t, n);
                    e = n;
                    continue;
                }
            }
            // Fire gets the old and new times before the entry's own time is changed.
            Fire(*e, e, prev, next);
            e->trackTime = next;
            break;
        }
    }
}

namespace {
template <class K>
size_t KeyBefore(const std::vector<K>& keys, float t) {
    // The last key at or before t (keys are in time order); keys.size() when none.
    size_t lo = 0, hi = keys.size();
    // Keys before lo are at or before t, and keys from hi on are later. With times 0, 0.5, 1 and t
    // = 0.7, lo ends at 2 and the result is 1. Of several keys at the same time the last one wins.
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (keys[mid].time <= t) lo = mid + 1; else hi = mid;
    }
    return lo == 0 ? keys.size() : lo - 1;
}

bool Sample(const std::vector<FloatKey>& keys, float t, float& a, float& b) {
    // False tells the caller to leave the bone's value alone; a and b are not set then.
    if (keys.empty()) return false;
    // Before the first key its value holds. This also means KeyBefore finds a key below, so its
    // "none" result cannot be mistaken for the end.
    if (t <= keys.front().time) { a = keys.front().a; b = keys.front().b; return true; }
    size_t i = KeyBefore(keys, t);
    if (i + 1 >= keys.size()) { a = keys.back().a; b = keys.back().b; return true; }
    const FloatKey& k = keys[i];
    const FloatKey& n = keys[i + 1];
    float span = n.time - k.time;
    // The curve bends the fraction of the span passed. Between keys 10 at time 0 and 30 at time 2,
    // time 0.5 gives 0.25, and a curve returning its input would yield 15.
    float p = span > 0 ? k.curve.Apply((t - k.time) / span) : 1;
    a = k.a + (n.a - k.a) * p;
    b = k.b + (n.b - k.b) * p;
    return true;
}
}  // namespace

void AnimationState::ApplyEntry(const TrackEntry& e, Skeleton& s, float alpha, bool slots) {
    if (e.trackTime < 0) return;
    float t = e.animationTime();
    const AnimationData& a = *e.animation;
    auto& bones = s.bones();
    for (auto& tl : a.bones) {
        Bone& bone = bones[static_cast<size_t>(tl.bone)];
        const BoneData& bd = *bone.data;
        float x, y;
        // Keys are offsets from the setup pose, not from the current value. With full alpha a
        // higher track therefore replaces what a lower one set: setup 10 and key 5 give 15 either
        // way.
        if (Sample(tl.rotate, t, x, y)) bone.rotation += mathf::DeltaAngle(bone.rotation, bd.rotation + x) * alpha;
        if (Sample(tl.translate, t, x, y)) {
            bone.x += (bd.x + x - bone.x) * alpha;
            bone.y += (bd.y + y - bone.y) * alpha;
        }
        if (Sample(tl.scale, t, x, y)) {
            // Scale keys multiply the setup scale, where the others add: setup 2 and key 1.5 give
            // 3.
            bone.scaleX += (bd.scaleX * x - bone.scaleX) * alpha;
            bone.scaleY += (bd.scaleY * y - bone.scaleY) * alpha;
        }
    }
    // Colours, attachments and draw order are skipped for the outgoing side of a crossfade, so
    // they switch at once to the new animation's.
    if (!slots) return;
    auto& ss = s.slots();
    for (auto& tl : a.slots) {
        Slot& slot = ss[static_cast<size_t>(tl.slot)];
        if (!tl.color.empty()) {
            Color c;
            if (t <= tl.color.front().time) c = tl.color.front().color;
            else {
                size_t i = KeyBefore(tl.color, t);
                if (i + 1 >= tl.color.size()) c = tl.color.back().color;
                else {
                    const ColorKey& k = tl.color[i];
                    const ColorKey& n = tl.color[i + 1];
                    float span = n.time - k.time;
                    c = Color::Lerp(k.color, n.color, span > 0 ? k.curve.Apply((t - k.time) / span) : 1);
                }
            }
            slot.color = Color::Lerp(slot.color, c, alpha);
        }
        if (!tl.attachment.empty()) {
            // Attachments switch at their key without blending, and before the first key the slot
            // keeps what it shows. Once a key applies, this puts its name back on every Apply, so
            // an attachment set by code lasts only on slots without one in force.
            size_t i = KeyBefore(tl.attachment, t);
            if (i < tl.attachment.size() && tl.attachment[i].name != slot.attachmentName)
                s.SetAttachment(tl.slot, tl.attachment[i].name);
        }
    }
    if (!a.drawOrder.empty()) {
        size_t i = KeyBefore(a.drawOrder, t);
        if (i < a.drawOrder.size()) {
            auto& order = s.drawOrder();
            // An empty list stands for the setup order, slot 0 at the back.
            if (a.drawOrder[i].order.empty()) {
                for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
            } else {
                order = a.drawOrder[i].order;
            }
        }
    }
}

void AnimationState::Apply(Skeleton& s) {
    s.SetBonesToSetupPose();
    // Slots go back to their setup look only when what plays changes, so code may show
    // attachments of its own in between.
    if (slotsDirty_) s.SetSlotsToSetupPose();
    slotsDirty_ = false;
    for (auto& t : tracks_) {
        if (!t.current) continue;
        const TrackEntry& e = *t.current;
        if (e.mixingFrom && e.mixDuration > 0) {
            // Both poses in full, then blended bone by bone, so a bone only the old animation
            // moved also eases back.
            std::vector<Bone> before = s.bones();
            ApplyEntry(*e.mixingFrom, s, 1, false);
            std::vector<Bone> from = s.bones();
            // The new animation must also start from what the lower tracks left, not from the
            // outgoing pose; otherwise bones it does not move would stay at the old animation's
            // values.
            s.bones() = before;
            ApplyEntry(e, s, 1, true);
            // At 0.05 of a 0.2 second fade a is 0.25, so a bone going from x = 10 to x = 20 stands
            // at 12.5.
            float a = std::min(1.0f, e.mixTime / e.mixDuration);
            auto& bones = s.bones();
            for (size_t i = 0; i < bones.size(); ++i) {
                Bone& b = bones[i];
                const Bone& f = from[i];
                b.rotation = f.rotation + mathf::DeltaAngle(f.rotation, b.rotation) * a;
                b.x = f.x + (b.x - f.x) * a;
                b.y = f.y + (b.y - f.y) * a;
                b.scaleX = f.scaleX + (b.scaleX - f.scaleX) * a;
                b.scaleY = f.scaleY + (b.scaleY - f.scaleY) * a;
            }
        } else {
            ApplyEntry(e, s, 1, true);
        }
    }
}

void AnimationState::DeliverCallbacks() {
    // Callbacks may add more (a complete handler that sets the next animation): those are
    // delivered in the same call, after the ones already waiting.
    for (int round = 0; round < 100 && !pending_.empty(); ++round) {
        // Two lists take turns, so neither is made again; a delivery inside a callback makes
        // a list of its own.
        std::vector<Pending> batch = std::move(delivering_);
        batch.clear();
        // Handlers add to pending_, never to the batch being walked, so the loop below stays
        // valid. If handlers keep adding for 100 rounds, the rest waits for the next call.
        batch.swap(pending_);
        for (auto& p : batch) {
            TrackEntry& e = *p.entry;
            switch (p.kind) {
                case Pending::Start:
                    // The handler is copied before it runs, so it may replace or clear itself. The
                    // entry's own handler comes before the state's.
                    if (auto f = e.onStart) f(e);
                    if (auto f = onStart) f(e);
                    break;
                case Pending::Event:
                    if (auto f = e.onEvent) f(e, p.event);
                    if (auto f = onEvent) f(e, p.event);
                    break;
                case Pending::Complete:
                    if (auto f = e.onComplete) f(e);
                    if (auto f = onComplete) f(e);
                    break;
                case Pending::End:
                    if (auto f = e.onEnd) f(e);
                    if (auto f = onEnd) f(e);
                    break;
            }
        }
        // Releases the entries now; only the list's memory is kept for the next round.
        batch.clear();
        delivering_ = std::move(batch);
    }
}
