// The draw list keeps its commands from frame to frame and hands them out again: a command
// added after a clear must start as a fresh one, whatever the last frame's held in its place.
#include <gtest/gtest.h>

#include "platform/render/DrawList.h"

#include <algorithm>
#include <random>

TEST(DrawListTest, ACommandAddedAgainStartsFreshAndKeepsItsOrder) {
    DrawList list;
    Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawCommand& odd = list.Add();
    odd.pass = DrawPass::Overlay;
    odd.layer = 3, odd.order = 9, odd.depth = 2, odd.texture = 7;
    odd.blend = BlendMode::Additive;
    odd.blurRadius = 4;
    odd.clip[2] = odd.clip[3] = 10;
    odd.vertices.resize(12);
    odd.indices.resize(18);
    list.AddQuad(corners, {0, 0}, {1, 1}, Color::White(), 5);
    list.Clear();

    DrawCommand& first = list.Add();
    const DrawCommand fresh;
    EXPECT_EQ(first.pass, fresh.pass);
    EXPECT_EQ(first.layer, 0);
    EXPECT_EQ(first.order, 0);
    EXPECT_EQ(first.depth, 0);
    EXPECT_EQ(first.texture, 0u);
    EXPECT_EQ(first.blend, BlendMode::Alpha);
    EXPECT_EQ(first.blurRadius, 0);
    EXPECT_EQ(first.clip[2], 0);
    EXPECT_TRUE(first.vertices.empty());
    EXPECT_TRUE(first.indices.empty());
    EXPECT_GE(first.vertices.capacity(), 12u);  // the room is kept

    // A quad in the second slot is the quad Quad makes, and a dropped command is gone.
    DrawCommand& quad = list.AddQuad(corners, {0.25f, 0}, {0.5f, 1}, {1, 0, 0, 1}, 5);
    DrawCommand made = DrawList::Quad(corners, {0.25f, 0}, {0.5f, 1}, {1, 0, 0, 1}, 5);
    ASSERT_EQ(quad.vertices.size(), 4u);
    EXPECT_EQ(quad.indices, made.indices);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.vertices[i].position, made.vertices[i].position);
        EXPECT_EQ(quad.vertices[i].uv, made.vertices[i].uv);
    }
    list.Add();
    list.DropLast();
    list.Submit(DrawList::Quad(corners, {0, 0}, {1, 1}, Color::White(), 6));
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_EQ(list.commands()[2].texture, 6u);
    auto sorted = list.Sorted(DrawPass::World);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0], &list.commands()[0]);  // ties keep the order they were added in
    EXPECT_EQ(sorted[2], &list.commands()[2]);
}

// A big command (a skeleton, particles) that lands a slot later than last frame, because
// something new is drawn before it, gets last frame's big arrays back; the small command in
// its old slot starts empty and leaves them alone.
TEST(DrawListTest, BigArraysFollowTheBigCommandToItsNewSlot) {
    DrawList list;
    Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(corners, {0, 0}, {1, 1}, Color::White(), 1);
    DrawCommand& big = list.Add(200, 300);
    big.vertices.resize(200);
    big.indices.resize(300);
    const Vertex* bigVertices = big.vertices.data();
    const int* bigIndices = big.indices.data();
    list.Clear();

    list.AddQuad(corners, {0, 0}, {1, 1}, Color::White(), 1);
    DrawCommand& newcomer = list.AddQuad(corners, {0, 0}, {1, 1}, Color::White(), 2);
    EXPECT_EQ(newcomer.vertices.size(), 4u);
    EXPECT_NE(newcomer.vertices.data(), bigVertices);
    DrawCommand& moved = list.Add(200, 300);
    EXPECT_TRUE(moved.vertices.empty());
    EXPECT_TRUE(moved.indices.empty());
    EXPECT_EQ(moved.vertices.data(), bigVertices);
    EXPECT_EQ(moved.indices.data(), bigIndices);
}

TEST(DrawListTest, SortedIsTheStableOrderOfLayerOrderAndDepthWhateverTheCount) {
    // Many ties (few layers, orders and depths), in lists short and long, sorted twice over
    // with the same list (its buffer kept), each time as a stable sort would put them.
    std::mt19937 rng(11);
    for (int count : {0, 1, 2, 15, 16, 17, 33, 100, 1000}) {
        DrawList list;
        for (int round = 0; round < 2; ++round) {
            list.Clear();
            for (int i = 0; i < count; ++i) {
                DrawCommand& d = list.Add();
                d.pass = rng() % 4 == 0 ? DrawPass::Overlay : DrawPass::World;
                d.layer = static_cast<int>(rng() % 3);
                d.order = static_cast<int>(rng() % 4) - 1;
                d.depth = static_cast<float>(rng() % 3);
            }
            for (DrawPass pass : {DrawPass::World, DrawPass::Overlay}) {
                std::vector<const DrawCommand*> expected;
                for (auto& c : list.commands())
                    if (c.pass == pass) expected.push_back(&c);
                std::stable_sort(expected.begin(), expected.end(), [](const DrawCommand* a, const DrawCommand* b) {
                    if (a->layer != b->layer) return a->layer < b->layer;
                    if (a->order != b->order) return a->order < b->order;
                    return a->depth > b->depth;
                });
                EXPECT_EQ(list.Sorted(pass), expected) << count << " commands, round " << round;
            }
        }
    }
}
