// The runtime's modules take part in each frame moment in the order of their declared places,
// whatever order the game first asked for them in, and go in the reverse of the order made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Runtime.h"

namespace {

std::vector<std::string>* g_trace = nullptr;

void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

const char* NameOf(FramePlace p) {
    switch (p) {
        case FramePlace::Audio: return "audio";
        case FramePlace::Interface: return "interface";
        case FramePlace::Archives: return "archives";
        case FramePlace::Physics: return "physics";
        case FramePlace::Render: return "render";
        case FramePlace::Textures: return "textures";
        default: return "?";
    }
}

// Traces every moment it takes part in, as "moment place".
template <FramePlace P>
class Tracer : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = P;
    explicit Tracer(Runtime& rt) : rt_(rt) {}
    ~Tracer() override { Trace(std::string("unmade ") + NameOf(P)); }
    void OnInput() override { Trace(std::string("input ") + NameOf(P)); }
    void OnBeforePhysicsStep() override { Trace(std::string("before-step ") + NameOf(P)); }
    void OnPhysicsStep() override { Trace(std::string("step ") + NameOf(P)); }
    void OnFrameTweens() override { Trace(std::string("tweens ") + NameOf(P)); }
    void OnRender() override { Trace(std::string("render ") + NameOf(P)); }
    void OnAfterRender() override { Trace(std::string("after-render ") + NameOf(P)); }
    void OnFrameEnd() override { Trace(std::string("end ") + NameOf(P)); }
    void OnSceneUnloading() override { Trace(std::string("unloading ") + NameOf(P)); }

protected:
    Runtime& rt_;
};

// In its first input moment, asks for one module placed before it and one placed after it.
class MakesModulesDuringInput : public Tracer<FramePlace::Interface> {
public:
    using Tracer::Tracer;
    void OnInput() override {
        Tracer::OnInput();
        if (made_) return;
        made_ = true;
        rt_.Module<Tracer<FramePlace::Audio>>();
        rt_.Module<Tracer<FramePlace::Archives>>();
    }

private:
    bool made_ = false;
};

// Asks for a store in its constructor, as the renderer does for its pictures.
class UsesAStore : public Tracer<FramePlace::Render> {
public:
    explicit UsesAStore(Runtime& rt) : Tracer(rt) { rt.Module<Tracer<FramePlace::Textures>>(); }
};

struct ModuleOrderTest : ::testing::Test {
    std::vector<std::string> trace;
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    // The input moments of one frame.
    std::vector<std::string> InputsOfFrame(Runtime& rt) {
        trace.clear();
        rt.Frame(0.02);
        std::vector<std::string> inputs;
        for (auto& t : trace)
            if (t.rfind("input ", 0) == 0) inputs.push_back(t);
        return inputs;
    }
};

TEST_F(ModuleOrderTest, EveryMomentRunsInDeclaredPlacesNotInTheOrderMade) {
    Runtime rt;
    rt.Module<Tracer<FramePlace::Render>>();
    rt.Module<Tracer<FramePlace::Audio>>();
    rt.Module<Tracer<FramePlace::Physics>>();
    trace.clear();
    rt.Frame(0.02);  // one physics step
    rt.NotifySceneUnloading();
    std::vector<std::string> expected;
    for (const char* moment : {"input", "before-step", "step", "tweens", "render", "after-render", "end", "unloading"})
        for (const char* place : {"audio", "physics", "render"}) expected.push_back(std::string(moment) + " " + place);
    EXPECT_EQ(trace, expected);
}

TEST_F(ModuleOrderTest, ModuleMadeDuringAMomentJoinsItOnlyIfItsPlaceIsStillToCome) {
    Runtime rt;
    rt.Module<MakesModulesDuringInput>();
    // The audio module's place has passed: it waits for the next frame. The maker runs once.
    EXPECT_EQ(InputsOfFrame(rt), (std::vector<std::string>{"input interface", "input archives"}));
    EXPECT_EQ(InputsOfFrame(rt), (std::vector<std::string>{"input audio", "input interface", "input archives"}));
}

TEST_F(ModuleOrderTest, ModulesGoInReverseOfTheOrderMadeSoAStoreOutlivesItsUser) {
    {
        Runtime rt;
        rt.Module<Tracer<FramePlace::Audio>>();
        rt.Module<UsesAStore>();  // makes the store first, from its constructor
        trace.clear();
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"unmade render", "unmade textures", "unmade audio"}));
}

}  // namespace
