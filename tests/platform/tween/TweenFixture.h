#pragma once
// A fresh runtime with one object, advanced in frames of binary-exact lengths so tween
// boundaries fall exactly on frames.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/objects/GameObject.h"
#include "platform/tween/ColorTarget.h"

class TweenFixture : public ::testing::Test {
protected:
    Runtime rt;
    GameObject* go = rt.world().CreateObject("Mover");
    Transform& tr = go->transform();

    // n frames of dt seconds.
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
};

// A stand-in for a sprite: a component with a colour.
class FakeSprite : public Behaviour, public ColorTarget {
public:
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};
