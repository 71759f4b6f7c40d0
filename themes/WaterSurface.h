#pragma once
// The top of the water in a sea tank: a line that swells gently across the tank, and rings
// of small ripples wherever the claw or a ball goes through it, in or out. It draws through
// the LineRenderer on its own object, in the object's own space (the surface at local y 0).
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class CapsuleBall;

class LineRenderer;

class WaterSurface : public Behaviour {
public:
    float width = 11;          // across the tank, centred on the object
    int segments = 64;
    float swellHeight = 0.05f;   // the gentle surface motion
    float swellLength = 4;
    float swellSpeed = 0.6f;     // cycles a second
    float rippleHeight = 0.16f;  // of a fresh ripple
    float rippleLength = 0.7f;
    float rippleSpeed = 2.5f;    // how fast its rings spread, units a second
    float rippleLife = 1.6f;     // seconds until it has calmed
    std::vector<Ref<Transform>> crossers;  // besides every ball: the claw
    Ref<LineRenderer> line;      // empty: the one on this object

    static constexpr int kMaxRipples = 16;
    // The balls are looked for every few frames (a world search); the claw every frame.
    static constexpr int kBallScanEvery = 3;

    static void Describe(Description<WaterSurface>& d);

    // Height of the surface (local y) at local x now.
    float HeightAt(float x) const;
    // A ripple starting now at local x.
    void Splash(float x);
    int rippleCount() const { return static_cast<int>(ripples_.size()); }

    void Start() override;
    void LateUpdate() override;

private:
    struct Ripple {
        float x, age;
    };
    struct Tracked {
        Ref<Transform> what;
        bool below;
    };
    void Track(Transform& t, const std::vector<Tracked>& before, std::vector<Tracked>& next);
    void Redraw();
    std::vector<Ripple> ripples_;
    std::vector<Tracked> crossersTracked_, ballsTracked_, trackedScratch_;
    std::vector<CapsuleBall*> balls_;  // the last scan's, kept
    float time_ = 0;
    int frame_ = 0;
    Ref<LineRenderer> drawn_;  // `line`, or the one on this object
};
