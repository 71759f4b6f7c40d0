// A value passed on by a function whose last step is the call (as the tween helpers'
// short overloads do) arrives whole, whatever the callee puts on its own stack first. Some
// compilers hand such a call a copy in the caller's frame and pop that frame before the
// call: the callee then reads zeros (the web build once showed the theme shop's grey as black).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Math.h"

namespace {

[[gnu::noinline]] void UseStack(char* p) {
    std::memset(p, 0x5a, 512);
    asm volatile("" : : "r"(p) : "memory");
}

[[gnu::noinline]] Vec3 Long(int, float, Vec3 v, int, int, float) {
    char scratch[512];
    UseStack(scratch);
    return v;
}

[[gnu::noinline]] Vec3 Short(int a, float d, Vec3 v, float delay) { return Long(a, d, v, 0, 0, delay); }

[[gnu::noinline]] Color LongColor(float, Color c, float) {
    char scratch[512];
    UseStack(scratch);
    return c;
}

[[gnu::noinline]] Color ShortColor(float d, Color c) { return LongColor(d, c, 0); }

}  // namespace

TEST(ValueForwarding, ValuesPassedOnByATailCallArriveWhole) {
    Vec3 v = Short(1, 0.2f, {0.85f, 0.5f, 1}, 0);
    EXPECT_EQ(v.x, 0.85f);
    EXPECT_EQ(v.y, 0.5f);
    EXPECT_EQ(v.z, 1.0f);
    Color c = ShortColor(0.1f, Color{0.7f, 0.6f, 0.5f, 1});
    EXPECT_EQ(c.r, 0.7f);
    EXPECT_EQ(c.g, 0.6f);
    EXPECT_EQ(c.b, 0.5f);
    EXPECT_EQ(c.a, 1.0f);
}
