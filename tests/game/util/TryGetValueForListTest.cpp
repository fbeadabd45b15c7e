/*
 * Checks list lookups that report a bad index instead of reading outside the list. The first test
 * covers missing lists and indices on both sides of the range, the second covers elements that are
 * themselves empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/TryGetValueForList.h"

namespace {

TEST(TryGetValueForList, OnlyIndicesInsideAPresentListYieldAValue) {
    const std::vector<std::string> list{"a", "b"};
    struct Case {
        const std::vector<std::string>* list;
        int index;
        bool found;
        const char* value;
    };
    for (const Case& c :
         {Case{&list, 0, true, "a"}, Case{&list, 1, true, "b"}, Case{&list, 2, false, ""},
          Case{&list, -1, false, ""}, Case{nullptr, 0, false, ""}, Case{nullptr, -1, false, ""}}) {
        // Starts filled, so a failed lookup that leaves the old value in place is noticed.
        std::string value = "stale";
        EXPECT_EQ(TryGetValueForList::TryGetValue(c.list, c.index, value), c.found) << c.index;
        EXPECT_EQ(value, c.value) << "no value when not found";
        EXPECT_EQ(TryGetValueForList::IsIndexOutOfRange(c.list, c.index), !c.found);
    }
    const std::vector<std::string> empty;
    std::string value;
    // Passes the list itself, not a pointer; in an empty list even index 0 is outside.
    EXPECT_FALSE(TryGetValueForList::TryGetValue(empty, 0, value));
}

TEST(TryGetValueForList, NullElementsCountAsMissing) {
    int x = 1;
    const std::vector<int*> pointers{&x, nullptr};
    EXPECT_FALSE(TryGetValueForList::IsIndexOutOfRangeOrNull(pointers, 0));
    // Index 1 is inside the list but holds null; index 2 is past the end. Both count as missing.
    EXPECT_TRUE(TryGetValueForList::IsIndexOutOfRangeOrNull(pointers, 1));
    EXPECT_TRUE(TryGetValueForList::IsIndexOutOfRangeOrNull(pointers, 2));
    const std::vector<std::shared_ptr<int>> shared{nullptr};
    EXPECT_TRUE(TryGetValueForList::IsIndexOutOfRangeOrNull(shared, 0));
    const std::vector<std::optional<int>> optionals{0, std::nullopt};
    EXPECT_FALSE(TryGetValueForList::IsIndexOutOfRangeOrNull(optionals, 0));
    EXPECT_TRUE(TryGetValueForList::IsIndexOutOfRangeOrNull(optionals, 1));
    const std::vector<int> zeros{0};
    EXPECT_FALSE(TryGetValueForList::IsIndexOutOfRangeOrNull(zeros, 0)) << "0 is a value, not none";
    // The element type is spelled out because nullptr gives nothing to deduce it from.
    EXPECT_TRUE(TryGetValueForList::IsIndexOutOfRangeOrNull<int>(nullptr, 0));
}

}  // namespace
