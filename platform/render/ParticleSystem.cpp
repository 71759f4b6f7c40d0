/*
 * Runs a particle effect: each frame Update passes the clock's step to Simulate, which ages, moves
 * and removes particles and then emits new ones, and Submit draws the living ones as quads in a
 * single command. Particles are stored in the simulation space, so emission, gravity, drawing and
 * bounds each check whether that is the object's space or the world. Play must run before timed
 * emission starts, because it resets the cycle and sorts the bursts that Simulate walks through in
 * order.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/render/LocalToWorld.h"
#include "platform/render/SpriteStore.h"

TOYCLAW_REGISTER(ParticleSystem);

namespace {
constexpr float kGravity = -9.81f;
}

void ParticleSystem::Describe(Description<ParticleSystem>& d) {
    d.Field("duration", &ParticleSystem::duration);
    d.Field("looping", &ParticleSystem::looping);
    d.Field("playOnAwake", &ParticleSystem::playOnAwake);
    d.Field("startLifetime", &ParticleSystem::startLifetime);
    d.Field("startSpeed", &ParticleSystem::startSpeed);
    d.Field("startSize", &ParticleSystem::startSize);
    d.Field("startRotation", &ParticleSystem::startRotation);
    d.Field("startColor", &ParticleSystem::startColor);
    d.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    d.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    d.Field("gravityModifier", &ParticleSystem::gravityModifier);
    d.Field("shape", &ParticleSystem::shape);
    d.Field("radius", &ParticleSystem::radius);
    d.Field("coneAngle", &ParticleSystem::coneAngle);
    d.Field("boxSize", &ParticleSystem::boxSize);
    d.Field("simulationSpace", &ParticleSystem::simulationSpace);
    d.Field("maxParticles", &ParticleSystem::maxParticles);
    d.Field("rateOverTime", &ParticleSystem::rateOverTime);
    d.Field("bursts", &ParticleSystem::bursts);
    d.Field("sprite", &ParticleSystem::sprite).Names(AssetKind::Sprite);
    d.Field("additive", &ParticleSystem::additive);
    d.Field("sortingLayer", &ParticleSystem::sortingLayer);
    d.Field("sortingOrder", &ParticleSystem::sortingOrder);
    d.Operation("Play", &ParticleSystem::Play);
    // The cast picks the overload that takes a flag, as Stop alone would be ambiguous here.
    d.Operation("Stop", static_cast<void (ParticleSystem::*)(bool)>(&ParticleSystem::Stop));
    d.Operation("Clear", &ParticleSystem::Clear);
    d.Operation("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Start() {
    // Room for a usual burst made with the system, so emitting in play does not grow the list.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kParticlesRoom)));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Playing while already emitting changes nothing; the cycle restarts only after emission has
    // stopped.
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
    // Simulate stops at the first burst that is still to come, so the list must be in time order.
    // Bursts at equal times keep the order they were given in.
    std::stable_sort(bursts.begin(), bursts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap a new particle is dropped; no older one is removed to make room.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Random& rnd = runtime().random();
    Particle p;
    Vec2 pos, dir{0, 1};
    switch (shape) {
        case ParticleShape::Point: {
            float a = rnd.Range(0.0f, 360.0f) * kDeg2Rad;
            dir = {std::cos(a), std::sin(a)};
            break;
        }
        case ParticleShape::Circle: {
            float a = rnd.Range(0.0f, 360.0f) * kDeg2Rad;
            dir = {std::cos(a), std::sin(a)};
            // The square root spreads particles evenly over the disc's area: a random 0.25 lands
            // at half the radius, and the inner half of the radius holds a quarter of the area.
            pos = dir * (radius * std::sqrt(rnd.Value()));
            break;
        }
        case ParticleShape::Cone: {
            // 90 degrees is the object's up, so a coneAngle of 25 gives directions from 65 to 115
            // degrees.
            float a = (90 + rnd.Range(-coneAngle, coneAngle)) * kDeg2Rad;
            dir = {std::cos(a), std::sin(a)};
            pos = {rnd.Range(-radius, radius), 0};
            break;
        }
        case ParticleShape::Box:
            pos = {rnd.Range(-boxSize.x / 2, boxSize.x / 2), rnd.Range(-boxSize.y / 2, boxSize.y / 2)};
            break;
    }
    float speed = rnd.Range(startSpeed.x, startSpeed.y);
    if (simulationSpace == ParticleSpace::World) {
        LocalToWorld m = LocalToWorld::Of(transform());
        Vec2 o = m({0, 0});
        pos = m(pos);
        // Taking away the mapped origin leaves only turn and scale, and normalizing then removes
        // the scale, so a scaled object does not change the particle's speed.
        dir = (m(dir) - o).Normalized();
    }
    p.position = pos;
    p.velocity = dir * speed;
    // The floor keeps life above zero, since Submit divides age by it.
    p.life = std::max(1e-3f, rnd.Range(startLifetime.x, startLifetime.y));
    p.age = 0;
    p.size = rnd.Range(startSize.x, startSize.y);
    p.rotation = rnd.Range(startRotation.x, startRotation.y);
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(runtime().clock().deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is alive.
    Vec2 g{0, kGravity * gravityModifier};
    if (simulationSpace == ParticleSpace::Local) {
        // Gravity pulls down in the world: in local space that is the world's down turned back.
        LocalToWorld m = LocalToWorld::Of(transform());
        // This applies the inverse of the object's 2x2 matrix to gravity. For an object turned 90
        // degrees, axisX is (0, 1) and axisY is (-1, 0), so a world pull of (0, -10) becomes (-10,
        // 0) locally, which maps back to straight down. A nearly flat object has no usable inverse
        // and keeps the world's vector.
        float det = m.axisX.x * m.axisY.y - m.axisY.x * m.axisX.y;
        if (std::fabs(det) > 1e-9f) g = Vec2{m.axisY.y * g.x - m.axisY.x * g.y, -m.axisX.y * g.x + m.axisX.x * g.y} / det;
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // The dead go before anything is emitted, so their places count as free under maxParticles in
    // this same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_) return;
    // Emission over the cycle, bursts at their times.
    cycleTime_ += dt;
    // The fraction of a particle is carried between steps. At 10 per second and steps of 0.016
    // each step adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    // nextBurst_ lives on between steps, so a burst passed once does not fire again until the
    // cycle wraps.
    auto fireBursts = [&](float upTo) {
        while (nextBurst_ < bursts.size()) {
            if (bursts[nextBurst_].x > upTo) break;
            Emit(static_cast<int>(bursts[nextBurst_].y));
            ++nextBurst_;
        }
    };
    // The cap at duration means a burst timed later than the cycle's end does not fire.
    fireBursts(std::min(cycleTime_, duration));
    if (cycleTime_ >= duration) {
        if (looping && duration > 0) {
            // The overshoot opens the next cycle: with a duration of 5, a time of 5.02 becomes
            // 0.02, and a burst at time 0 fires in this same step.
            cycleTime_ = std::fmod(cycleTime_, duration);
            nextBurst_ = 0;
            fireBursts(cycleTime_);
        } else {
            // Emission ends, but the living particles go on being simulated until they die.
            emitting_ = false;
        }
    }
}

Color ParticleSystem::ColorAt(float t) const {
    size_t n = colorOverLifetime.size();
    if (n == 0) return Color::White();
    if (n == 1) return colorOverLifetime[0];
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n - 1);
    // With three keys, t = 0.75 gives x = 1.5, halfway between keys 1 and 2. At t = 1, x is 2 and
    // the limit of n - 2 holds i at 1, so the blend ends on the last key without reading past it.
    size_t i = std::min(n - 2, static_cast<size_t>(x));
    return Color::Lerp(colorOverLifetime[i], colorOverLifetime[i + 1], x - static_cast<float>(i));
}

void ParticleSystem::Submit(DrawList& list, const Camera&) {
    if (particles_.empty()) return;
    Vec2 uvLo{0, 0}, uvHi{1, 1};
    TextureId tex = 0;
    if (!sprite.empty()) {
        const Sprite* s = runtime().Module<SpriteStore>().Find(sprite);
        if (!s) return;
        tex = s->texture;
        uvLo = s->uvMin, uvHi = s->uvMax;
    }
    bool local = simulationSpace == ParticleSpace::Local;
    LocalToWorld m = LocalToWorld::Of(transform());
    DrawCommand& d = list.Add(particles_.size() * 4, particles_.size() * 6);
    d.texture = tex;
    d.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    d.layer = sortingLayer;
    d.order = sortingOrder;
    d.depth = m.z;
    for (auto& p : particles_) {
        float t = p.age / p.life;
        float half = p.size * mathf::Lerp(sizeOverLifetime.x, sizeOverLifetime.y, t) * 0.5f;
        Color c = p.color * ColorAt(t);
        float a = p.rotation * kDeg2Rad;
        // ax and ay are half the square's sides, with ay being ax turned a quarter turn.
        Vec2 ax{std::cos(a) * half, std::sin(a) * half}, ay{-ax.y, ax.x};
        Vec2 center = local ? m(p.position) : p.position;
        if (local) {  // the object's scale and turn apply to local particles
            ax = m(ax) - m({0, 0});
            ay = m(ay) - m({0, 0});
        }
        // Indices count from this particle's first corner, so the two triangles share the corners
        // base and base + 2.
        int base = static_cast<int>(d.vertices.size());
        d.vertices.push_back({center - ax - ay, {uvLo.x, uvHi.y}, c});
        d.vertices.push_back({center + ax - ay, {uvHi.x, uvHi.y}, c});
        d.vertices.push_back({center + ax + ay, {uvHi.x, uvLo.y}, c});
        d.vertices.push_back({center - ax + ay, {uvLo.x, uvLo.y}, c});
        d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

Bounds2D ParticleSystem::WorldBounds() const {
    // With no particles, the system counts as seen where its object is.
    LocalToWorld m = LocalToWorld::Of(transform());
    Bounds2D b;
    if (particles_.empty()) Encapsulate(b, m({0, 0}));
    for (auto& p : particles_) {
        Vec2 c = simulationSpace == ParticleSpace::Local ? m(p.position) : p.position;
        // At a size multiplier of 1 on an unscaled object, a turned square's corner reaches about
        // 0.71 of its size from the centre, so a full size each way holds it at any turn.
        Encapsulate(b, c - Vec2{p.size, p.size});
        Encapsulate(b, c + Vec2{p.size, p.size});
    }
    return b;
}
