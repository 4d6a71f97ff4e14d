/*
 * Exercises ListObj, a list with a cursor on one current element: moving it, looking ahead,
 * growing, inserting, deleting and copying. ItemList makes its elements in NewItem, while
 * InPlaceList has the list make them and only finishes them, and counters show which way was
 * taken. Elements are mostly numbered by their first index, so a value tells which element the
 * cursor has reached.
 */
#include "expr/KettObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Default elements are recognisable, and every made element is counted.
struct Item {
    // The value tells how an element was made: -1 by plain construction, 100 by ItemList, 200 once
    // InPlaceList has finished it.
    int value = -1;
};
class ItemList : public ListObj<Item> {
public:
    int made = 0;
    Item* NewItem() override {
        ++made;
        return new Item{100};
    }
};

// Relies on AppendNew moving the cursor to the new element, whose 100 is then overwritten with its
// index. The cursor is left on the last element.
ItemList Numbered(int n) {
    ItemList list;
    for (int i = 0; i < n; ++i) {
        list.AppendNew();
        list.Current().value = i;
    }
    return list;
}

}  // namespace

TEST(KettObj, SelectMovesRelativeToTheCursor) {
    ItemList empty;
    EXPECT_FALSE(empty.Select(0));
    EXPECT_EQ(0, empty.Index());
    EXPECT_FALSE(empty.Next());

    ItemList list = Numbered(10);
    EXPECT_TRUE(list.Select(5));
    Item* five = &list.Current();
    EXPECT_TRUE(list.Select(6));
    EXPECT_TRUE(list.Select(4));
    EXPECT_EQ(4, list.Current().value);
    // A refused index, too high or negative, leaves the cursor where it was, at 4.
    EXPECT_FALSE(list.Select(10));
    EXPECT_FALSE(list.Select(-1));
    EXPECT_EQ(4, list.Index());
    list.Select(5);
    EXPECT_EQ(five, &list.Current());  // addresses are stable
    list.Select(9);
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(9, list.Current().value);
}

// The walk may start at the cursor, the start or the end: from every cursor to every element,
// also after inserting and deleting, the element reached is the one at that index.
TEST(KettObj, SelectReachesEveryIndexFromEveryCursor) {
    ItemList list = Numbered(9);
    list.Select(4);
    list.InsertNew();  // 100 at index 4
    // After the insertion the list is 0 1 2 3 100 4 5 6 7 8; two elements from index 7 on are the
    // values 6 and 7, which leaves eight.
    list.DeleteRange(7, 2);
    std::vector<int> expected{0, 1, 2, 3, 100, 4, 5, 8};
    ASSERT_EQ(static_cast<int>(expected.size()), list.Count());
    for (int from = 0; from < list.Count(); ++from) {
        for (int to = 0; to < list.Count(); ++to) {
            ASSERT_TRUE(list.Select(from));
            ASSERT_TRUE(list.Select(to));
            EXPECT_EQ(to, list.Index()) << from << " -> " << to;
            EXPECT_EQ(expected[to], list.Current().value) << from << " -> " << to;
            // Next succeeds except at the last element. It moves the cursor, so each round selects
            // its starting point afresh.
            EXPECT_EQ(to + 1 < list.Count(), list.Next()) << from << " -> " << to;
        }
    }
}

TEST(KettObj, AheadLooksPastTheCursorWithoutMovingIt) {
    ItemList empty;
    EXPECT_EQ(nullptr, empty.Ahead(0));
    EXPECT_EQ(nullptr, empty.Ahead(1));
    ItemList list = Numbered(4);
    const struct {
        int cursor, steps, value;  // value -1: past the end
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 3, 3}, {0, 4, -1}, {2, 1, 3}, {2, 2, -1}, {3, 1, -1}, {3, 9, -1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(list.Select(c.cursor));
        const Item* item = list.Ahead(c.steps);
        // A missing element compares as -2, a value no case expects, so an unexpected null fails
        // the check without being dereferenced.
        if (c.value < 0)
            EXPECT_EQ(nullptr, item) << c.cursor << "+" << c.steps;
        else
            EXPECT_EQ(c.value, item ? item->value : -2) << c.cursor << "+" << c.steps;
        EXPECT_EQ(c.cursor, list.Index());
        EXPECT_EQ(c.cursor, list.Current().value);
    }
}

