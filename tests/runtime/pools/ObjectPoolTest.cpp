/*
 * Checks the plain ObjectPool and ObjectPoolFF, whose items carry their own list nodes, without
 * starting an engine. Items are numbered as they are created, so the order in which a pool hands
 * out, frees and disposes shows up as plain ids. Both pools create their items up front and move
 * them between a free and an active list. Warnings are read through a LogCapture that must exist
 * before the calls it observes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "runtime/pools/ObjectPool.h"
#include "tests/support/LogCapture.h"

using VeskaEngine::IObjectPoolFFItem;
using VeskaEngine::LinkedListNode;
using VeskaEngine::ObjectPool;
using VeskaEngine::ObjectPoolFF;

namespace {

struct Item {
    int id;
};
using ItemPtr = std::shared_ptr<Item>;

// A pool whose creation delegate numbers its items 1, 2, 3...; disposals are recorded.
struct Numbered {
    // Must stand before `pool`: members are initialised in declaration order, and the pool calls
    // its creation delegate while it is being built. Afterwards `next` is 4.
    int next = 1;
    std::vector<int> disposed;
    ObjectPool<ItemPtr> pool{3, [this] { return std::make_shared<Item>(Item{next++}); },
                             [this](ItemPtr item) { disposed.push_back(item->id); }};
};

// Maps a null item to 0, which cannot clash with a real id because numbering starts at 1.
int IdOf(const ItemPtr& p) {
    return p ? p->id : 0;
}

TEST(ObjectPool, HandsOutInCreationOrderThenNull) {
    Numbered n;
    EXPECT_EQ(IdOf(n.pool.Allocate()), 1);
    EXPECT_EQ(IdOf(n.pool.Allocate()), 2);
    EXPECT_EQ(IdOf(n.pool.Allocate()), 3);
    EXPECT_EQ(n.pool.Allocate(), nullptr);
    EXPECT_EQ(n.pool.ActiveCount(), 3);
    EXPECT_EQ(n.pool.FreeCount(), 0);
}

TEST(ObjectPool, FreedItemsAreReusedLongestFreeFirst) {
    Numbered n;
    ItemPtr a = n.pool.Allocate(), b = n.pool.Allocate();
    n.pool.Free(b);
    n.pool.Free(a);
    // After the two frees the free list reads 3, 2, 1, and items are taken from its front.
    EXPECT_EQ(IdOf(n.pool.Allocate()), 3);  // the never-used item was free longest
    EXPECT_EQ(IdOf(n.pool.Allocate()), 2);
    EXPECT_EQ(IdOf(n.pool.Allocate()), 1);
}

TEST(ObjectPool, FreeOldestFreesTheFirstHandedOut) {
    Numbered n;
    n.pool.Allocate();
    n.pool.Allocate();
    ItemPtr third = n.pool.Allocate();
    n.pool.FreeOldest(2);
    EXPECT_EQ(n.pool.ActiveCount(), 1);
    EXPECT_EQ(n.pool.ActiveList().First()->Value(), third);
    // Zero and negative counts free nothing, and a count above the number of active items frees
    // just those there are.
    n.pool.FreeOldest(0);
    n.pool.FreeOldest(-1);
    EXPECT_EQ(n.pool.ActiveCount(), 1);
    n.pool.FreeOldest(5);
    EXPECT_EQ(n.pool.ActiveCount(), 0);
}

TEST(ObjectPool, GrowingAddsItemsAfterTheFreeOnesAndShrinkingDisposesNewestFirst) {
    Numbered n;
    // Adds items 4 and 5 at once, which leaves `next` at 6.
    n.pool.Size(5);
    EXPECT_EQ(n.next, 6);
    ItemPtr a = n.pool.Allocate(), b = n.pool.Allocate(), c = n.pool.Allocate(), d = n.pool.Allocate();
    EXPECT_EQ(IdOf(d), 4);
    n.pool.Free(a);  // free list: 5, 1
    // One item may stay out of five. Items 1 and 5 go from the free list, then active 4 and 3,
    // which leaves item 2, held as `b`.
    n.pool.Size(1);
    // Free items go first, the most recently freed first; then the newest active ones.
    EXPECT_THAT(n.disposed, testing::ElementsAre(1, 5, 4, 3));
    EXPECT_EQ(n.pool.ActiveCount(), 1);
    EXPECT_EQ(n.pool.ActiveList().First()->Value(), b);
    // A negative size is treated as 0.
    n.pool.Size(-4);
    EXPECT_EQ(n.pool.Size(), 0);
    (void)c;
}

TEST(ObjectPool, FreeingWhatIsNotActiveIsIgnoredWithAWarning) {
    kelmo::test::LogCapture log;
    Numbered n;
    ItemPtr a = n.pool.Allocate();
    n.pool.Free(nullptr);
    EXPECT_EQ(log.Count(platform::LogType::Warning), 0u);
    // Only this stranger and the second free of `a` warn; null was ignored silently.
    n.pool.Free(std::make_shared<Item>(Item{99}));
    n.pool.Free(a);
    n.pool.Free(a);  // double free
    EXPECT_EQ(log.Count(platform::LogType::Warning), 2u);
    EXPECT_EQ(n.pool.FreeCount(), 3);
    EXPECT_EQ(n.pool.ActiveCount(), 0);
}

TEST(ObjectPool, FreeSomeAndFreeingWhileVisiting) {
    Numbered n;
    n.pool.Size(6);
    for (int i = 0; i < 6; ++i)
        n.pool.Allocate();
    n.pool.FreeSome([](const ItemPtr& item) { return item->id % 2 == 0; });
    std::vector<int> left;
    n.pool.ActiveObjects([&](const ItemPtr& item) { left.push_back(item->id); });
    EXPECT_THAT(left, testing::ElementsAre(1, 3, 5));
    std::vector<int> visited;
    // The visitor frees the very item it is given, so the walk must not depend on that item's
    // place in the active list afterwards.
    n.pool.ActiveObjects([&](const ItemPtr& item) {
        visited.push_back(item->id);
        n.pool.Free(item);
    });
    EXPECT_THAT(visited, testing::ElementsAre(1, 3, 5));
    EXPECT_EQ(n.pool.ActiveCount(), 0);
    n.pool.FreeSome({});
}

TEST(ObjectPool, NullCreationDelegateHoldsNullItems) {
    ObjectPool<ItemPtr> pool(2, nullptr, nullptr);
    // The null here is an item and not a sign of exhaustion: it is counted as active, and one more
    // stays free.
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(pool.FreeCount(), 1);
}

// Carries its own list node, whose value is the line itself, so the pool can find an item's place
// without searching.
struct Line : IObjectPoolFFItem<Line*> {
    explicit Line(int i) : id(i), node(this) {}
    LinkedListNode<Line*>& _pObjectPoolListNode() override { return node; }
    int id;
    LinkedListNode<Line*> node;
};

TEST(ObjectPoolFF, ItemsCarryTheirNodesAndARingRecyclesTheOldest) {
    kelmo::test::LogCapture log;
    // Owns the lines, while the pool holds bare pointers. Declared before the pool, it is
    // destroyed after it.
    std::vector<std::unique_ptr<Line>> lines;
    ObjectPoolFF<Line*> pool(
        2,
        [&] {
            lines.push_back(std::make_unique<Line>(static_cast<int>(lines.size()) + 1));
            return lines.back().get();
        },
        nullptr);
    Line* a = pool.Allocate();
    Line* b = pool.Allocate();
    // The node knows which list it is in, and this is how a double free can be told apart.
    EXPECT_EQ(a->node.List(), &pool.ActiveList());
    EXPECT_EQ(pool.Allocate(), nullptr);
    pool.FreeOldest(1);  // the ring: recycle the oldest line
    EXPECT_EQ(pool.Allocate(), a);
    pool.Free(b);
    pool.Free(b);  // a double free is refused, not corrupting the lists
    EXPECT_EQ(log.Count(platform::LogType::Warning), 1u);
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_EQ(pool.ActiveCount(), 1);
}

}  // namespace
