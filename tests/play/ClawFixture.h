#pragma once
// A claw of a machine built in code: the root with its body and ClawHook at the rest height,
// the swinging part, a thin detect trigger across the catch trigger's middle (so a ball
// that touches it lies about 0.3 below the catch trigger's centre), and settled balls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/CapsuleBall.h"
#include "play/ClawHook.h"
#include "play/GameManage.h"

namespace clawtest {

constexpr double kFrame = 1.0 / 50;  // one physics step a frame

class ClawTest : public ::testing::Test {
protected:
    Runtime rt;
    GameObject* clawObject = nullptr;
    ClawHook* hook = nullptr;
    GameManage* round = nullptr;
    std::vector<std::string> logs;
    int idles = 0, downs = 0, catches = 0, ups = 0;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel, const std::string& text) { logs.push_back(text); });
        App::Instance();
        round = rt.world().CreateObject("GameManage")->AddComponent<GameManage>();
        clawObject = rt.world().CreateObject("Claw");
        clawObject->transform().SetPosition({0, 6.5f, 0});
        auto* body = clawObject->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetLinearDrag(1.2f);
        body->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
        GameObject* part = rt.world().CreateObject("ClawPart", &clawObject->transform());
        GameObject* catchArea = Trigger("CatchTrigger", {0, -1.0f}, {2.0f, 1.2f});
        GameObject* detect = Trigger("DetectTrigger", {0, -1.0f}, {2.0f, 0.04f});
        hook = clawObject->AddComponent<ClawHook>();
        hook->claw = &part->transform();
        hook->detectTrigger = detect;
        hook->catchTrigger = catchArea;
        hook->clawIdle.AddListener([this] { ++idles; });
        hook->clawDownword.AddListener([this] { ++downs; });
        hook->clawCatchBall.AddListener([this] { ++catches; });
        hook->clawUpword.AddListener([this] { ++ups; });
    }
    GameObject* Trigger(const std::string& name, Vec2 local, Vec2 size) {
        GameObject* g = rt.world().CreateObject(name, &clawObject->transform());
        g->transform().SetLocalPosition({local.x, local.y, 0});
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(true);
        return g;
    }
    // A settled ball (already catchable) of radius 0.3 resting where it is put.
    CapsuleBall* Ball(const std::string& name, Vec2 at, CapsuleKind kind = CapsuleKind::ToyBall) {
        GameObject* g = rt.world().CreateObject(name);
        g->transform().SetPosition({at.x, at.y, 0});
        g->SetTag("CapsuleBall");
        g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        g->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        auto* ball = g->AddComponent<CapsuleBall>();
        ball->capsuleKind = kind;
        return ball;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
    // Frames until the claw hook raised clawCatchBall (at most `limit`).
    int FramesUntilDecided(int limit = 200) {
        int n = 0;
        while (catches == 0 && n < limit) {
            rt.Frame(kFrame);
            ++n;
        }
        return n;
    }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (auto& l : logs)
            if (l == text) ++n;
        return n;
    }
    float ClawY() const { return clawObject->transform().localPosition().y; }
};

}  // namespace clawtest
