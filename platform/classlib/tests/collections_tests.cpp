/*
 * Exercises CList, CArray and CMap through their positions, indexes and keys. Lists are walked in
 * both directions after edits, because a broken backward link would not show in a forward walk,
 * and a std::vector serves as the reference for random edits. Other cases feed a container to
 * itself, remove entries during a walk, and check that elements are copied in. Misuse such as an
 * empty list or an index outside the array must end the program with a message, which the death
 * tests match.
 */
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/classlib/collections.h"

namespace {

// GetNext returns the element at pos and moves pos on, leaving it null after the last element,
// which ends the loop. An empty list starts with null and gives an empty vector.
template <class L> std::vector<int> forward(const L& list) {
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Follows the links from the tail, so comparing it with the reversed forward order checks both
// sets of links.
template <class L> std::vector<int> backward(const L& list) {
    std::vector<int> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.push_back(list.GetPrev(pos));
    return out;
}

using IntList = CList<int, int>;
using V = std::vector<int>;

TEST(CList, PositionsSurviveInsertsAndRemovalsOfOthers) {
    IntList list;
    POSITION two = list.AddTail(2);
    POSITION one = list.AddHead(1);
    POSITION four = list.AddTail(4);
    // The list is 1, 2, 4 at this point, so 3 goes between 2 and 4. The positions taken earlier
    // must stay valid for the inserts that follow.
    POSITION three = list.InsertAfter(two, 3);
    POSITION zero = list.InsertBefore(one, 0);
    list.InsertAfter(four, 5);
    EXPECT_EQ(forward(list), (V{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(backward(list), (V{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(list.GetCount(), 6);

    list.RemoveAt(two);
    EXPECT_EQ(list.GetAt(three), 3); // untouched positions still hold their elements
    list.SetAt(three, 30);
    list.RemoveAt(zero);
    EXPECT_EQ(list.GetHead(), 1);
    EXPECT_EQ(forward(list), (V{1, 30, 4, 5}));
    EXPECT_EQ(backward(list), (V{5, 4, 30, 1}));
    EXPECT_EQ(list.RemoveTail(), 5);
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(forward(list), (V{30, 4}));
    // After the removals the elements 30 and 4 still sit at the positions handed out when they
    // were added.
    EXPECT_EQ(list.GetHeadPosition(), three);
    EXPECT_EQ(list.GetTailPosition(), four);

    // A null position inserts at the ends.
    list.InsertBefore(nullptr, -1);
    list.InsertAfter(nullptr, 99);
    EXPECT_EQ(forward(list), (V{-1, 30, 4, 99}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(CList, RemovingTheElementJustVisitedKeepsTheWalkGoing) {
    IntList list;
    for (int i = 0; i < 10; ++i)
        list.AddTail(i);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the removal, so the old position has to be saved. For
        // element 0, pos already stands at 1 when 0 is removed.
        POSITION current = pos;
        if (list.GetNext(pos) % 2 == 0)
            list.RemoveAt(current);
    }
    EXPECT_EQ(forward(list), (V{1, 3, 5, 7, 9}));
    EXPECT_EQ(backward(list), (V{9, 7, 5, 3, 1}));
}

TEST(CList, FindAndFindIndex) {
    IntList list;
    for (int v : {5, 7, 5, 9})
        list.AddTail(v);
    POSITION first = list.Find(5);
    ASSERT_NE(first, nullptr);
    // The search starts after the given position, not at it; otherwise it would find the first 5
    // again.
    POSITION second = list.Find(5, first);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(list.Find(5, second), nullptr);
    EXPECT_EQ(list.Find(42), nullptr);
    EXPECT_EQ(list.FindIndex(0), first);
    EXPECT_EQ(list.FindIndex(2), second);
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), 9);
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(CList, MatchesAReferenceUnderRandomEdits) {
    // A std::vector is the reference; positions are looked up by index on both sides.
    std::mt19937 random(1234);
    IntList list;
    std::vector<int> reference;
    for (int step = 0; step < 2000; ++step) {
        int op = static_cast<int>(random() % 6);
        int value = static_cast<int>(random() % 1000);
        // The test for an empty reference avoids a remainder by zero.
        size_t at = reference.empty() ? 0 : random() % reference.size();
        switch (op) {
        case 0:
            list.AddHead(value);
            reference.insert(reference.begin(), value);
            break;
        case 1:
            list.AddTail(value);
            reference.push_back(value);
            break;
        case 2:
            if (!reference.empty()) {
                list.InsertBefore(list.FindIndex(static_cast<INT_PTR>(at)), value);
                reference.insert(reference.begin() + static_cast<long>(at), value);
            }
            break;
        case 3:
            if (!reference.empty()) {
                list.InsertAfter(list.FindIndex(static_cast<INT_PTR>(at)), value);
                // The +1 matches InsertAfter: for index 2 the new value becomes element 3 on both
                // sides.
                reference.insert(reference.begin() + static_cast<long>(at) + 1, value);
            }
            break;
        // Operations 4 and 5 both remove, against four that insert, so the list tends to grow
        // while still seeing many removals.
        default:
            if (!reference.empty()) {
                list.RemoveAt(list.FindIndex(static_cast<INT_PTR>(at)));
                reference.erase(reference.begin() + static_cast<long>(at));
            }
            break;
        }
        // The count is compared at each step, so a wrong count stops the test near its cause. The
        // contents and links are compared once, at the end.
        ASSERT_EQ(list.GetCount(), static_cast<INT_PTR>(reference.size()));
    }
    EXPECT_EQ(forward(list), reference);
    std::reverse(reference.begin(), reference.end());
    EXPECT_EQ(backward(list), reference);
}

TEST(CList, AddingAWholeListIncludingItself) {
    IntList list;
    IntList other;
    list.AddTail(1);
    list.AddTail(2);
    other.AddTail(8);
    other.AddTail(9);
    // The added list keeps its own order at the front: 8, 9 and not 9, 8.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(forward(list), (V{8, 9, 1, 2, 8, 9}));
    IntList self;
    self.AddTail(1);
    self.AddTail(2);
    // Adding a list to itself must copy only the elements present at the start, or the walk would
    // chase its own new tail. Two elements become four here and eight after AddHead.
    self.AddTail(&self);
    self.AddHead(&self);
    EXPECT_EQ(forward(self), (V{1, 2, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(backward(self), (V{2, 1, 2, 1, 2, 1, 2, 1}));
}

TEST(CList, ListsOfStringsAndPointers) {
    CStringList names;
    names.AddTail(L"CH1");
    names.AddTail(CString(L"VOLPLUS"));
    EXPECT_NE(names.Find(L"VOLPLUS"), nullptr);
    EXPECT_EQ(names.Find(L"volplus"), nullptr);

    int a = 1, b = 2;
    CPtrList pointers(10);
    pointers.AddTail(&a);
    pointers.AddTail(&b);
    EXPECT_EQ(pointers.GetHead(), &a);
    EXPECT_EQ(pointers.GetAt(pointers.Find(&b)), &b);

    // Elements with their own storage are copied in and destroyed with the list.
    CList<CString, const CString&> owned;
    CString text(L"label");
    owned.AddTail(text);
    // Changing the source after adding it shows that the list holds its own copy.
    text = L"changed";
    EXPECT_EQ(owned.GetHead(), L"label");

    // Element classes passed by non-const reference, as the program's models are.
    CList<CString, CString&> by_reference;
    by_reference.AddTail(text);
    by_reference.AddHead(&by_reference);
    EXPECT_EQ(by_reference.GetCount(), 2);
    // Both elements equal text, so Find must return the first of them.
    EXPECT_EQ(by_reference.Find(text), by_reference.GetHeadPosition());
}

TEST(CList, MisuseStopsTheProgram) {
    // EXPECT_DEATH runs the statement in a child process and matches its error output, so the test
    // itself goes on afterwards.
    EXPECT_DEATH(IntList().RemoveHead(), "empty list");
    EXPECT_DEATH(IntList().GetTail(), "empty list");
    EXPECT_DEATH(
        {
            IntList list;
            POSITION pos = nullptr;
            list.GetNext(pos);
        },
        "null POSITION");
}

TEST(CArray, SizeGrowInsertRemove) {
    CArray<int, int> array;
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetUpperBound(), -1);
    EXPECT_EQ(array.GetData(), nullptr);
    array.SetSize(3);
    EXPECT_EQ(V(array.GetData(), array.GetData() + 3), (V{0, 0, 0})); // new elements are 0
    array[0] = 10;
    array.ElementAt(1) = 11;
    array.SetAt(2, 12);
    EXPECT_EQ(array.Add(13), 3);
    // Inserts two copies of 99 at index 1, moving 11, 12 and 13 up by two.
    array.InsertAt(1, 99, 2);
    EXPECT_EQ(V(array.GetData(), array.GetData() + array.GetSize()), (V{10, 99, 99, 11, 12, 13}));
    array.RemoveAt(1, 2);
    EXPECT_EQ(V(array.GetData(), array.GetData() + array.GetSize()), (V{10, 11, 12, 13}));
    // The size is 4, so elements 4 and 5 become the gap and the new size is 7.
    array.InsertAt(6, 7); // past the end: the gap is filled with 0
    EXPECT_EQ(V(array.GetData(), array.GetData() + array.GetSize()), (V{10, 11, 12, 13, 0, 0, 7}));
    array.SetAtGrow(8, 5);
    EXPECT_EQ(array.GetSize(), 9);
    EXPECT_EQ(array[7], 0);
    EXPECT_EQ(array.GetAt(8), 5);
    array.SetSize(2);
    EXPECT_EQ(array.GetUpperBound(), 1);
    // Append returns the index of the first appended element, which is the old size 2. The source
    // is the array's own storage, so growing must not lose it before it is copied.
    EXPECT_EQ(array.Append(array), 2); // appending itself doubles it
    EXPECT_EQ(V(array.GetData(), array.GetData() + array.GetSize()), (V{10, 11, 10, 11}));
    // The whole old contents 10, 11, 10, 11 go in after the first 10, followed by the old tail 11,
    // 10, 11. The source elements are themselves moved by the insert.
    array.InsertAt(1, &array);
    EXPECT_EQ(V(array.GetData(), array.GetData() + array.GetSize()),
              (V{10, 10, 11, 10, 11, 11, 10, 11}));
    array.RemoveAll();
    EXPECT_TRUE(array.IsEmpty());
}

TEST(CArray, StringArrayIndexedByOffset) {
    // Names placed at byte offsets, the rest empty, as a label list keeps them.
    CStringArray names;
    names.SetAtGrow(0, L"Power");
    // Setting index 12 makes the size 13, which is why the next Add returns 13.
    names.SetAtGrow(12, L"Mute");
    EXPECT_EQ(names.GetSize(), 13);
    EXPECT_EQ(names[12], L"Mute");
    EXPECT_TRUE(names[5].IsEmpty());
    EXPECT_EQ(names.Add(L"Play"), 13);
    names.SetAtGrow(1, names[0]); // an element of the array itself
    EXPECT_EQ(names[1], L"Power");
}

TEST(CArray, IndexOutsideStopsTheProgram) {
    CArray<int, int> array;
    array.SetSize(2);
    EXPECT_DEATH(array[2], "outside");
    EXPECT_DEATH(array.GetAt(-1), "outside");
    // The start index 1 is valid, but two elements from there would reach index 2, so the whole
    // range has to be checked.
    EXPECT_DEATH(array.RemoveAt(1, 2), "outside");
}

TEST(CMap, PointerMapLikeTheOrientationRegistry) {
    CMapPtrToPtr map(10);
    // With 100 keys in 17 buckets at least one bucket holds six or more, so lookups and removals
    // have to cope with collisions.
    map.InitHashTable(17);
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    std::vector<int> objects(100);
    for (auto& object : objects)
        map.SetAt(&object, &object);
    EXPECT_EQ(map.GetCount(), 100);
    void* value = nullptr;
    EXPECT_TRUE(map.Lookup(&objects[42], value));
    EXPECT_EQ(value, &objects[42]);
    int outsider = 0;
    EXPECT_FALSE(map.Lookup(&outsider, value));
    // The key exists, so the count stays 100. Lookup must then return true with a null value,
    // which tells a stored null from a missing key.
    map.SetAt(&objects[42], nullptr); // replaces
    EXPECT_EQ(map.GetCount(), 100);
    EXPECT_TRUE(map.Lookup(&objects[42], value));
    EXPECT_EQ(value, nullptr);

    // Every entry is visited once, and removing the entry just visited is allowed.
    std::map<void*, void*> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        void* key;
        void* v;
        // GetNextAssoc moves pos on before the key is removed, so the walk does not depend on the
        // removed entry.
        map.GetNextAssoc(pos, key, v);
        // The second member is false if the key was seen before, so a repeated entry fails the
        // test.
        EXPECT_TRUE(seen.emplace(key, v).second);
        EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_FALSE(map.RemoveKey(&objects[0]));
}

TEST(CMap, OperatorBracketInitHashTableAndStringKeys) {
    CMap<int, int, int, int> counts;
    // A new key starts with the value 0, so the two additions give 5.
    counts[5] += 2;
    counts[5] += 3;
    counts[-7] = 1;
    int value = 0;
    EXPECT_TRUE(counts.Lookup(5, value));
    EXPECT_EQ(value, 5);
    counts.InitHashTable(3); // entries already in the map keep being found
    EXPECT_EQ(counts.GetHashTableSize(), 3u);
    EXPECT_TRUE(counts.Lookup(-7, value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(counts.GetCount(), 2);
    counts.RemoveAll();
    EXPECT_FALSE(counts.Lookup(5, value));
    counts[1] = 1; // usable again after RemoveAll
    EXPECT_EQ(counts.GetCount(), 1);

    // Keys are stored as CString but passed as pointers, so the match has to be on the text. It is
    // case sensitive.
    CMap<CString, LPCTSTR, int, int> by_name;
    by_name.SetAt(L"TV", 1);
    by_name.SetAt(L"DVD", 2);
    EXPECT_TRUE(by_name.Lookup(L"DVD", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(by_name.Lookup(L"dvd", value));
    EXPECT_TRUE(by_name.RemoveKey(L"TV"));
    EXPECT_EQ(by_name.GetCount(), 1);
}

} // namespace
