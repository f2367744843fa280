/*
 * Checks the growth rule, the editing methods and the failure behaviour of gCArray. Small helper
 * types make mistakes visible: one counts constructions and destructions and owns heap storage,
 * another has an assignment that can fail. The tests for plain behaviour compare whole contents
 * after an edit. The memory tests fill an array, switch allocation off with ScopedMemoryFailure or
 * use a failing element, and then require an error code and the old contents. Arrays and sources
 * must be built before the failure object, since they allocate through the same procedures.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/ScopedMemoryFailure.h"
#include "base/gCArray.h"
#include "base/gCString.h"

namespace {

// Adds one by one, so the result may have spare capacity: three values give 9. Tests that need a
// full array use SetSize instead.
gCArray<int> Make(std::initializer_list<int> values)
{
    gCArray<int> a;
    for (int v : values)
        a.Add(v);
    return a;
}

// An empty array has null data and size 0, which makes an empty range.
std::vector<int> Values(const gCArray<int>& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetSize());
}

// An element with heap storage of its own, so that the sanitizer catches a
// slot constructed twice, destroyed twice, leaked or read after a move.
struct Counted {
    // Shared by all instances, so a test resets them before it counts.
    static inline int s_nConstructed = 0;
    static inline int s_nDestroyed = 0;
    static void ResetCounts() { s_nConstructed = s_nDestroyed = 0; }

    Counted() : m_pValue(new int(0)) { ++s_nConstructed; }
    explicit Counted(int v) : m_pValue(new int(v)) { ++s_nConstructed; }
    // Delegates to the counting constructor, so copies are counted as well.
    Counted(const Counted& other) : Counted(*other.m_pValue) {}
    // Writes into the integer the target already owns, so it needs a constructed slot and changes
    // no count.
    Counted& operator=(const Counted& other)
    {
        *m_pValue = *other.m_pValue;
        return *this;
    }
    ~Counted()
    {
        delete m_pValue;
        ++s_nDestroyed;
    }
    int Value() const { return *m_pValue; }

    int* m_pValue;
};

// An element whose assignment can run out of memory.
struct Fallible {
    int m_nValue = 0;
    bool m_fFails = false;
};

// The array assigns elements through this overload, which lets a test make a chosen element fail.
// The target is left unchanged then.
int gAssignElement(Fallible& dst, const Fallible& src)
{
    if (src.m_fFails)
        return kErrOutOfMemory;
    dst = src;
    return kErrNone;
}

std::vector<int> Values(const gCArray<Fallible>& a)
{
    std::vector<int> out;
    for (int i = 0; i < a.GetSize(); ++i)
        out.push_back(a.GetData()[i].m_nValue);
    return out;
}

} // namespace

TEST(gCArrayGrowth, AppendingOneByOneFromEmpty)
{
    gCArray<int> a;
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetGrowBy(), -1);
    EXPECT_EQ(a.GetData(), nullptr);
    std::vector<int> capacities;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(a.Add(i), kErrNone);
        // Records a capacity only when it changes, so the list shows the reallocations.
        if (capacities.empty() || capacities.back() != a.GetCapacity())
            capacities.push_back(a.GetCapacity());
    }
    // The step is a quarter of the count but at least 8: 1 to 9, up to 33, then 41. From there the
    // quarter takes over, 41 / 4 = 10 giving 51 and 51 / 4 = 12 giving 63.
    EXPECT_EQ(capacities, (std::vector<int>{1, 9, 17, 25, 33, 41, 51, 63}));
    EXPECT_EQ(a.GetSize(), 60);
    EXPECT_EQ(a[59], 59);
}

TEST(gCArrayGrowth, AutomaticStepIsAQuarterOfTheCountBetween8And2048)
{
    struct Case {
        int nCount;
        int nCapacityAfterAdd;
    };
    // The counts sit on both sides of the limits. At 100 the step is 25; from 8192 on it is held
    // at 2048, so 8196 grows to 10244 and not 10245.
    for (Case c : {Case{1, 9}, Case{31, 39}, Case{32, 40}, Case{100, 125}, Case{8195, 10243}, Case{8196, 10244},
                   Case{20000, 22048}}) {
        gCArray<int> a;
        ASSERT_EQ(a.SetSize(c.nCount), kErrNone);
        EXPECT_EQ(a.GetCapacity(), c.nCount) << "first storage holds exactly the need";
        ASSERT_EQ(a.Add(1), kErrNone);
        EXPECT_EQ(a.GetCapacity(), c.nCapacityAfterAdd) << "count " << c.nCount;
    }
}

TEST(gCArrayGrowth, StepIsAddedToTheNeedWhenCountPlusStepIsTooSmall)
{
    gCArray<int> a;
    a.SetSize(1);
    // The step of 8 would give only 9 from 1, too few for 20, so the new capacity is 20 + 8.
    a.SetSize(20);
    EXPECT_EQ(a.GetCapacity(), 28);

    gCArray<int> b;
    // A second argument fixes the step at 5: 3 grows to 8, and a need of 30 to 35.
    b.SetSize(3, 5);
    EXPECT_EQ(b.GetGrowBy(), 5);
    b.Add(0);
    EXPECT_EQ(b.GetCapacity(), 8);
    b.SetSize(30);
    EXPECT_EQ(b.GetCapacity(), 35);

    gCArray<int> c;
    // A step of 0 grows to the exact need.
    c.SetSize(2, 0);
    c.Add(0);
    EXPECT_EQ(c.GetCapacity(), 3);
}

TEST(gCArraySetSize, ConstructsAndDestroysOnlyTheSlotsThatChange)
{
    Counted::ResetCounts();
    {
        gCArray<Counted> a;
        // Leaves room for 12 with 3 live elements, so the next call can grow without new storage.
        a.SetSize(12);
        a.SetSize(3);
        Counted::ResetCounts();
        Counted* pStorage = a.GetData();

        EXPECT_EQ(a.SetSize(10), kErrNone);
        // Only slots 3 to 9 are constructed; the three live ones stay where they are.
        EXPECT_EQ(Counted::s_nConstructed, 7);
        EXPECT_EQ(Counted::s_nDestroyed, 0);
        EXPECT_EQ(a.GetData(), pStorage);
        EXPECT_EQ(a.GetCapacity(), 12);

        EXPECT_EQ(a.SetSize(5), kErrNone);
        EXPECT_EQ(Counted::s_nDestroyed, 5);
        EXPECT_EQ(a.GetCapacity(), 12);
    }
    EXPECT_EQ(Counted::s_nDestroyed, 10) << "the destructor destroys the live 5";
}

TEST(gCArraySetSize, SameSizeZeroAndNegative)
{
    gCArray<int> a = Make({1, 2, 3});
    const int nCapacity = a.GetCapacity();
    // The size is unchanged, yet the new step is still taken over.
    EXPECT_EQ(a.SetSize(3, 7), kErrNone);
    EXPECT_EQ(a.GetGrowBy(), 7);
    EXPECT_EQ(a.GetCapacity(), nCapacity);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3}));

    EXPECT_EQ(a.SetSize(-1), kErrBadParam);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3}));

    // Size 0 gives the storage back, unlike other shrinking, but keeps the step.
    EXPECT_EQ(a.SetSize(0), kErrNone);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetGrowBy(), 7);
}

TEST(gCArraySetSize, NewSlotsAreZero)
{
    gCArray<int> a;
    a.SetSize(5);
    for (int i = 0; i < 5; ++i)
        a[i] = 7;
    a.SetSize(2);
    // The storage is reused and its last three slots held 7, so they have to be cleared when they
    // come back.
    a.SetSize(5);
    EXPECT_EQ(Values(a), (std::vector<int>{7, 7, 0, 0, 0}));
}

TEST(gCArrayInsert, SingleElement)
{
    struct Case {
        int nIndex;
        int nResult;
        std::vector<int> expected;
    };
    // An index past the end is allowed: 6 in an array of 3 fills slots 3 to 5 with zero and puts
    // the element at 6. A negative index is refused without a change.
    for (const Case& c : {Case{0, kErrNone, {9, 1, 2, 3}}, Case{1, kErrNone, {1, 9, 2, 3}},
                          Case{3, kErrNone, {1, 2, 3, 9}}, Case{6, kErrNone, {1, 2, 3, 0, 0, 0, 9}},
                          Case{-1, kErrBadParam, {1, 2, 3}}}) {
        gCArray<int> a = Make({1, 2, 3});
        EXPECT_EQ(a.InsertAt(c.nIndex, 9), c.nResult) << "index " << c.nIndex;
        EXPECT_EQ(Values(a), c.expected) << "index " << c.nIndex;
    }
}

TEST(gCArrayInsert, ElementOfTheSameArraySurvivesReallocation)
{
    gCArray<Counted> a;
    a.SetSize(4);
    for (int i = 0; i < 4; ++i)
        *a[i].m_pValue = i + 1;
    // The array must be full, so that the insertion below replaces the storage its argument refers
    // to.
    ASSERT_EQ(a.GetCapacity(), 4);
    ASSERT_EQ(a.InsertAt(0, a[3]), kErrNone);
    ASSERT_EQ(a.Add(a[0]), kErrNone);
    // There is room this time, but the shift moves the source: slot 4 holds 4 before it and 3
    // after it. The expected third element is 4, the value before the shift.
    ASSERT_EQ(a.InsertAt(2, a[4]), kErrNone);
    std::vector<int> values;
    for (int i = 0; i < a.GetSize(); ++i)
        values.push_back(a[i].Value());
    EXPECT_EQ(values, (std::vector<int>{4, 1, 4, 2, 3, 4, 4}));
}

TEST(gCArrayInsert, AnotherArray)
{
    const gCArray<int> src = Make({7, 8});
    const gCArray<int> empty;
    struct Case {
        int nIndex;
        const gCArray<int>* pSource;
        std::vector<int> expected;
    };
    // Even an empty source extends the array to the index, so 5 gives two zero slots.
    for (const Case& c : {Case{0, &src, {7, 8, 1, 2, 3}}, Case{2, &src, {1, 2, 7, 8, 3}},
                          Case{3, &src, {1, 2, 3, 7, 8}}, Case{5, &src, {1, 2, 3, 0, 0, 7, 8}},
                          Case{1, &empty, {1, 2, 3}}, Case{5, &empty, {1, 2, 3, 0, 0}}}) {
        gCArray<int> a = Make({1, 2, 3});
        EXPECT_EQ(a.InsertAt(c.nIndex, *c.pSource), kErrNone);
        EXPECT_EQ(Values(a), c.expected) << "index " << c.nIndex;
    }
    gCArray<int> a = Make({1, 2, 3});
    EXPECT_EQ(a.InsertAt(-1, src), kErrBadParam);
    EXPECT_EQ(a.Append(src), kErrNone);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 7, 8}));
}

TEST(gCArrayInsert, ItselfAsSource)
{
    gCArray<int> a = Make({1, 2, 3});
    // The gap splits the source: its first element stays in front while the other two move behind,
    // and the inserted copy must still read 1, 2, 3.
    EXPECT_EQ(a.InsertAt(1, a), kErrNone);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 1, 2, 3, 2, 3}));
    gCArray<int> b = Make({1, 2});
    EXPECT_EQ(b.Append(b), kErrNone);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(b.Copy(b), kErrNone);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 2, 1, 2}));
}

TEST(gCArrayRemove, RemoveAtLimitsTheRunAndKeepsStorage)
{
    struct Case {
        int nIndex;
        int nCount;
        std::vector<int> expected;
    };
    // A count that is too large is cut to what remains, so 100 from index 2 removes three. A count
    // below 1 or an index outside the array removes nothing.
    for (const Case& c : {Case{2, 100, {0, 1}}, Case{1, 2, {0, 3, 4}}, Case{2, -1, {0, 1, 2, 3, 4}},
                          Case{2, 0, {0, 1, 2, 3, 4}}, Case{5, 1, {0, 1, 2, 3, 4}},
                          Case{-1, 1, {0, 1, 2, 3, 4}}}) {
        gCArray<int> a = Make({0, 1, 2, 3, 4});
        const int nCapacity = a.GetCapacity();
        a.RemoveAt(c.nIndex, c.nCount);
        EXPECT_EQ(Values(a), c.expected) << c.nIndex << ", " << c.nCount;
        EXPECT_EQ(a.GetCapacity(), nCapacity);
    }
}

TEST(gCArrayRemove, RemoveAllFreesStorageAndKeepsStep)
{
    gCArray<int> a;
    a.SetSize(4, 3);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetGrowBy(), 3);
}

TEST(gCArrayMove, ClampsBothIndices)
{
    struct Case {
        int nFrom;
        int nTo;
        std::vector<int> expected;
    };
    // The target is the element's index after the move: 0 to 2 gives 1, 2, 0. Indices outside go
    // to the nearest end, so -3 acts as 0 and 99 as 4.
    for (const Case& c : {Case{-3, 2, {1, 2, 0, 3, 4}}, Case{1, 99, {0, 2, 3, 4, 1}},
                          Case{4, 1, {0, 4, 1, 2, 3}}, Case{2, 2, {0, 1, 2, 3, 4}}}) {
        gCArray<int> a = Make({0, 1, 2, 3, 4});
        a.Move(c.nFrom, c.nTo);
        EXPECT_EQ(Values(a), c.expected) << c.nFrom << " -> " << c.nTo;
    }
    gCArray<int> empty;
    empty.Move(0, 1);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(gCArrayIndexing, ClampsIntoTheArray)
{
    const gCArray<int> a = Make({10, 20, 30});
    // An index outside reaches the first or last element instead of memory beyond the array.
    EXPECT_EQ(a[-1], 10);
    EXPECT_EQ(a[INT_MIN], 10);
    EXPECT_EQ(a[1], 20);
    EXPECT_EQ(a[3], 30);
    EXPECT_EQ(a[INT_MAX], 30);
}

TEST(gCArrayCopy, CopiesElementsButNotTheStep)
{
    gCArray<int> a;
    a.SetSize(2, 4);
    // The target keeps its own step of 4.
    EXPECT_EQ(a.Copy(Make({5, 6, 7})), kErrNone);
    EXPECT_EQ(Values(a), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(a.GetGrowBy(), 4);

    EXPECT_EQ(a.Copy(gCArray<int>()), kErrNone);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetCapacity(), 0);
}

TEST(gCArrayCopy, NestedArraysCopyDeeply)
{
    gCArray<gCArray<int>> outer;
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(outer.Add(Make({i, i + 1})), kErrNone);
    gCArray<gCArray<int>> copy = outer;
    // The old element 10 is now outer's first. Changing it must not reach copy, where index 10
    // still holds 10.
    outer.RemoveAt(0, 10);
    outer[0][0] = -1;
    ASSERT_EQ(copy.GetSize(), 40);
    EXPECT_EQ(Values(copy[39]), (std::vector<int>{39, 40}));
    EXPECT_EQ(copy[10][0], 10);
    EXPECT_EQ(Values(outer[0]), (std::vector<int>{-1, 11}));
}

TEST(gCArrayOutOfMemory, FailedGrowthLeavesTheArrayUnchanged)
{
    const gCArray<int> src = Make({7, 8});
    const gCArray<int> large = Make({1, 2, 3, 4, 5});
    const std::vector<std::function<int(gCArray<int>&)>> operations = {
        [](gCArray<int>& a) { return a.Add(4); },
        [](gCArray<int>& a) { return a.InsertAt(0, 4); },
        [](gCArray<int>& a) { return a.InsertAt(10, 4); },
        [&](gCArray<int>& a) { return a.InsertAt(1, src); },
        [&](gCArray<int>& a) { return a.Append(src); },
        [&](gCArray<int>& a) { return a.Copy(large); },
        [](gCArray<int>& a) { return a.SetSize(10); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        gCArray<int> a;
        // Size and capacity are both 3, so no operation in the list can succeed without
        // allocating.
        a.SetSize(3);
        a[0] = 1, a[1] = 2, a[2] = 3;
        const int* pStorage = a.GetData();
        // Made anew in each pass and destroyed before the array, so the next array can allocate.
        ScopedMemoryFailure failure;
        EXPECT_EQ(operations[i](a), kErrOutOfMemory) << "operation " << i;
        EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3})) << "operation " << i;
        EXPECT_EQ(a.GetCapacity(), 3);
        EXPECT_EQ(a.GetData(), pStorage);
    }
}

TEST(gCArrayOutOfMemory, FailedFirstAllocationLeavesNoStorage)
{
    gCArray<Counted> a;
    Counted::ResetCounts();
    ScopedMemoryFailure failure;
    EXPECT_EQ(a.SetSize(5), kErrOutOfMemory);
    EXPECT_EQ(a.Add(Counted(1)), kErrOutOfMemory);
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
    // Counted takes its own storage with new, which the failure does not touch. A failed SetSize
    // must not construct elements.
    EXPECT_EQ(Counted::s_nConstructed, 1) << "only the argument was made";
}

TEST(gCArrayOutOfMemory, IndexTooLargeToRepresent)
{
    gCArray<int> a = Make({1});
    // The new size would be INT_MAX + 1, and the next call needs the same; both must be caught
    // before the sum overflows.
    EXPECT_EQ(a.InsertAt(INT_MAX, 5), kErrOutOfMemory);
    EXPECT_EQ(a.InsertAt(INT_MAX - 1, Make({1, 2})), kErrOutOfMemory);
    EXPECT_EQ(Values(a), (std::vector<int>{1}));
}

TEST(gCArrayOutOfMemory, FailedElementAssignmentIsReportedAndUndone)
{
    gCArray<Fallible> src;
    src.SetSize(2);
    src[0] = Fallible{4, false};
    // The first element copies and the second fails, so inserting src stops halfway and the slot
    // already filled has to be undone too.
    src[1] = Fallible{0, true};
    const Fallible failing{0, true};
    const std::vector<std::function<int(gCArray<Fallible>&)>> operations = {
        [&](gCArray<Fallible>& a) { return a.Add(failing); },
        [&](gCArray<Fallible>& a) { return a.InsertAt(1, failing); },
        [&](gCArray<Fallible>& a) { return a.InsertAt(5, failing); },
        [&](gCArray<Fallible>& a) { return a.InsertAt(1, src); },
        [&](gCArray<Fallible>& a) { return a.InsertAt(4, src); },
        [&](gCArray<Fallible>& a) { return a.Append(src); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        gCArray<Fallible> a;
        for (int v : {1, 2, 3})
            a.Add(Fallible{v, false});
        EXPECT_EQ(operations[i](a), kErrOutOfMemory) << "operation " << i;
        EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3})) << "operation " << i;
    }
    gCArray<Fallible> a;
    EXPECT_EQ(a.Copy(src), kErrOutOfMemory);
}

TEST(gCArrayOutOfMemory, NestedArrayThatCannotGrowIsReported)
{
    gCArray<gCArray<int>> outer;
    // Built while allocation still works; copying it into outer is the second request and fails.
    const gCArray<int> inner = Make({1, 2});
    ScopedMemoryFailure failure(1); // the outer storage, not the inner copy
    EXPECT_EQ(outer.Add(inner), kErrOutOfMemory);
    EXPECT_EQ(outer.GetSize(), 0);
}

TEST(gCArrayElements, ConstructionAndDestructionBalance)
{
    Counted::ResetCounts();
    {
        gCArray<Counted> a;
        for (int i = 0; i < 20; ++i)
            a.Add(Counted(i));
        a.InsertAt(3, Counted(100));
        a.InsertAt(30, Counted(200));
        a.RemoveAt(5, 4);
        a.Move(0, 10);
        gCArray<Counted> b;
        b.Copy(a);
        b.InsertAt(2, a);
        a.SetSize(3);
        // The first element, 0, was moved to index 10, which leaves 1 in front.
        EXPECT_EQ(b[0].Value(), 1);
    }
    // Checked after both arrays are gone. Temporaries and the elements made to fill the gap up to
    // index 30 count as well.
    EXPECT_EQ(Counted::s_nConstructed, Counted::s_nDestroyed);
}

TEST(gCArrayElements, PointedToObjectsAreNotDeleted)
{
    Counted::ResetCounts();
    Counted* pObject = new Counted(5);
    {
        gCArray<Counted*> a;
        a.Add(pObject);
        // The same pointer twice: deleting on removal or in the destructor would free the object
        // too early or more than once.
        a.Add(pObject);
        a.RemoveAt(0);
    }
    EXPECT_EQ(Counted::s_nDestroyed, 0);
    EXPECT_EQ(pObject->Value(), 5);
    delete pObject;
}

TEST(gCArrayOfStrings, StringsSurviveRelocationCopyAndRemoval)
{
    gCArray<gCString> a;
    gCString text;
    for (int i = 0; i < 50; ++i) {
        text.CopyString(std::to_string(i).c_str());
        ASSERT_EQ(a.Add(text), kErrNone);
    }
    text.CopyString("middle");
    ASSERT_EQ(a.InsertAt(25, text), kErrNone);
    // Removes 0 to 9, so middle moves from 25 to 15. The move then takes 10 to the end, index 40,
    // and middle to 14.
    a.RemoveAt(0, 10);
    a.Move(0, 100);
    gCArray<gCString> copy = a;
    a[0].CopyString("changed");
    ASSERT_EQ(copy.GetSize(), 41);
    EXPECT_EQ(copy[0].Utf8(), "11");
    EXPECT_EQ(copy[14].Utf8(), "middle");
    EXPECT_EQ(copy[40].Utf8(), "10");

    a.SetSize(45);
    EXPECT_TRUE(a[44].IsEmpty());
    // A string made by growing the array must already have its closing zero.
    EXPECT_EQ(a[44].Units()[0], 0);
}

TEST(gCArrayOfStrings, StringThatCannotGrowIsReported)
{
    gCArray<gCString> a;
    a.SetSize(2);
    // Leaves a spare slot, so Add needs no storage for the array itself.
    a.SetSize(1);
    gCString text;
    text.CopyString("needs storage");
    ScopedMemoryFailure failure; // the array has room; only the string must allocate
    EXPECT_EQ(a.Add(text), kErrOutOfMemory);
    EXPECT_EQ(a.GetSize(), 1);
}
