#pragma once
// Which animations a skeleton plays, on numbered tracks (higher tracks pose over lower ones).
// SetAnimation replaces what a track plays and drops what was queued on it; AddAnimation
// queues behind: the queued entry starts when the current one completes (a looping one: at
// the end of the loop under way) plus its delay. Start, event, complete (at every loop end)
// and end callbacks are collected while time advances and delivered afterwards, in order,
// by DeliverCallbacks: a callback may set or queue animations safely.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/skeletal/Skeleton.h"

struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0;  // in the animation
};

class TrackEntry {
public:
    const AnimationData* animation = nullptr;
    int track = 0;
    bool loop = false;
    float delay = 0;
    float timeScale = 1;
    float trackTime = 0;  // seconds played (scaled); negative while a delay runs out
    float mixDuration = 0, mixTime = 0;
    std::shared_ptr<TrackEntry> mixingFrom;
    // Called for this entry only (the state's callbacks run too).
    std::function<void(TrackEntry&)> onStart, onComplete, onEnd;
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

    const std::string& name() const { return animation->name; }
    float duration() const { return animation->duration; }
    // Time in the animation: wrapped for loops, held at the end otherwise.
    float animationTime() const;
    // Loop ends reached so far.
    int completions() const { return completions_; }

private:
    friend class AnimationState;
    bool fired_ = false;  // keys at the very start were fired
    int completions_ = 0;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
        // Room for a few callbacks, so the first animations set in play do not grow the lists.
        pending_.reserve(kPendingRoom);
        delivering_.reserve(kPendingRoom);
    }

    float timeScale = 1;
    float defaultMix = 0;  // seconds of crossfade when one animation replaces another
    std::function<void(TrackEntry&)> onStart, onComplete, onEnd;
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

    // Null when the skeleton has no such animation.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    size_t QueuedCount(int track) const;

    // Advances every track by dt seconds (times the time scales) and collects callbacks.
    void Update(float dt);
    // Poses the skeleton (bones from their setup pose, then each track in order).
    void Apply(Skeleton& skeleton);
    // Calls the collected callbacks in the order they happened.
    void DeliverCallbacks();
    bool hasPendingCallbacks() const { return !pending_.empty(); }

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;  // a few at most: a list keeps its memory
        float nextStartAt = -1;  // in the current entry's track time
    };
    struct Pending {
        enum Kind { Start, Event, Complete, End } kind;
        std::shared_ptr<TrackEntry> entry;
        SkeletonEvent event;
    };
    Track& EnsureTrack(int track);
    std::shared_ptr<TrackEntry> MakeEntry(int track, const AnimationData* a, bool loop, float delay);
    void Begin(Track& t, std::shared_ptr<TrackEntry> e);
    void Fire(TrackEntry& e, const std::shared_ptr<TrackEntry>& keep, float from, float to);
    static float LoopEnd(const TrackEntry& e, float time);
    void ApplyEntry(const TrackEntry& e, Skeleton& s, float alpha, bool slots);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    static constexpr size_t kPendingRoom = 8;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;  // kept for DeliverCallbacks' batches
    // What Fire finds in a step, kept from call to call.
    struct Fired {
        float t;
        int iteration, kind;  // kind 0: event, 1: complete
        const EventKey* key;
    };
    std::vector<Fired> fired_;
    bool slotsDirty_ = true;
};
