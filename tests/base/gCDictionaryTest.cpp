/*
 * Exercises a sorted array with binary search whose order comes from a compare callback: 1 when
 * the key sorts before the element, -1 when it sorts after, 0 when they are equal. Make builds
 * plain uint32_t dictionaries for checks of contents and indexes, while TaggedDictionary adds a
 * tag and a call counter, so that the place of an equal key and the cost of a search can be seen.
 * The callback has to be set before keys are added, otherwise adding is refused. Edge cases
 * include empty and single-element dictionaries, allocation failure and deletion through the base
 * class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ScopedMemoryFailure.h"
#include "base/gCDictionary.h"
#include "PathTestSupport.h"

namespace {

template <class T>
std::vector<T> Values(const gCArray<T>& a)
{
    return std::vector<T>(a.GetData(), a.GetData() + a.GetSize());
}

// Keys go in as given, unsorted, so the ordering is the dictionary's own work. A repeated key
// fails the expectation.
gCDictionaryUint32 Make(std::vector<uint32_t> keys)
{
    gCDictionaryUint32 d;
    for (uint32_t k : keys)
        EXPECT_EQ(d.AddKey(k), kErrNone);
    return d;
}

// An element with a key and a tag, so that tests see where an equal key went.
struct Tagged {
    uint32_t key;
    int tag;
};

// Orders by key alone; the tag stays out of it, so elements with different tags still count as
// equal.
int32_t CompareTagged(const Tagged& key, const Tagged& element, void* pCalls)
{
    ++*static_cast<int*>(pCalls);
    return gCDictionaryUint32::Compare(key.key, element.key, nullptr);
}

// The callback keeps the address of this object's m_nCalls, so the object has to stay where it was
// built.
struct TaggedDictionary : gCDictionary<Tagged> {
    explicit TaggedDictionary(std::vector<uint32_t> keys, int fAllowEqual = 0)
    {
        SetCompareCallback(CompareTagged, &m_nCalls);
        // Has to precede the loop, or a list such as 1, 3, 3, 5 would lose its second 3.
        SetAllowEqualKeys(fAllowEqual);
        for (uint32_t k : keys)
            AddKey({k, 0});
        // Building called the callback too; from here on the counter shows just what the test
        // does.
        m_nCalls = 0;
    }
    std::vector<uint32_t> Keys() const
    {
        std::vector<uint32_t> keys;
        for (int i = 0; i < GetSize(); ++i)
            keys.push_back((*this)[i].key);
        return keys;
    }
    int m_nCalls = 0;
};

TEST(gCDictionaryTest, KeepsKeysInOrderAndRefusesARepeat)
{
    gCDictionaryUint32 d = Make({5, 1, 3});
    EXPECT_EQ(Values(d), (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(d.AddKey(3), kErrDuplicateKey);
    EXPECT_EQ(d.AddKey(5), kErrDuplicateKey);
    // The repeats hit the middle, the last and the first element, because the two ends are
    // compared separately from the halving.
    EXPECT_EQ(d.AddKey(1), kErrDuplicateKey);
    EXPECT_EQ(Values(d), (std::vector<uint32_t>{1, 3, 5}));
}

TEST(gCDictionaryTest, EqualKeysGoBeforeTheMatchExceptAtTheEnd)
{
    struct Case {
        uint32_t key;
        int nIndex;
    };
    for (Case c : {Case{1, 0}, Case{5, 3}, Case{3, 1}}) {
        SCOPED_TRACE(c.key);
        // A fresh dictionary for each case, so that no earlier insertion shifts the expected
        // index.
        TaggedDictionary d({1, 3, 5}, 1);
        EXPECT_EQ(d.AddKeyReturnIndex({c.key, 7}), c.nIndex);
        ASSERT_EQ(d.GetSize(), 4);
        EXPECT_EQ(d[c.nIndex].tag, 7);
        EXPECT_EQ(d[c.nIndex].key, c.key);
    }
    // The only element is first and last at once; the rule for the end wins, so the new one lands
    // at 1 and not at 0.
    TaggedDictionary one({4}, 1);
    EXPECT_EQ(one.AddKey({4, 7}), kErrNone);
    EXPECT_EQ(one[1].tag, 7);  // behind the only element
}

// The result is the index after insertion, or -1 for a repeat: 4 goes between 3 and 5 and gets 2.
TEST(gCDictionaryTest, AddKeyReturnIndexTellsWhereTheKeyStands)
{
    struct Case {
        uint32_t key;
        int nIndex;
    };
    for (Case c : {Case{7, 3}, Case{2, 1}, Case{4, 2}, Case{0, 0}, Case{3, -1}}) {
        SCOPED_TRACE(c.key);
        gCDictionaryUint32 d = Make({1, 3, 5});
        EXPECT_EQ(d.AddKeyReturnIndex(c.key), c.nIndex);
        EXPECT_EQ(d.GetSize(), c.nIndex < 0 ? 3 : 4);
        if (c.nIndex >= 0) {
            EXPECT_EQ(d[c.nIndex], c.key);
        }
    }
}

// The Leq search gives the last element not above the key, or -1 if the key is below the first.
// For 4 the exact search fails, but Leq gives 1, the place of the 3.
TEST(gCDictionaryTest, SearchesOnOneThreeFive)
{
    struct Case {
        uint32_t key;
        int nFound;
        int nLeq;
    };
    const Case cases[] = {{0, -1, -1}, {1, 0, 0}, {2, -1, 0}, {3, 1, 1},
                          {4, -1, 1},  {5, 2, 2}, {9, -1, 2}};
    gCDictionaryUint32 d = Make({1, 3, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(d.GetIndexOfElement(c.key), c.nFound);
        EXPECT_EQ(d.GetIndexOfElementLeq(c.key), c.nLeq);
    }
    gCDictionaryUint32 empty;
    EXPECT_EQ(empty.GetIndexOfElement(1), -1);
    EXPECT_EQ(empty.GetIndexOfElementLeq(1), -1);
    gCDictionaryUint32 single = Make({3});
    EXPECT_EQ(single.GetIndexOfElementLeq(2), -1);
    EXPECT_EQ(single.GetIndexOfElementLeq(4), 0);
    EXPECT_EQ(single.GetIndexOfElement(4), -1);
}

// The first element is compared, then the last. 5 is below 10 and stops after one call; 90 passes
// 10 and 80 and stops after two.
TEST(gCDictionaryTest, KeysOutsideTheRangeCostNoHalving)
{
    TaggedDictionary d({10, 20, 30, 40, 50, 60, 70, 80});
    EXPECT_EQ(d.GetIndexOfElement({5, 0}), -1);
    EXPECT_EQ(d.m_nCalls, 1);
    d.m_nCalls = 0;
    EXPECT_EQ(d.GetIndexOfElement({90, 0}), -1);
    EXPECT_EQ(d.m_nCalls, 2);
    d.m_nCalls = 0;
    EXPECT_EQ(d.AddKey({90, 0}), kErrNone);  // ascending keys: two calls each
    EXPECT_EQ(d.m_nCalls, 2);
}

// Every halving path against a plain scan, for many sizes and every key
// between and around the elements (even numbers 0, 2, 4, ...).
TEST(gCDictionaryTest, HalvingAgreesWithAScan)
{
    for (uint32_t n = 0; n <= 40; ++n) {
        std::vector<uint32_t> keys;
        // The elements are 2, 4, ..., 2n, so odd keys miss, and the keys run from below the first
        // to beyond the last.
        for (uint32_t i = 0; i < n; ++i)
            keys.push_back(2 * i + 2);
        TaggedDictionary d(keys);
        for (uint32_t key = 0; key <= 2 * n + 3; ++key) {
            SCOPED_TRACE(::testing::Message() << "n=" << n << " key=" << key);
            int nFound = -1, nLeq = -1;
            // Later hits overwrite earlier ones, so nLeq ends at the last element not above the
            // key. With 2, 4, 6 and key 5 it is 1, and the insertion index is 2.
            for (uint32_t i = 0; i < n; ++i) {
                if (keys[i] == key)
                    nFound = int(i);
                if (keys[i] <= key)
                    nLeq = int(i);
            }
            EXPECT_EQ(d.GetIndexOfElement({key, 0}), nFound);
            EXPECT_EQ(d.GetIndexOfElementLeq({key, 0}), nLeq);
            // Adding changes the dictionary, so it gets its own copy of the keys while d serves
            // the searches.
            TaggedDictionary grown(keys);
            EXPECT_EQ(grown.AddKeyReturnIndex({key, 0}), nFound >= 0 ? -1 : nLeq + 1);
        }
    }
}

TEST(gCDictionaryTest, RemoveElementTakesExactlyOne)
{
    TaggedDictionary d({1, 3, 3, 5}, 1);
    EXPECT_EQ(d.RemoveElement({4, 0}), kErrKeyNotFound);
    EXPECT_EQ(d.Keys(), (std::vector<uint32_t>{1, 3, 3, 5}));
    EXPECT_EQ(d.RemoveKey({3, 0}), kErrNone);
    EXPECT_EQ(d.Keys(), (std::vector<uint32_t>{1, 3, 5}));
    // Removes the last, then the first, then the only element, and finally tries an empty
    // dictionary.
    EXPECT_EQ(d.RemoveElement({5, 0}), kErrNone);
    EXPECT_EQ(d.RemoveElement({1, 0}), kErrNone);
    EXPECT_EQ(d.RemoveElement({3, 0}), kErrNone);
    EXPECT_EQ(d.RemoveElement({3, 0}), kErrKeyNotFound);
    EXPECT_EQ(d.GetSize(), 0);
}

TEST(gCDictionaryTest, WithoutACallbackNothingIsAddedAndTheCallerIsTold)
{
    TestServices services;

    // The plain template has no callback until one is set, unlike gCDictionaryUint32, which Make
    // uses straight away.
    gCDictionary<uint32_t> d;
    EXPECT_EQ(d.AddKey(1), kErrInvalidObject);
    EXPECT_EQ(d.GetSize(), 0);
    ASSERT_EQ(services.m_aBoxes.size(), 1u);
    EXPECT_EQ(services.m_aBoxes[0].title, "Message");
    EXPECT_EQ(services.m_aBoxes[0].message,
              "gCDictionary::AddKey() called without a valid key return function set");

    EXPECT_EQ(d.AddKeyReturnIndex(1), -1);  // silently
    EXPECT_EQ(services.m_aBoxes.size(), 1u);
    EXPECT_EQ(d.RemoveKey(1), kErrInvalidObject);
    EXPECT_EQ(d.GetIndexOfElement(1), -1);
}

TEST(gCDictionaryTest, OutOfMemoryLeavesTheDictionaryUnchanged)
{
    gCDictionaryUint32 d = Make({1, 3, 5});
    // Fills the array to its capacity, so that the next insertion has to allocate. Keys from 10 up
    // leave 4 free, which would land in the middle.
    for (uint32_t k = 10; d.GetSize() < d.GetCapacity(); ++k)
        d.AddKey(k);
    const std::vector<uint32_t> before = Values(d);
    {
        ScopedMemoryFailure failure;
        EXPECT_EQ(d.AddKey(4), kErrOutOfMemory);
        // The same -1 as for a repeat; AddKey is the call that tells the two apart.
        EXPECT_EQ(d.AddKeyReturnIndex(4), -1);
    }
    EXPECT_EQ(Values(d), before);
}

TEST(gCDictionaryTest, CompareProcedures)
{
    const float nan = std::nanf("");
    // NaN is neither below nor above 1, and the answer is 0, as for equal keys.
    EXPECT_EQ(gCDictionaryReal::Compare(nan, 1.0f, nullptr), 0);
    EXPECT_EQ(gCDictionaryReal::Compare(1.0f, nan, nullptr), 0);
    EXPECT_EQ(gCDictionaryReal::Compare(1.0f, 2.0f, nullptr), 1);
    EXPECT_EQ(gCDictionaryReal::Compare(2.0f, 1.0f, nullptr), -1);
    EXPECT_EQ(gCDictionaryInt32::Compare(-1, 1, nullptr), 1);
    // Read as signed, 0xFFFFFFFF would be -1 and sort first; here it sorts after 1.
    EXPECT_EQ(gCDictionaryUint32::Compare(0xFFFFFFFFu, 1u, nullptr), -1);
    EXPECT_EQ(gCDictionaryUint32::Compare(7u, 7u, nullptr), 0);
}

TEST(gCDictionaryTest, DeletesThroughTheBase)
{
    // Destroying the derived object through this pointer needs a virtual destructor in the base.
    std::unique_ptr<gCDictionary<uint32_t>> p(new gCDictionaryUint32);
    EXPECT_EQ(p->AddKey(2), kErrNone);
    EXPECT_EQ(p->RemoveElement(2), kErrNone);
    EXPECT_EQ(p->AddKey(9), kErrNone);
}

} // namespace