TEST(KettObj, SelectGrowingAppendsDefaults) {
    ItemList list;
    EXPECT_TRUE(list.SelectGrowing(3));
    EXPECT_EQ(4, list.Count());
    EXPECT_EQ(3, list.Index());
    // Reaching index 3 in an empty list takes four new elements. Selecting index 1 afterwards lies
    // inside the list and adds none.
    EXPECT_EQ(4, list.made);
    EXPECT_EQ(100, list.Current().value);
    EXPECT_TRUE(list.SelectGrowing(1));
    EXPECT_EQ(4, list.Count());
    EXPECT_EQ(1, list.Index());
}

TEST(KettObj, InsertAndDeleteRules) {
    ItemList list = Numbered(5);
    list.Select(2);
    // The new element takes the cursor's index and becomes current; the former element 2 moves on
    // to index 3.
    list.InsertNew();
    EXPECT_EQ(6, list.Count());
    EXPECT_EQ(2, list.Index());
    EXPECT_EQ(100, list.Current().value);
    list.Select(3);
    EXPECT_EQ(2, list.Current().value);

    ItemList five = Numbered(5);
    five.Select(3);
    // Deleting sends the cursor back to index 0, not to a neighbour. Code that deletes while
    // walking has to select its place again.
    EXPECT_TRUE(five.DeleteCurrent());
    EXPECT_EQ(4, five.Count());
    EXPECT_EQ(0, five.Index());
    EXPECT_EQ(0, five.Current().value);
    int values[4], i = 0;
    for (const Item& item : five) values[i++] = item.value;
    EXPECT_EQ(4, values[3]);
    EXPECT_EQ(2, values[2]);

    ItemList one = Numbered(1);
    // DeleteCurrent refuses to remove the only element; DeleteAll does empty the list.
    EXPECT_FALSE(one.DeleteCurrent());
    one.AppendNew();
    one.DeleteAll();
    EXPECT_EQ(0, one.Count());
    EXPECT_EQ(0, one.Index());
}

TEST(KettObj, CopiesKeepTheCursorIndex) {
    ItemList list = Numbered(5);
    list.Select(3);
    ItemList copy(list);
    EXPECT_EQ(3, copy.Index());
    EXPECT_EQ(3, copy.Current().value);
    // Copies own their elements, so the change to 33 must not show in the original.
    copy.Current().value = 33;
    EXPECT_EQ(3, list.Current().value);
}

namespace {

// A list that finishes its new elements in place; NewItem is for callers that want one of
// their own.
class InPlaceList : public ListObj<Item> {
public:
    int made = 0;
    int finished = 0;
    bool refuse = false;
    // The returned element belongs to the caller, who has to delete it. It passes through the same
    // FinishNewItem as elements made in place, so both end up with 200.
    Item* NewItem() override {
        ++made;
        auto* item = new Item;
        FinishNewItem(*item);
        return item;
    }

protected:
    bool MakesNewItemsInPlace() const override { return true; }
    void FinishNewItem(Item& item) override {
        // Counted before the refusal, so this is the number of attempts and not of finished
        // elements.
        ++finished;
        if (refuse) throw std::runtime_error("refused");
        item.value = 200;
    }
};

}  // namespace

TEST(KettObj, ElementsMadeInPlaceAreFinishedLikeNewOnes) {
    InPlaceList list;
    list.AppendNew();
    EXPECT_EQ(200, list.Current().value);
    ASSERT_TRUE(list.SelectGrowing(3));
    EXPECT_EQ(4, list.Count());
    EXPECT_EQ(3, list.Index());
    for (const Item& item : list) EXPECT_EQ(200, item.value);
    // One AppendNew and three elements from SelectGrowing make four finishing calls, none of them
    // by way of NewItem.
    EXPECT_EQ(0, list.made);
    EXPECT_EQ(4, list.finished);
    std::unique_ptr<Item> own(list.NewItem());
    EXPECT_EQ(200, own->value);

    // An element that cannot be finished is not left in the list.
    list.refuse = true;
    EXPECT_THROW(list.AppendNew(), std::runtime_error);
    EXPECT_EQ(4, list.Count());
}
