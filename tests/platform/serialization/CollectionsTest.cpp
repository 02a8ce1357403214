/*
 * Pins down the inner state of the string dictionary and string list, not just their contents:
 * bucket counts, capacity, enumeration order and the version counter. The tests drive the
 * containers through adds, removals, clearing and restoring, and compare these numbers after each
 * stage. A change that keeps lookups right can therefore still fail here.
 */
#include "platform/serialization/StringDictionary.h"
#include "platform/serialization/StringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Returns the keys in enumeration order, unsorted, since the order is what gets tested.
std::vector<std::string> Keys(const StringDictionary<int>& d) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : d) keys.push_back(key);
    return keys;
}

TEST(StringDictionary, BucketsGrowThroughTheSamePrimesAsTheBaseLibrary) {
    StringDictionary<int> d;
    EXPECT_EQ(d.hashSize(), 0) << "no buckets before the first add";
    // Count reached -> bucket count after that add.
    const std::vector<std::pair<int, int>> steps = {{1, 3},   {3, 3},   {4, 7},    {7, 7},    {8, 17},
                                                    {18, 37}, {38, 89}, {90, 197}, {198, 431}};
    int added = 0;
    for (const auto& [count, buckets] : steps) {
        for (; added < count; ++added) d.Add("k" + std::to_string(added), added);
        EXPECT_EQ(d.hashSize(), buckets) << count << " entries";
    }
    d.Clear();
    EXPECT_EQ(d.hashSize(), 431) << "clearing keeps the buckets";
}

TEST(StringDictionary, FreedSlotsAreReusedLastFreedFirstInEnumerationOrder) {
    StringDictionary<int> d;
    for (const char* k : {"a", "b", "c"}) d.Add(k, 1);
    // The slots of a, b and c are 0, 1 and 2. Removing b and then a makes slot 0 the first to be
    // reused, so d lands there, e takes slot 1 and c stays last.
    EXPECT_TRUE(d.Remove("b"));
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_FALSE(d.Remove("a"));
    d.Add("d", 2);
    d.Add("e", 3);
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"d", "e", "c"}));
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(*d.Find("e"), 3);
    EXPECT_EQ(d.Find("a"), nullptr);
}

TEST(StringDictionary, AddRefusesAKnownKeySetReplacesAndEveryChangeCountsAVersion) {
    StringDictionary<int> d;
    EXPECT_TRUE(d.Add("x", 1));
    EXPECT_FALSE(d.Add("x", 2));
    EXPECT_EQ(*d.Find("x"), 1);
    // The refused second Add must not count as a change.
    EXPECT_EQ(d.version(), 1);
    d.Set("x", 5);
    EXPECT_EQ(*d.Find("x"), 5);
    EXPECT_EQ(d.version(), 2);
    d.Remove("x");
    EXPECT_EQ(d.version(), 3);
    int out = 0;
    EXPECT_FALSE(d.TryGetValue("x", out));
}

TEST(StringDictionary, RestoringRoundsTheBucketCountUpToAPrime) {
    StringDictionary<int> d;
    d.BeginRestore(100);
    EXPECT_EQ(d.hashSize(), 107);
    d.Add("a", 1);
    // The given version replaces whatever the Add during the restore counted.
    d.EndRestore(41);
    EXPECT_EQ(d.version(), 41);
    EXPECT_EQ(d.hashSize(), 107);
    d.BeginRestore(0);
    EXPECT_EQ(d.hashSize(), 0);
    EXPECT_TRUE(d.empty());
}

TEST(StringDictionary, ManyKeysStayFindableThroughRegrowth) {
    StringDictionary<int> d;
    for (int i = 0; i < 5000; ++i) d.Add("U_" + std::to_string(i), i);
    // Taking out every second key after the growth checks that removal leaves the odd ones
    // reachable.
    for (int i = 0; i < 5000; i += 2) d.Remove("U_" + std::to_string(i));
    for (int i = 0; i < 5000; ++i) {
        const int* v = d.Find("U_" + std::to_string(i));
        if (i % 2) {
            ASSERT_TRUE(v) << i;
            EXPECT_EQ(*v, i);
        } else {
            EXPECT_EQ(v, nullptr) << i;
        }
    }
}

TEST(StringList, CapacityGrowsAsTheBaseLibrarysListAndEveryChangeCountsAVersion) {
    StringList list;
    EXPECT_EQ(list.Capacity(), 0);
    // Capacity starts at 4 and doubles when a full list gets one more item.
    const std::vector<std::pair<int, int>> steps = {{1, 4}, {4, 4}, {5, 8}, {9, 16}, {17, 32}};
    int added = 0;
    for (const auto& [count, capacity] : steps) {
        for (; added < count; ++added) list.Add(std::to_string(added));
        EXPECT_EQ(list.Capacity(), capacity) << count << " items";
    }
    EXPECT_EQ(list.version(), 17);
    EXPECT_TRUE(list.Remove("3"));
    EXPECT_FALSE(list.Remove("3"));
    list.Insert(0, std::nullopt);
    EXPECT_EQ(list[0], std::nullopt);
    // Removing "3" moved "4" down to index 3, and the insert at the front moved it back to 4.
    EXPECT_EQ(list.IndexOf("4"), 4);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 32) << "clearing keeps the capacity";
    // 17 adds, one successful removal, one insert and one clear make 20; the failed removal adds
    // nothing.
    EXPECT_EQ(list.version(), 20);
    EXPECT_EQ(StringList(10).Capacity(), 10);
    EXPECT_THROW(list.RemoveAt(0), std::out_of_range);
}

}  // namespace
}  // namespace zk
