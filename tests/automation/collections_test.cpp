/*
 * Pins down how the two keyed containers find, refuse and remove entries. Collection looks items
 * up by a text key or by a position counted from one, while Dictionary keeps its entries in
 * insertion order and takes text or numbers as keys. Both are driven directly, and Dictionary also
 * by member name through Invoke. Failures are compared by error number, which error_number_of
 * takes from the call it is given.
 */
#include <gtest/gtest.h>

#include "automation/collection.h"
#include "automation/dictionary.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "support/late_bound.h"

using namespace automation;

namespace {}  // namespace

// Keys ignore case here, so "alpha" clashes with "Alpha". An unknown key and a position out of
// range are different errors: with three items, 0 and 4 are both out of range.
TEST(Collection, KeysArePositionsAreOneBased) {
    Collection c;
    c.Add(u"first", u"Alpha");
    c.Add(u"second");
    c.Add(u"third", u"gamma");
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item(int32_t{1}), Variant(u"first"));
    EXPECT_EQ(c.Item(u"ALPHA"), Variant(u"first"));
    EXPECT_EQ(c.Item(u"Gamma"), Variant(u"third"));
    EXPECT_EQ(test_support::error_number_of([&] { c.Add(u"again", u"alpha"); }), err::DuplicateKey);
    EXPECT_EQ(test_support::error_number_of([&] { c.Item(u"delta"); }), err::InvalidCall);
    EXPECT_EQ(test_support::error_number_of([&] { c.Item(int32_t{0}); }), err::SubscriptOutOfRange);
    EXPECT_EQ(test_support::error_number_of([&] { c.Item(int32_t{4}); }), err::SubscriptOutOfRange);
    // Removing by position must take the key away too and move later items down: "second" goes
    // from position 2 to 1, while "gamma" still finds "third".
    c.Remove(int32_t{1});
    EXPECT_EQ(c.Item(u"gamma"), Variant(u"third"));
    EXPECT_FALSE(c.Contains(u"alpha"));
    EXPECT_EQ(c.Item(int32_t{1}), Variant(u"second"));
}

// Unlike in Collection, "b" and "B" are two separate keys.
TEST(Dictionary, InsertionOrderedCaseSensitive) {
    auto d = std::make_shared<Dictionary>();
    d->Add(u"b", int32_t{1});
    d->Add(u"B", int32_t{2});
    d->Add(int32_t{3}, u"three");
    EXPECT_EQ(d->Count(), 3);
    EXPECT_TRUE(d->Exists(u"B"));
    EXPECT_FALSE(d->Exists(u"c"));
    EXPECT_TRUE(d->Exists(3.0));  // numbers compare by value
    // The refused Add must leave the dictionary as it was, which the three keys counted below
    // confirm.
    EXPECT_EQ(test_support::error_number_of([&] { d->Add(u"b", int32_t{9}); }), err::DuplicateKey);
    auto keys = d->Keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1], Variant(u"B"));
    EXPECT_EQ(test_support::error_number_of([&] { d->Remove(u"zz"); }), err::InvalidCall);
    d->Remove(u"b");
    EXPECT_EQ(d->Keys()[0], Variant(u"B"));
    // The later entries moved up: a text key still finds its own entry.
    EXPECT_EQ(*d->Find(u"B"), Variant(int32_t{2}));
    EXPECT_EQ(*d->Find(int32_t{3}), Variant(u"three"));

    // Through the late-bound interface, as a page uses it.
    Variant args[] = {Variant(u"B")};
    EXPECT_EQ(d->Invoke(u"item", CallKind::PropertyGet, args), Variant(int32_t{2}));
    Variant put[] = {Variant(u"new"), Variant(u"value")};
    // Putting a value under an unknown key adds an entry: "B" and 3 were left after the removal,
    // so the count becomes 3.
    d->Invoke(u"Item", CallKind::PropertyPut, put);
    EXPECT_EQ(d->Invoke(u"COUNT", CallKind::PropertyGet, {}), Variant(int32_t{3}));
    d->Invoke(u"RemoveAll", CallKind::Method, {});
    EXPECT_EQ(d->Count(), 0);
    d->Add(u"B", int32_t{5});  // a key of the emptied dictionary is new again
    EXPECT_EQ(d->Item(u"B"), Variant(int32_t{5}));
    EXPECT_EQ(test_support::error_number_of([&] { d->Invoke(u"Nope", CallKind::Method, {}); }), err::NoSuchMember);
}

// Text keys are indexed as they come and anew after a removal: with hundreds of them among
// numbers, every key still finds its own entry, removed ones are gone and come back as new.
TEST(Dictionary, ManyTextKeysFindTheirEntries) {
    Dictionary d;
    for (int32_t i = 0; i < 600; ++i) {
        d.Add(Variant(u"Lookup" + decimal(i) + u"1"), Variant(i));
        // Mixes in a number key at every fiftieth step, from 0 to 550, which makes 12 of them.
        // Positions among text keys therefore differ from positions among all entries.
        if (i % 50 == 0) d.Add(Variant(i), Variant(u"number " + decimal(i)));
    }
    // Takes out every third text key, 200 in all, so the entries that stay have shifted by many
    // different amounts.
    for (int32_t i = 0; i < 600; i += 3) d.Remove(Variant(u"Lookup" + decimal(i) + u"1"));
    d.Remove(Variant(int32_t{100}));
    for (int32_t i = 0; i < 600; ++i) {
        const Variant* found = d.FindText(u"Lookup" + decimal(i) + u"1");
        if (i % 3 == 0) {
            EXPECT_EQ(found, nullptr) << i;
        } else {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(*found, Variant(i));
        }
    }
    // One past the last key added, as the loop ended at 599.
    EXPECT_EQ(d.FindText(u"Lookup6001"), nullptr);
    EXPECT_EQ(d.FindText(u""), nullptr);
    EXPECT_EQ(*d.Find(Variant(int32_t{550})), Variant(u"number 550"));
    EXPECT_EQ(d.Find(Variant(int32_t{100})), nullptr);
    // This is the key of entry 0, removed above. It must come back as a new entry at the end and
    // not at its old place.
    d.Add(Variant(u"Lookup01"), Variant(u"again"));
    EXPECT_EQ(*d.FindText(u"Lookup01"), Variant(u"again"));
    // 600 text keys less 200 removed, plus 12 number keys less one removed, plus the one added
    // again: 412.
    EXPECT_EQ(d.Count(), 600 - 200 + 12 - 1 + 1);
    EXPECT_EQ(d.Keys().back(), Variant(u"Lookup01"));
}
