// One physics step of a machine holding 30 balls (floor, two walls), as the claw sees it
// between drops: the pile at rest. Asleep is the usual case; awake is the case after a stir
// or a drop, with and without a behaviour on each ball that hears its contacts.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

class HearsContacts : public Behaviour {
public:
    int n = 0;
    void OnCollisionStay2D(Collision2D&) override { ++n; }
};

struct PhysicsMachine {
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
    PhysicsModule& physics = rt->Module<PhysicsModule>();
    std::vector<Rigidbody2D*> balls;

    explicit PhysicsMachine(bool listeners) {
        auto box = [&](Vec2 at, Vec2 size) {
            GameObject* g = rt->world().CreateObject("Wall");
            g->transform().SetPosition(at);
            g->AddComponent<BoxCollider2D>()->size = size;
        };
        box({0, -0.5f}, {8, 1});
        box({-3.5f, 5}, {1, 12});
        box({3.5f, 5}, {1, 12});
        GameObject* pool = rt->world().CreateObject("Pool");
        for (int i = 0; i < 30; ++i) {
            GameObject* g = rt->world().CreateObject("Ball", &pool->transform());
            g->transform().SetPosition({-2.5f + 0.55f * static_cast<float>(i % 10) + 0.01f * static_cast<float>(i / 10),
                                        0.3f + 0.6f * static_cast<float>(i / 10)});
            balls.push_back(g->AddComponent<Rigidbody2D>());
            g->AddComponent<CircleCollider2D>()->radius = 0.25f;
            if (listeners) g->AddComponent<HearsContacts>();
        }
        for (int i = 0; i < 500; ++i) rt->Frame(0.02);  // settle
    }
};

void BM_PhysicsStep30BallsAsleep(benchmark::State& state) {
    PhysicsMachine m(false);
    for (auto _ : state) m.physics.OnPhysicsStep();
    state.counters["pairs"] = static_cast<double>(m.physics.touchingPairCount());
}
BENCHMARK(BM_PhysicsStep30BallsAsleep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep30BallsAwake(benchmark::State& state) {
    PhysicsMachine m(state.range(0) != 0);
    for (auto _ : state) {
        for (Rigidbody2D* b : m.balls) b->WakeUp();
        m.physics.OnPhysicsStep();
    }
    state.counters["pairs"] = static_cast<double>(m.physics.touchingPairCount());
}
BENCHMARK(BM_PhysicsStep30BallsAwake)->Arg(0)->Arg(1)->ArgNames({"listeners"})->Unit(benchmark::kMicrosecond);

}  // namespace
