#include <gtest/gtest.h>

#include "base/CDeleter.h"

namespace {

struct Tracked {
    explicit Tracked(bool* pDeleted) : m_pDeleted(pDeleted) {}
    ~Tracked() { *m_pDeleted = true; }
    bool* m_pDeleted;
};

} // namespace

TEST(CDeleter, ArmedGuardDeletesAndClearsTheVariable)
{
    bool fDeleted = false;
    Tracked* pObject = new Tracked(&fDeleted);
    {
        CDeleter<Tracked> guard(&pObject);
    }
    EXPECT_TRUE(fDeleted);
    EXPECT_EQ(pObject, nullptr);
}

TEST(CDeleter, DisarmedGuardLeavesTheObjectAlive)
{
    bool fDeleted = false;
    Tracked* pObject = new Tracked(&fDeleted);
    {
        CDeleter<Tracked> guard(&pObject);
        guard.m_fArmed = 0; // handed to an owner
    }
    EXPECT_FALSE(fDeleted);
    ASSERT_NE(pObject, nullptr);
    delete pObject;
}

TEST(CDeleter, ExplicitDeleteRunsOnceAndNullVariableIsIgnored)
{
    bool fDeleted = false;
    Tracked* pObject = new Tracked(&fDeleted);
    CDeleter<Tracked> guard(&pObject);
    guard.Delete();
    EXPECT_TRUE(fDeleted);
    EXPECT_EQ(pObject, nullptr);
    guard.Delete();

    Tracked* pNone = nullptr;
    CDeleter<Tracked> empty(&pNone);
    empty.Delete();
    EXPECT_EQ(pNone, nullptr);
}
