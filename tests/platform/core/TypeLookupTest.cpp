// Lookups by type: each runtime has its own modules and statics, found again after the first
// use; the table of "is this component type a T" answers gives every type its own answer,
// also once it has grown far past its first size.
#include <gtest/gtest.h>

#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UISprite.h"

namespace {

struct Counter : RuntimeModule {
    static constexpr FramePlace kFramePlace = FramePlace::Textures;
    explicit Counter(Runtime&) {}
    int value = 0;
};

struct Kept {
    int value = 0;
};

RuntimeSettings Bare() {
    RuntimeSettings s;
    s.headless = true;
    return s;
}

TEST(TypeLookup, ModulesAndStaticsBelongToTheirOwnRuntime) {
    Runtime a(Bare());
    EXPECT_EQ(a.FindModule<Counter>(), nullptr);
    a.Module<Counter>().value = 3;
    a.Statics<Kept>().value = 5;
    EXPECT_EQ(a.FindModule<Counter>(), &a.Module<Counter>());
    {
        Runtime b(Bare());
        EXPECT_EQ(b.FindModule<Counter>(), nullptr);
        EXPECT_EQ(b.Module<Counter>().value, 0);
        EXPECT_EQ(b.Statics<Kept>().value, 0);
        b.Statics<Kept>().value = 7;
    }
    EXPECT_EQ(a.Module<Counter>().value, 3);
    EXPECT_EQ(a.Statics<Kept>().value, 5);
}

template <int N>
struct Tag {};

// The types as a list (a list, not a fold: a fold of 300 nests too deep for some compilers).
template <size_t... N>
std::vector<const std::type_info*> Tags(std::index_sequence<N...>) {
    return {&typeid(Tag<static_cast<int>(N)>)...};
}

TEST(TypeLookup, TypeAnswersKeepEveryAnswerAsTheTableGrows) {
    TypeAnswers table;
    EXPECT_EQ(table.Find(&typeid(int)), -1);
    auto tags = Tags(std::make_index_sequence<300>());  // several times the first size
    for (size_t i = 0; i < tags.size(); ++i) table.Add(tags[i], i % 3 == 0);
    int wrong = 0;
    for (size_t i = 0; i < tags.size(); ++i) wrong += table.Find(tags[i]) != (i % 3 == 0 ? 1 : 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(table.Find(&typeid(int)), -1);
}

TEST(TypeLookup, ComponentAsAnswersForBasesAndUnrelatedTypes) {
    Runtime rt(Bare());
    GameObject* go = rt.world().CreateObject("probe");
    Component* sprite = go->AddComponent<SpriteRenderer>();
    Component* widget = go->AddComponent<UISprite>();
    for (int twice = 0; twice < 2; ++twice) {  // the second time from the table
        EXPECT_EQ(ComponentAs<Renderer>(sprite), sprite);
        EXPECT_EQ(ComponentAs<Renderer>(widget), static_cast<Renderer*>(static_cast<UISprite*>(widget)));
        EXPECT_EQ(ComponentAs<Widget>(sprite), nullptr);
        EXPECT_NE(ComponentAs<Widget>(widget), nullptr);
        EXPECT_EQ(ComponentAs<UISprite>(sprite), nullptr);
    }
}

}  // namespace
