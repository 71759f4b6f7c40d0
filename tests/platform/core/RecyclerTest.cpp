// Memory let go of is handed out again, but never anything of what lived in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Runtime.h"
#include "platform/core/KeptLists.h"
#include "platform/core/Recycler.h"

// Blocks are taken and given back by size, an object is made after another was destroyed, and
// lists are borrowed at nested depths, each time checking that reuse brings back memory but no old
// contents. Checks that an address returns apply only while the recycler keeps blocks. Give is
// passed the same size as the Take it answers.
TEST(RecyclerTest, ABlockLetGoIsHandedOutAgainForItsSizeOnly) {
    for (std::size_t size : {1u, 16u, 17u, 200u, 1024u}) {
        void* a = Recycler::Take(size);
        std::memset(a, 0xAB, size);  // all of it is the caller's
        Recycler::Give(a, size);
        // Taken before the block of the first size is asked for again. If both sizes shared
        // blocks, this call would get the returned one and the comparison below would fail.
        void* other = Recycler::Take(size + 16);  // the next size up has its own blocks
        void* b = Recycler::Take(size);
        if (Recycler::Keeps()) {
            EXPECT_EQ(b, a) << size;
            EXPECT_NE(other, a) << size;
        }
        Recycler::Give(b, size);
        Recycler::Give(other, size + 16);
    }
    // Larger blocks go to the heap and back, and work the same for the caller.
    void* big = Recycler::Take(1 << 16);
    std::memset(big, 0, 1 << 16);
    Recycler::Give(big, 1 << 16);
}

TEST(RecyclerTest, BlocksTakenTogetherNeverOverlapAndAllComeBack) {
    for (std::size_t size : {16u, 48u, 300u, 1024u}) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 40; ++i) {  // more than come from the heap at once
            auto* b = static_cast<unsigned char*>(Recycler::Take(size));
            // Each block is filled with its own number over its whole length. If two overlapped,
            // the later fill would show up in the earlier block when all are read back.
            std::memset(b, i, size);
            blocks.push_back(b);
        }
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t k = 0; k < size; ++k) ASSERT_EQ(blocks[i][k], static_cast<unsigned char>(i)) << size;
        for (auto* b : blocks) Recycler::Give(b, size);
        if (!Recycler::Keeps()) continue;
        std::vector<unsigned char*> again;
        for (size_t i = 0; i < blocks.size(); ++i) again.push_back(static_cast<unsigned char*>(Recycler::Take(size)));
        // The order in which blocks come back is not part of the rule, so both lists are sorted
        // and compared as sets of addresses.
        std::sort(blocks.begin(), blocks.end());
        std::sort(again.begin(), again.end());
        EXPECT_EQ(again, blocks) << "the same blocks, handed out again: " << size;
        for (auto* b : again) Recycler::Give(b, size);
    }
}

TEST(RecyclerTest, AnObjectMadeInReusedMemoryStartsFresh) {
    Runtime rt;
    World& world = rt.world();
    GameObject* coin = world.CreateObject("Audio:coin_a_long_name");
    // This component and the tag are the traces that must not show up in the next object.
    coin->AddComponent<Behaviour>();
    coin->SetTag("Coin");
    Ref<GameObject> old(coin);
    // Kept only to compare addresses; the object itself is gone when it is used.
    const void* where = coin;
    uint64_t oldId = coin->instanceId();
    world.DestroyImmediate(coin);
    ASSERT_FALSE(old);

    GameObject* next = world.CreateObject("Audio:coin_a_long_name");
    if (Recycler::Keeps()) {
        EXPECT_EQ(static_cast<const void*>(next), where) << "the same memory, reused";
    }
    EXPECT_FALSE(old) << "a reference to the one destroyed stays empty";
    // Ids go on growing even when an address repeats, so the two objects remain distinguishable.
    EXPECT_GT(next->instanceId(), oldId);
    EXPECT_EQ(next->tag(), "Untagged");
    EXPECT_EQ(next->components().size(), 1u) << "only its transform";
    EXPECT_EQ(next->GetComponent<Behaviour>(), nullptr);
    Ref<GameObject> fresh(next);
    EXPECT_EQ(fresh.get(), next);
}

TEST(KeptListsTest, EachDepthBorrowsItsOwnEmptyList) {
    KeptLists<int> lists;
    const int* kept = nullptr;
    {
        auto outer = lists.Borrow();
        outer->assign({1, 2, 3});
        {
            auto inner = lists.Borrow();  // as a call inside the one that holds `outer`
            EXPECT_TRUE(inner->empty());
            inner->push_back(9);
            EXPECT_NE(&*inner, &*outer);
        }
        EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3})) << "the inner call left the outer list alone";
        // Noted while the list is still borrowed, to be compared after it has been returned and
        // lent again.
        kept = outer->data();
    }
    auto again = lists.Borrow();
    EXPECT_TRUE(again->empty()) << "nothing of the last use is left";
    // The list had room for three numbers, so one fits without a new allocation and the address
    // must stay the same.
    again->push_back(4);
    EXPECT_EQ(again->data(), kept) << "its memory was kept";
}
