/*
 * Implements the tween shortcuts, the cores that do their work and the handle that controls them.
 * A shortcut builds a core for one property and passes it to Start, which sets the duration, gives
 * ownership to the TweenModule and returns a handle to the pool slot. A core's Startup captures
 * the start value and has to run before Apply, which writes the value for an eased fraction;
 * ShiftLoop moves the range on by one full change for loops that accumulate. Handle calls go
 * through core(), which gives null once the tween is gone, so they then do nothing or report false
 * or zero.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/PathCurve.h"
#include "platform/tween/TweenModule.h"

namespace {

// Exact at both ends, so a finished tween sits on its end value to the bit.
inline float Mix(float a, float b, float f) { return a * (1 - f) + b * f; }
inline Vec3 Mix(Vec3 a, Vec3 b, float f) { return {Mix(a.x, b.x, f), Mix(a.y, b.y, f), Mix(a.z, b.z, f)}; }
inline Color Mix(Color a, Color b, float f) { return {Mix(a.r, b.r, f), Mix(a.g, b.g, f), Mix(a.b, b.b, f), Mix(a.a, b.a, f)}; }

// Quat::Euler without the two identity turns of a flat (Z only) rotation, the usual case here;
// the result is the same to the bit.
inline Quat EulerRotation(Vec3 e) {
    if (e.x != 0 || e.y != 0) return Quat::Euler(e);
    float half = e.z * kDeg2Rad * 0.5f;
    return {0, 0, std::sin(half), std::cos(half)};
}

// Links the core to the transform itself. That is why KillTweensOf makes a second call with the
// transform when it is given a GameObject.
class TransformCore : public TweenCore {
public:
    explicit TransformCore(Transform& t) : target_(&t) { Link(&t, Ref<Object>(static_cast<Object*>(&t))); }

protected:
    Transform* target_;
};

enum class Vec3Prop { Position, LocalPosition, LocalScale };

// Tweens a whole vector, writing all three components on each Apply. A tween or other code that
// changes one axis of the same property is therefore overwritten; AxisCore is the one that leaves
// the other axes alone.
class Vec3Core final : public TransformCore {
public:
    Vec3Core(Transform& t, Vec3Prop prop, Vec3 end) : TransformCore(t), prop_(prop), end_(end) {}

private:
    Vec3 Read() const {
        switch (prop_) {
            case Vec3Prop::Position: return target_->position();
            case Vec3Prop::LocalPosition: return target_->localPosition();
            case Vec3Prop::LocalScale: return target_->localScale();
        }
        return {};
    }
    bool Startup() override {
        start_ = Read();
        // From here on end_ is absolute: a start of 2 and a relative end of 3 become the range 2
        // to 5, and Apply needs no case for relative tweens.
        if (relative) end_ = start_ + end_;
        return true;
    }
    void Apply(float f, bool) override {
        Vec3 v = Mix(start_, end_, f);
        switch (prop_) {
            case Vec3Prop::Position: target_->SetPosition(v); break;
            case Vec3Prop::LocalPosition: target_->SetLocalPosition(v); break;
            case Vec3Prop::LocalScale: target_->SetLocalScale(v); break;
        }
    }
    void ShiftLoop() override {
        // Taken before start_ is overwritten, or the change would come out as zero. A range of 2
        // to 5 becomes 5 to 8.
        Vec3 change = end_ - start_;
        start_ = end_;
        end_ = end_ + change;
    }
    Vec3Prop prop_;
    Vec3 start_, end_;
};

enum class Axis { X, Y, LocalX, LocalY };

// Tweens X or Y of the world or local position. Apply reads the position afresh and replaces one
// component, so start_ and end_ are single floats and other changes made since the last Apply
// survive.
class AxisCore final : public TransformCore {
public:
    AxisCore(Transform& t, Axis axis, float end) : TransformCore(t), axis_(axis), end_(end) {}

private:
    bool local() const { return axis_ == Axis::LocalX || axis_ == Axis::LocalY; }
    bool isX() const { return axis_ == Axis::X || axis_ == Axis::LocalX; }
    bool Startup() override {
        Vec3 p = local() ? target_->localPosition() : target_->position();
        start_ = isX() ? p.x : p.y;
        if (relative) end_ += start_;
        return true;
    }
    void Apply(float f, bool) override {
        // Only this axis: the other two stay free for other tweens and code.
        Vec3 p = local() ? target_->localPosition() : target_->position();
        (isX() ? p.x : p.y) = Mix(start_, end_, f);
        if (local())
            target_->SetLocalPosition(p);
        else
            target_->SetPosition(p);
    }
    void ShiftLoop() override {
        float change = end_ - start_;
        start_ = end_;
        end_ += change;
    }
    Axis axis_;
    float start_ = 0, end_;
};

// Works in one of two ways. The Add modes keep the start rotation as a quaternion and multiply a
// growing turn onto it; the other modes blend Euler angles from startEuler_ to endEuler_. Apply
// and ShiftLoop have to agree on which set of fields is in use.
class RotationCore final : public TransformCore {
public:
    RotationCore(Transform& t, bool local, Vec3 euler, RotateMode mode)
        : TransformCore(t), local_(local), given_(euler), mode_(mode) {}

private:
    bool adds() const { return mode_ == RotateMode::LocalAxisAdd || mode_ == RotateMode::WorldAxisAdd; }
    bool Startup() override {
        startRot_ = local_ ? target_->localRotation() : target_->rotation();
        startEuler_ = startRot_.EulerAngles();
        // The Add modes use just startRot_ and given_, so the Euler end stays unset and the
        // relative flag makes no difference to them.
        if (adds()) return true;
        Vec3 target = relative ? startEuler_ + given_ : given_;
        // Fast takes the shorter way round on each axis. From 350 to 10 the difference is 20, so
        // the end becomes 370 and the blend runs forward through 360 instead of back through 180.
        // A relative turn of 270 likewise becomes -90.
        if (mode_ == RotateMode::Fast)
            endEuler_ = {startEuler_.x + mathf::DeltaAngle(startEuler_.x, target.x),
                         startEuler_.y + mathf::DeltaAngle(startEuler_.y, target.y),
                         startEuler_.z + mathf::DeltaAngle(startEuler_.z, target.z)};
        else
            endEuler_ = target;
        // Outside Fast the target is kept as given, so going from 0 to 720 makes two full turns.
        return true;
    }
    void Apply(float f, bool) override {
        Quat q;
        // The order of the product picks the axes: a turn on the right is about the object's own
        // axes, one on the left about the fixed outer axes, which are the parent's when local_ is
        // set.
        if (mode_ == RotateMode::LocalAxisAdd)
            q = startRot_ * EulerRotation(given_ * f);
        else if (mode_ == RotateMode::WorldAxisAdd)
            q = EulerRotation(given_ * f) * startRot_;
        else
            q = EulerRotation(Mix(startEuler_, endEuler_, f));
        if (local_)
            target_->SetLocalRotation(q);
        else
            target_->SetRotation(q);
    }
    void ShiftLoop() override {
        // Folds a whole turn into the start and leaves given_ alone, so the next loop adds the
        // same turn again. The product order has to match Apply, or the rotation would jump
        // between loops.
        if (mode_ == RotateMode::LocalAxisAdd) {
            startRot_ = startRot_ * Quat::Euler(given_);
        } else if (mode_ == RotateMode::WorldAxisAdd) {
            startRot_ = Quat::Euler(given_) * startRot_;
        } else {
            Vec3 change = endEuler_ - startEuler_;
            startEuler_ = endEuler_;
            endEuler_ = endEuler_ + change;
        }
    }
    bool local_;
    Vec3 given_;
    RotateMode mode_;
    Quat startRot_;
    Vec3 startEuler_, endEuler_;
};

// Tweens a full colour or just its alpha through the ColorTarget interface. A target that is also
// an Object gets linked; for one that is not, the core holds a plain pointer, and the target has
// to outlive the tween.
class ColorCore final : public TweenCore {
public:
    ColorCore(ColorTarget& target, Color end, bool alphaOnly) : target_(&target), end_(end), alphaOnly_(alphaOnly) {
        if (auto* c = dynamic_cast<Object*>(&target)) Link(c, Ref<Object>(c));
    }

private:
    bool Startup() override {
        start_ = target_->GetColor();
        // FadeTo supplies black with the wanted alpha, so the start's red, green and blue replace
        // it here. A relative fade of 0.5 from alpha 0.25 ends at 0.75.
        if (alphaOnly_) end_ = Color{start_.r, start_.g, start_.b, relative ? start_.a + end_.a : end_.a};
        else if (relative) end_ = Color{start_.r + end_.r, start_.g + end_.g, start_.b + end_.b, start_.a + end_.a};
        return true;
    }
    void Apply(float f, bool) override {
        if (alphaOnly_) {
            Color c = target_->GetColor();  // the hue stays free for other tweens and code
            c.a = Mix(start_.a, end_.a, f);
            target_->SetColor(c);
        } else {
            target_->SetColor(Mix(start_, end_, f));
        }
    }
    void ShiftLoop() override {
        // Nothing is clamped here: an alpha range of 0 to 0.5 moves to 0.5 to 1, then to 1 to 1.5.
        Color change{end_.r - start_.r, end_.g - start_.g, end_.b - start_.b, end_.a - start_.a};
        start_ = end_;
        end_ = Color{end_.r + change.r, end_.g + change.g, end_.b + change.b, end_.a + change.a};
    }
    ColorTarget* target_;
    Color start_, end_;
    bool alphaOnly_;
};

// Tweens a number it can reach just through the two callbacks. Whatever they capture has to stay
// alive as long as the tween; passing that object as the link ties the two lifetimes together.
class FloatCore final : public TweenCore {
public:
    FloatCore(std::function<float()> getter, std::function<void(float)> setter, float end, const Object* link)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
        if (link) Link(link, Ref<Object>(const_cast<Object*>(link)));
    }

private:
    bool Startup() override {
        // Refuses to start without both callbacks, since calling an empty std::function throws
        // std::bad_function_call.
        if (!getter_ || !setter_) return false;
        start_ = getter_();
        if (relative) end_ += start_;
        return true;
    }
    void Apply(float f, bool) override { setter_(Mix(start_, end_, f)); }
    void ShiftLoop() override {
        float change = end_ - start_;
        start_ = end_;
        end_ += change;
    }
    std::function<float()> getter_;
    std::function<void(float)> setter_;
    float start_ = 0, end_;
};

// Moves a transform along a PathCurve and can turn it to face its travel. The curve is built in
// Startup, not in the constructor, because it depends on where the object stands at that moment.
class PathCore final : public TransformCore {
public:
    PathCore(Transform& t, bool local, std::vector<Vec3> points, PathType type, PathMode mode, int resolution)
        : TransformCore(t), local_(local), points_(std::move(points)), type_(type), mode_(mode), resolution_(resolution) {}

private:
    Vec3 Read() const { return local_ ? target_->localPosition() : target_->position(); }
    bool Startup() override {
        // The path runs through its points only. An object standing elsewhere flies from where
        // it is to the first; one already on it would make the curve start by backing up.
        Vec3 from = Read();
        std::vector<Vec3> pts;
        pts.reserve(points_.size() + 1);
        // Relative points are offsets from the start position, not from one another: from x = 1,
        // points 2 and 5 become 3 and 6.
        for (Vec3 p : points_) pts.push_back(relative ? from + p : p);
        // With no points given, the object's own position becomes the single point, and the tween
        // holds it in place.
        if (pts.empty() || Vec3::Distance(from, pts.front()) > 1e-4f) pts.insert(pts.begin(), from);
        curve_ = PathCurve(std::move(pts), type_, resolution_);
        // The curve has its own points by now. Running Startup again would leave a path of just
        // the current position.
        points_.clear();
        return true;
    }
    void Apply(float f, bool backward) override {
        // Eases such as OutBack go past 1. Clamping holds the object at the end of the path and
        // keeps the look-ahead sums below in range.
        f = mathf::Clamp01(f);
        Vec3 p = curve_.PointAt(f);
        if (local_)
            target_->SetLocalPosition(p);
        else
            target_->SetPosition(p);
        // A negative lookAhead means the rotation is left alone. SetLookAhead stores zero or more,
        // so calling it turns facing on for modes other than Ignore.
        if (lookAhead < 0 || mode_ == PathMode::Ignore) return;
        // Faces the way it is going: ahead along the path, or back along it on a yoyo's return.
        float ahead = std::max(lookAhead, 0.001f);
        float dir = backward ? -1.0f : 1.0f;
        float g = f + ahead * dir;
        // Near an end the point ahead would fall off the path, so the direction comes from the
        // point behind. At f = 0.95 with 0.1 ahead, g is 1.05 and the result is p minus the point
        // at 0.85. Going backward at 0.05 it is p minus the point at 0.15, which still points
        // along the motion.
        Vec3 d = (g >= 0 && g <= 1) ? curve_.PointAt(g) - p : p - curve_.PointAt(f - ahead * dir);
        Quat current = local_ ? target_->localRotation() : target_->rotation();
        Quat q = PathCurve::Orientation(mode_, d, current);
        if (local_)
            target_->SetLocalRotation(q);
        else
            target_->SetRotation(q);
    }
    void ShiftLoop() override {
        const auto& pts = curve_.points();
        // The next loop starts where this one ended. A closed path has equal first and last
        // points, so it stays in place.
        if (pts.size() > 1) curve_.Offset(pts.back() - pts.front());
    }
    bool local_;
    std::vector<Vec3> points_;
    PathType type_;
    PathMode mode_;
    int resolution_;
    PathCurve curve_;
};

// Precomputes a row of Euler offsets in Startup, with zero at both ends, and lets Apply
// interpolate between neighbours on top of the start rotation. The random numbers are drawn once,
// so applying the same fraction twice gives the same pose.
class ShakeCore final : public TransformCore {
public:
    ShakeCore(Transform& t, Vec3 strength, int vibrato, float randomness, bool fadeOut)
        : TransformCore(t), strength_(strength), vibrato_(vibrato), randomness_(randomness), fadeOut_(fadeOut) {}

private:
    bool Startup() override {
        start_ = target_->localRotation();
        Random& random = target_->runtime().random();
        // The duration has to be set already, which Start does before it hands the core over.
        // Vibrato 10 over 0.5 seconds gives 5 steps and 6 offsets. The minimum of 2 leaves at
        // least one offset between the zero ends, and a zero duration still works.
        int n = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration));
        float r = std::clamp(randomness_, 0.0f, 180.0f);
        offsets_.assign(static_cast<size_t>(n) + 1, Vec3{});
        float angle = random.Range(0.0f, 360.0f);
        for (int k = 1; k < n; ++k) {
            // Drawn for the first offset too, where it leaves the angle alone but still scales Z.
            // Adding or removing a draw would change seeded results.
            float jitter = random.Range(-r, r);
            if (k > 1) angle += 180 + jitter;  // each turn swings roughly back across the start
            // With 5 steps the fading weights are 0.8, 0.6, 0.4 and 0.2.
            float weight = fadeOut_ ? 1 - static_cast<float>(k) / static_cast<float>(n) : 1;
            float sign = k % 2 == 1 ? 1.0f : -1.0f;
            float a = angle * kDeg2Rad;
            // X and Y follow the angle, while Z flips its sign at each offset, so a shake about Z
            // alone still swings both ways. Jitter trims Z: 90 degrees gives a factor of 0.75, and
            // the 180 limit keeps it at 0.5 or more.
            offsets_[static_cast<size_t>(k)] = Vec3{strength_.x * std::cos(a), strength_.y * std::sin(a),
                                                    strength_.z * sign * (1 - std::fabs(jitter) / 360.0f)} *
                                               weight;
        }
        return true;  // the last offset stays zero: the shake ends where it began
    }
    void Apply(float f, bool) override {
        f = mathf::Clamp01(f);
        float pos = f * static_cast<float>(offsets_.size() - 1);
        // With 6 offsets, f = 0.5 gives position 2.5, halfway between offsets 2 and 3. At f = 1
        // the cap picks the last pair with a fraction of 1, which lands on the closing zero and
        // not past the end.
        size_t k = std::min(static_cast<size_t>(pos), offsets_.size() - 2);
        Vec3 off = Mix(offsets_[k], offsets_[k + 1], pos - static_cast<float>(k));
        target_->SetLocalRotation(start_ * EulerRotation(off));
    }
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Quat start_;
    std::vector<Vec3> offsets_;
};

}  // namespace

Tween Tween::Start(Runtime& rt, std::unique_ptr<TweenCore> core, float duration) {
    // Has to come before the move, after which core is empty. A negative or NaN duration becomes
    // 0.
    core->duration = duration > 0 ? duration : 0;
    TweenModule& m = rt.Module<TweenModule>();
    auto [slot, generation] = m.Add(std::move(core));
    return Tween(m.pool(), slot, generation);
}

Tween Tween::MoveTo(Transform& t, Vec3 p, float d) {
    return Start(t.runtime(), std::make_unique<Vec3Core>(t, Vec3Prop::Position, p), d);
}
Tween Tween::LocalMoveTo(Transform& t, Vec3 p, float d) {
    return Start(t.runtime(), std::make_unique<Vec3Core>(t, Vec3Prop::LocalPosition, p), d);
}
Tween Tween::MoveX(Transform& t, float v, float d) { return Start(t.runtime(), std::make_unique<AxisCore>(t, Axis::X, v), d); }
Tween Tween::MoveY(Transform& t, float v, float d) { return Start(t.runtime(), std::make_unique<AxisCore>(t, Axis::Y, v), d); }
Tween Tween::LocalMoveX(Transform& t, float v, float d) {
    return Start(t.runtime(), std::make_unique<AxisCore>(t, Axis::LocalX, v), d);
}
Tween Tween::LocalMoveY(Transform& t, float v, float d) {
    return Start(t.runtime(), std::make_unique<AxisCore>(t, Axis::LocalY, v), d);
}
Tween Tween::RotateTo(Transform& t, Vec3 e, float d, RotateMode mode) {
    return Start(t.runtime(), std::make_unique<RotationCore>(t, false, e, mode), d);
}
Tween Tween::LocalRotateTo(Transform& t, Vec3 e, float d, RotateMode mode) {
    return Start(t.runtime(), std::make_unique<RotationCore>(t, true, e, mode), d);
}
Tween Tween::ScaleTo(Transform& t, Vec3 s, float d) {
    return Start(t.runtime(), std::make_unique<Vec3Core>(t, Vec3Prop::LocalScale, s), d);
}
Tween Tween::ScaleTo(Transform& t, float s, float d) { return ScaleTo(t, Vec3{s, s, s}, d); }

namespace {
// A colour target that is not a Component cannot name its runtime, so the current one is used.
Runtime& RuntimeOf(ColorTarget& target) {
    if (auto* c = dynamic_cast<Component*>(&target)) return c->runtime();
    return Runtime::Current();
}
}  // namespace

Tween Tween::ColorTo(ColorTarget& target, Color c, float d) {
    return Start(RuntimeOf(target), std::make_unique<ColorCore>(target, c, false), d);
}
Tween Tween::FadeTo(ColorTarget& target, float alpha, float d) {
    return Start(RuntimeOf(target), std::make_unique<ColorCore>(target, Color{0, 0, 0, alpha}, true), d);
}
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float d,
                const Object* link) {
    // Uses the current runtime even when a link is given.
    return Start(Runtime::Current(), std::make_unique<FloatCore>(std::move(getter), std::move(setter), end, link), d);
}
Tween Tween::Path(Transform& t, std::vector<Vec3> points, float d, PathType type, PathMode mode, int resolution) {
    return Start(t.runtime(), std::make_unique<PathCore>(t, false, std::move(points), type, mode, resolution), d);
}
Tween Tween::LocalPath(Transform& t, std::vector<Vec3> points, float d, PathType type, PathMode mode, int resolution) {
    return Start(t.runtime(), std::make_unique<PathCore>(t, true, std::move(points), type, mode, resolution), d);
}
Tween Tween::ShakeRotation(Transform& t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    Tween tw = Start(t.runtime(), std::make_unique<ShakeCore>(t, strength, vibrato, randomness, fadeOut), d);
    return tw.SetEase(Ease::Linear);  // the shake's own turns give its rhythm
}
Tween Tween::ShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeRotation(t, d, Vec3{0, 0, strength}, vibrato, randomness, fadeOut);
}

// Finds the runtime through the target where it can, otherwise through the current one, and
// returns 0 when there is no runtime or no tween module. For a GameObject the result adds the
// count for the object itself to the count for its transform.
int Tween::KillTweensOf(const Object& target, bool complete) {
    Runtime* rt = nullptr;
    if (auto* c = dynamic_cast<const Component*>(&target)) rt = &c->runtime();
    else if (auto* g = dynamic_cast<const GameObject*>(&target)) rt = &g->runtime();
    else rt = Runtime::CurrentOrNull();
    if (!rt) return 0;
    TweenModule* m = rt->FindModule<TweenModule>();
    if (!m) return 0;
    int n = m->KillTweensOf(&target, complete);
    // An object's tweens drive its transform.
    if (auto* g = dynamic_cast<const GameObject*>(&target)) n += m->KillTweensOf(&g->transform(), complete);
    return n;
}

// The gate for the handle's setters and queries. It fails when the pool is gone, the slot is out
// of range or empty, the tween is dead, or the generation differs because the slot now serves
// another tween. The pointer belongs to the pool, so use it at once and don't keep it.
TweenCore* Tween::core() const {
    auto pool = pool_.lock();
    if (!pool || slot_ >= pool->slots.size()) return nullptr;
    auto& s = pool->slots[slot_];
    if (s.generation != generation_ || !s.core || s.core->dead()) return nullptr;
    return s.core.get();
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (auto* c = core()) {
        // All three are replaced together: a later call with just an ease puts overshoot and
        // period back to their defaults.
        c->ease = ease;
        c->overshoot = overshoot;
        c->period = period;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* c = core()) c->delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = core()) {
        // Negative counts become -1 for endless, and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        c->loops = loops < 0 ? -1 : std::max(loops, 1);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Startup is where the cores use this flag to work out the end value, so a change after the
    // start is ignored.
    if (auto* c = core(); c && !c->started()) c->relative = relative;
    return *this;
}
Tween& Tween::SetUpdate(TweenUpdate update) {
    if (auto* c = core()) c->update = update;
    return *this;
}
Tween& Tween::SetLookAhead(float lookAhead) {
    if (auto* c = core()) c->lookAhead = lookAhead < 0 ? 0 : lookAhead;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> onComplete) {
    // Replaces an earlier callback; the two are not chained.
    if (auto* c = core()) c->onComplete = std::move(onComplete);
    return *this;
}
bool Tween::IsActive() const { return core() != nullptr; }
void Tween::Kill(bool complete) {
    if (auto* c = core()) c->Kill(complete);
}
// Zero can mean a tween that has just begun or one that is gone; IsActive tells them apart.
float Tween::Elapsed() const {
    auto* c = core();
    return c ? static_cast<float>(c->elapsed()) : 0;
}
int Tween::CompletedLoops() const {
    auto* c = core();
    return c ? c->completedLoops() : 0;
}
