#pragma once
// Sparkles, smoke puffs and stars: particles emitted over time and in bursts from a shape,
// each with its own lifetime, speed, size, rotation and colour, growing or shrinking and
// changing colour over its life, pulled by gravity. Random values come from the runtime's
// random source, so a seeded run is the same every time.
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"

enum class ParticleShape { Point, Circle, Cone, Box };
TOYCLAW_ENUM_NAMES(ParticleShape, "Point", "Circle", "Cone", "Box")
enum class ParticleSpace { Local, World };
TOYCLAW_ENUM_NAMES(ParticleSpace, "Local", "World")

class ParticleSystem : public Renderer {
public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    Vec2 startLifetime{1, 1};  // min, max (seconds)
    Vec2 startSpeed{1, 1};     // min, max (units per second)
    Vec2 startSize{0.2f, 0.2f};
    Vec2 startRotation{0, 0};  // degrees
    Color startColor = Color::White();
    Vec2 sizeOverLifetime{1, 1};  // size multiplier at birth, at death
    std::vector<Color> colorOverLifetime;  // 2 to 4 keys spread evenly over the life; empty: none
    float gravityModifier = 0;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0;         // circle and cone
    float coneAngle = 25;     // half angle about the object's up, degrees
    Vec2 boxSize{1, 1};
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10;
    std::vector<Vec2> bursts;  // (time in the cycle, count)
    std::string sprite;        // drawn per particle; empty draws plain squares
    bool additive = false;

    static void Describe(Description<ParticleSystem>& d);

    void Play();
    // Stops emitting; the living particles finish their lives.
    void Stop() { Stop(false); }
    // clear: also removes the living particles at once.
    void Stop(bool clear);
    void Clear() { particles_.clear(); }
    // Emits count particles now.
    void Emit(int count);
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the simulation (Update does this with the frame's time).
    void Simulate(float dt);

    void Start() override;
    void Update() override;
    void Submit(DrawList& list, const Camera& camera) override;
    Bounds2D WorldBounds() const override;

private:
    struct Particle {
        Vec2 position, velocity;  // in the simulation space
        float life, age;
        float size, rotation;
        Color color;
    };
    void EmitOne();
    Color ColorAt(float t) const;
    static constexpr int kParticlesRoom = 128;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    size_t nextBurst_ = 0;
};
