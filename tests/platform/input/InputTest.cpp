// Touches, the mouse finger, keys, and timed input scripts.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/Runtime.h"
#include "platform/input/InputScript.h"

// Each block queues events, calls BeginFrame once and then reads the result, because phases and
// button edges describe what happened between two BeginFrame calls.
TEST(InputTest, FingersHaveBeganMovedEndedPhasesAndTheFirstActsAsTheMouse) {
    Input in;
    in.QueueFingerDown(1, {10, 10});
    in.QueueFingerDown(2, {50, 50});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), (Vec2{10, 10}));
    // Finger 2 goes from x 50 to 60, hence the delta of {10, 0}. Finger 1 gets no event at all and
    // still has to turn from Began to Stationary, and the button's down edge has to clear while
    // the button stays held.
    in.QueueFingerMove(2, {60, 50});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(1).deltaPosition, (Vec2{10, 0}));
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    in.QueueFingerUp(1, {10, 10});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // A lifted finger stays listed as Ended for one frame, and this call drops it. Finger 2 then
    // slides from index 1 to index 0, so code that follows a finger over frames must go by
    // fingerId, not by index.
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 2);
    // A tap inside one frame is still seen as down and up.
    in.QueueKeyDown("Escape");
    in.QueueKeyUp("Escape");
    in.BeginFrame();
    EXPECT_TRUE(in.backKeyDown());
    EXPECT_TRUE(in.GetKeyUp("Escape"));
    // GetKey tells the state at the end of the frame, so a key pressed and released inside it is
    // not held, although both of its edges are reported.
    EXPECT_FALSE(in.GetKey("Escape"));
}

// Seven queued calls become five events: the hover is dropped and the two moves of finger 0 become
// one.
TEST(InputTest, FingerEventsKeepTheirOrderWithinAFrame) {
    Input in;
    in.QueueFingerMove(0, {1, 1});  // the mouse hovering: no finger event
    in.QueueFingerDown(0, {10, 10});
    in.QueueFingerMove(0, {12, 10});
    in.QueueFingerDown(1, {50, 50});
    in.QueueFingerMove(0, {14, 10});  // merged with the move before, at the later place
    in.QueueFingerUp(0, {14, 10});
    in.QueueFingerDown(0, {90, 20});  // the same finger touches again elsewhere
    in.BeginFrame();
    // Reads the events afresh on each call, so it serves the later frames too. Finger, phase and x
    // are enough to show both the order and the merging.
    auto seen = [&] {
        std::vector<std::tuple<int, TouchPhase, float>> out;
        for (const FingerEvent& e : in.fingerEvents()) out.emplace_back(e.fingerId, e.phase, e.position.x);
        return out;
    };
    using E = std::tuple<int, TouchPhase, float>;
    EXPECT_EQ(seen(), (std::vector<E>{{0, TouchPhase::Began, 10}, {1, TouchPhase::Began, 50}, {0, TouchPhase::Moved, 14},
                                      {0, TouchPhase::Ended, 14}, {0, TouchPhase::Began, 90}}));
    // The frame's end state: finger 0 is a new press where it went down last.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{90, 20}));
    // Finger 0 was lifted and pressed again within the frame, so both edges are true together.
    // Code that reads them must not treat down and up as exclusive.
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    in.QueueFingerUp(0, {90, 20});
    in.QueueFingerUp(0, {90, 20});  // a second release of a lifted finger is nothing
    in.BeginFrame();
    EXPECT_EQ(seen(), (std::vector<E>{{0, TouchPhase::Ended, 90}}));
    in.BeginFrame();
    EXPECT_TRUE(in.fingerEvents().empty());
}

TEST(InputScriptTest, EventsArriveOnTheirFrameWithTheYAxisFlipped) {
    InputScript s;
    std::string error;
    // The text mixes a whole-line comment, a trailing comment and a leading space; none of them
    // may add or spoil an entry, so four remain.
    ASSERT_TRUE(s.Parse("# a tap\n0.5 down 100 20\n0.55 move 110 20 # drag\n 1 up 110 20\n2 key Escape\n", error)) << error;
    ASSERT_EQ(s.entries().size(), 4u);
    Runtime rt;
    rt.system().SetScreenSize(1280, 720);
    int downFrame = -1;
    // 150 frames of 1/60 s make 2.5 s, which runs past the last entry at 2 s, so the script can
    // finish.
    for (int f = 1; f <= 150; ++f) {
        double dt = 1.0 / 60;
        // Feeding comes before Frame and reaches to the time at which that frame will end, so an
        // event is seen in the frame that covers it. The press at 0.5 s falls due in frame 30, as
        // 30 / 60 = 0.5. The height of 720 turns the script's y of 20 into 700.
        s.FeedUntil(rt.clock().time() + dt, rt.input(), 720);
        rt.Frame(dt);
        if (rt.input().GetMouseButtonDown(0)) {
            downFrame = f;
            EXPECT_EQ(rt.input().mousePosition(), (Vec2{100, 700}));
        }
    }
    EXPECT_EQ(downFrame, 30);
    EXPECT_TRUE(s.finished());
}

