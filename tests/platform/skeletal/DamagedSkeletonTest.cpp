// Damaged skeleton files: an absurd number anywhere (a bone's place, a key's curve, an event's
// value) is refused with the file and the path inside it, never kept as an infinity.
#include <gtest/gtest.h>

#include "platform/skeletal/SkeletonData.h"

namespace {

// Splices JSON fragments into a small valid skeleton and checks how SkeletonData::Parse takes
// them. Each fragment follows an existing value, so it is empty or starts with a comma: bone lands
// in "root", key in the second rotate key, event in "ding".
std::string Skeleton(const std::string& bone, const std::string& key, const std::string& event) {
    return R"({"bones": [{"name": "root")" + bone + R"(}], "events": {"ding": {"int": 1)" + event +
           R"(}}, "animations": {"wave": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90)" +
           key + "}]}}}}}";
}

// 1e308 and 1e39 are finite as doubles but overflow a float; 1e30 fits a float but not an int. The
// int case writes its own text because the helper already gives "ding" an "int".
TEST(DamagedSkeletonTest, AbsurdNumbersAreRefusedWithFileAndPath) {
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {Skeleton(R"(, "x": 1e308)", "", ""), "claw.json: bones[0]/x: expected a number within 1e6"},
        {Skeleton(R"(, "scaleY": -1e300)", "", ""), "claw.json: bones[0]/scaleY: expected a number within 1e6"},
        {Skeleton("", R"(, "curve": [0.2, 1e308, 0.8, 1])", ""),
         "claw.json: animations/wave/bones/root/rotate[1]/curve: expected a number within 1e6"},
        {Skeleton("", R"(, "curve": [0.2, "up", 0.8, 1])", ""), "claw.json: animations/wave/bones/root/rotate[1]/curve: expected"},
        {Skeleton("", "", R"(, "float": 1e39)"), "claw.json: events/ding/float: expected a number within 1e6"},
        {R"({"bones": [{"name": "root"}], "events": {"ding": {"int": 1e30}}})", "claw.json: events/ding/int: expected a number within 1e6"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.text, "claw.json", error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The control case: ordinary numbers in the same places must parse, so the refusals above come
    // from the values.
    std::string error;
    EXPECT_NE(SkeletonData::Parse(Skeleton(R"(, "x": 6e4)", R"(, "curve": [0.2, 0, 0.8, 1])", ""), "claw.json", error), nullptr)
        << error;
}

}  // namespace