TEST(InputScriptTest, BadLinesAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"x down 1 2", "line 1: \"x\" is not a time in seconds"},
        {"1 down 1", "line 1: down needs X and Y in pixels"},
        {"\n\n1 key", "line 3: key needs a key name"},
        {"1 up 1 2 3 4", "line 1: unexpected \"4\""},
        {"-1 up 1 2", "line 1: \"-1\" is not a time in seconds"},
        // Only plain decimals in range: nothing that strtod would also take.
        {"inf down 1 2", "line 1: \"inf\" is not a time in seconds"},
        {"nan down 1 2", "line 1: \"nan\" is not a time in seconds"},
        {"0x1 down 1 2", "line 1: \"0x1\" is not a time in seconds"},
        {"1e2 down 1 2", "line 1: \"1e2\" is not a time in seconds"},
        {"1s down 1 2", "line 1: \"1s\" is not a time in seconds"},
        {"99999 down 1 2", "line 1: \"99999\" is not a time in seconds"},
        {"1 down nan 2", "line 1: down needs X and Y in pixels"},
        {"1 down 1 inf", "line 1: down needs X and Y in pixels"},
        {"1 move 0x10 2", "line 1: move needs X and Y in pixels"},
        {"1 down 5e9 2", "line 1: down needs X and Y in pixels"},
        {"1 down 1 2 -3", "line 1: \"-3\" is not a finger number"},
        {"1 down 1 2 1.5", "line 1: \"1.5\" is not a finger number"},
        {"1 down 1 2 0x2", "line 1: \"0x2\" is not a finger number"},
        {"1 down 1 2 99999999999", "line 1: \"99999999999\" is not a finger number"},
    };
    for (auto& [text, expected] : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(text, error)) << text;
        // rfind with position 0 can match only at the very start, so this is a prefix test: a
        // message may go on after the expected text.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << text << " -> " << error;
    }
    InputScript s;
    std::string error;
    // The accepted side of the limits: a time without a leading digit, a negative coordinate and a
    // time of 86400 all pass, while 99999 is refused above.
    ASSERT_TRUE(s.Parse(".5 down -10.5 20 3\n86400 up 0 0 3\n", error)) << error;
    EXPECT_EQ(s.entries()[0].time, 0.5);
    EXPECT_EQ(s.entries()[0].position.x, -10.5f);
    EXPECT_EQ(s.entries()[0].finger, 3);
}

TEST(LogTest, LinesCarryGameTimeAndTheLogSwitchesOffAsAWhole) {
    Runtime rt;
    std::vector<std::string> lines;
    rt.log().AddSink([&](double t, LogLevel l, const std::string& s) { lines.push_back(Log::Format(t, l, s)); });
    rt.Advance(1.25, 4);
    rt.log().Warning("CatchBack");
    rt.log().SetEnabled(false);
    // Even an error must not reach the sink while the log is off, so the warning stays the one
    // line collected.
    rt.log().Error("hidden");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "1.250 warning CatchBack");
}

TEST(SystemInfoTest, LanguageCodesAreNormalised) {
    SystemInfo s;
    // Only the first pair names its type; the rest are bare braces that take it over. The cases
    // cover a cut region and encoding, lower-casing, the fallback to "en", and Chinese, where TW,
    // HK or Hant gives "zh-hant" and Hans or CN gives "zh".
    for (auto [in, out] : {std::pair{"zh_CN.UTF-8", "zh"}, {"pt-BR", "pt"}, {"C", "en"}, {"", "en"}, {"FR", "fr"},
                           {"zh_TW.UTF-8", "zh-hant"}, {"zh-Hant-HK", "zh-hant"}, {"zh-HK", "zh-hant"},
                           {"zh-Hans-CN", "zh"}, {"ja_JP", "ja"}, {"ko", "ko"}}) {
        s.SetLanguage(in);
        EXPECT_EQ(s.language(), out) << in;
    }
    s.SetLanguage("zh");
    EXPECT_EQ(s.languageName(), "Chinese");
    s.OpenURL("https://example.org/privacy");
    EXPECT_EQ(s.openedUrls().size(), 1u);
}
