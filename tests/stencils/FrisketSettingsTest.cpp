// The stencil ids of the data buses: settings brought into range, gets that
// leave an unknown stencil's record alone, lookups, removal, and stencils
// read from a painting's block.
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "documents/CFrisketBase.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/StencilManagerFixture.h"
#include "widgets/CWidget.h"

#include <gtest/gtest.h>

namespace {

using M = CPV3FrisketManager;
using W = CFrisketWidget;

// Settings, lookups and removal all reach the manager through ProcessData, and each test reads the
// effect back from the stencil, the list or the canvas's stencil byte. For settings and lookups a
// last argument of 1 writes and is answered with kErrNone, while 0 reads into the caller's record
// and is answered with kErrHandled. Since the return code says little about what happened, the
// tests compare values preloaded in the record with those left after the call.
class FrisketSettings : public StencilManagerTest {
protected:

    // The value is read back through a second record preloaded with -99, so a get that fills in
    // nothing shows up as -99 instead of echoing the value just set. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    float SetReal(int id, W* stencil, float value)
    {
        M::SRealSetting record{stencil, value};
        EXPECT_EQ(m_Manager.ProcessData(id, &record, sizeof record, 1), kErrNone);
        M::SRealSetting got{stencil, -99};
        EXPECT_EQ(m_Manager.ProcessData(id, &got, sizeof got, 0), kErrHandled);
        return got.rValue;
    }

};

} // namespace

TEST_F(FrisketSettings, RealSettingsAreWrappedAndClamped)
{
    W* ruler = Ruler();
    struct SCase {
        int id;
        float set, stored;
    };
    // Rotation wraps into 0 up to but not including 1, so -0.25 becomes 0.75 and 2.5 becomes 0.5;
    // scale is held to 0.005..100 and aspect to 0.1..10. The order matters: scale ends at 2, which
    // the not-a-number check below expects, and aspect ends at 0.1, so the reset has something to
    // change.
    for (const SCase c : {SCase{M::kDataRotation, -0.25f, 0.75f}, SCase{M::kDataRotation, 1.0f, 0.0f},
                          SCase{M::kDataRotation, 2.5f, 0.5f}, SCase{M::kDataScale, 0.0f, 0.005f},
                          SCase{M::kDataScale, 500.0f, 100.0f}, SCase{M::kDataScale, 2.0f, 2.0f},
                          SCase{M::kDataAspect, 20.0f, 10.0f}, SCase{M::kDataAspect, 0.0f, 0.1f}})
        EXPECT_FLOAT_EQ(SetReal(c.id, ruler, c.set), c.stored) << std::hex << c.id << " " << c.set;
    // Not a number changes nothing.
    EXPECT_FLOAT_EQ(SetReal(M::kDataScale, ruler, std::nanf("")), 2.0f);
    // The reset brings scale and aspect back to 1.
    M::SRealSetting reset{ruler, 0};
    // The record carries 0, yet both values become 1: the reset does not take its value as a
    // scale, which would have been clamped to 0.005.
    EXPECT_EQ(m_Manager.ProcessData(M::kDataResetScale, &reset, sizeof reset, 1), kErrNone);
    EXPECT_FLOAT_EQ(ruler->Scale(), 1.0f);
    EXPECT_FLOAT_EQ(ruler->Aspect(), 1.0f);
}

TEST_F(FrisketSettings, FlagsSetEveryStencilForANullRecordAndGetsLeaveUnknownRecordsAlone)
{
    W* a = Ruler();
    W* b = Ruler();
    M::SSetting all{nullptr, 1};
    EXPECT_EQ(m_Manager.ProcessData(M::kDataFlipY, &all, sizeof all, 1), kErrNone);
    EXPECT_EQ(a->FlipY(), 1);
    EXPECT_EQ(b->FlipY(), 1);
    M::SSetting invertB{b, 1};
    EXPECT_EQ(m_Manager.ProcessData(M::kDataInvert, &invertB, sizeof invertB, 1), kErrNone);
    EXPECT_EQ(a->Invert(), 0);
    EXPECT_EQ(b->Invert(), 1);

    // This stencil is never added to the manager. Its gets still return kErrHandled, so a caller
    // can only notice the unknown stencil by the 42 it put in the record itself.
    W stranger;
    for (int id : {int(M::kDataMode), int(M::kDataFlipX), int(M::kDataFlipY), int(M::kDataInvert)}) {
        M::SSetting record{&stranger, 42};
        EXPECT_EQ(m_Manager.ProcessData(id, &record, sizeof record, 0), kErrHandled);
        EXPECT_EQ(record.nValue, 42) << std::hex << id;
    }
    M::SRealSetting real{&stranger, 42};
    EXPECT_EQ(m_Manager.ProcessData(M::kDataScale, &real, sizeof real, 0), kErrHandled);
    EXPECT_FLOAT_EQ(real.rValue, 42);
}

TEST_F(FrisketSettings, AGuideOnlyModeLeavesTheStencilByteAndAMaskingModeFillsIt)
{
    W* ruler = Ruler();
    // The ruler must cover this pixel to begin with, or the 0 expected after the guide mode would
    // prove nothing.
    ASSERT_EQ(StencilByte(150, 100), 255);
    M::SSetting guide{ruler, W::kModeGuide};
    EXPECT_EQ(m_Manager.ProcessData(M::kDataMode, &guide, sizeof guide, 1), kErrNone);
    EXPECT_EQ(ruler->Mode(), W::kModeGuide);
    EXPECT_EQ(StencilByte(150, 100), 0);
    M::SSetting mask{ruler, W::kModeMask};
    EXPECT_EQ(m_Manager.ProcessData(M::kDataMode, &mask, sizeof mask, 1), kErrNone);
    EXPECT_EQ(StencilByte(150, 100), 255);
    // A mode of 9 is refused without an error code; only reading the mode back shows that the old
    // one stayed.
    M::SSetting bad{ruler, 9};
    EXPECT_EQ(m_Manager.ProcessData(M::kDataMode, &bad, sizeof bad, 1), kErrNone);
    EXPECT_EQ(ruler->Mode(), W::kModeMask);
}

TEST_F(FrisketSettings, LookupsFindStencilsByPlaceAndIdAndRemovalEmptiesTheList)
{
    W* a = Ruler();
    W* b = Ruler();
    struct SCase {
        int id;
        int64_t key;
        W* found;
    };
    for (const SCase c : {SCase{M::kDataAtIndex, 1, b}, SCase{M::kDataAtIndex, 2, nullptr},
                          SCase{M::kDataActiveAt, 0, a}, SCase{M::kDataActiveAt, -1, nullptr},
                          SCase{M::kDataByID, int64_t(b->UniqueID()), b}, SCase{M::kDataByID, 0, nullptr}}) {
        // The query starts with a non-null pointer that is no stencil, so a null result must have
        // been written by the manager. The test only compares this pointer.
        SFrisketQuery query{c.key, reinterpret_cast<CFrisketBase*>(&m_Container)};
        EXPECT_EQ(m_Manager.ProcessData(c.id, &query, sizeof query, 0), kErrHandled);
        EXPECT_EQ(query.pFrisket, static_cast<CFrisketBase*>(c.found)) << std::hex << c.id << " " << c.key;
    }
    EXPECT_EQ(m_Manager.GetIndexForFrisket(b, 1), 1);
    EXPECT_EQ(m_Manager.GetIndexForFrisket(nullptr, 0), -1);
    // Removal takes the stencil's address in the size argument and no data. With 0 there instead,
    // the second call takes away b, the one stencil left.
    EXPECT_EQ(m_Manager.ProcessData(M::kDataRemove, nullptr, int64_t(reinterpret_cast<intptr_t>(a)), 1), kErrNone);
    EXPECT_EQ(m_Manager.Friskets().size(), 1u);
    EXPECT_EQ(m_Manager.ProcessData(M::kDataRemove, nullptr, 0, 1), kErrNone);
    EXPECT_TRUE(m_Manager.Friskets().empty());
    EXPECT_EQ(StencilByte(150, 100), 0);
}

TEST_F(FrisketSettings, AStencilsBlockMakesTheSameStencilAgainShownAsItWasSaved)
{
    W* ruler = Ruler();
    ASSERT_EQ(ruler->SetRotation(0.25f, 0, 0), 0);
    ASSERT_EQ(ruler->SetOrigin({20, -10}, 1), 0);
    gCMemFile block;
    ASSERT_EQ(ruler->SaveData(block, 1), kErrNone);
    ASSERT_EQ(ruler->DeleteMe(0), kErrNone);
    // The byte must be clear once the first ruler is gone, so that the 255 at the end can come
    // only from the stencil read back. The pixel is the canvas point 150, 100 moved by the saved
    // origin 20, -10.
    ASSERT_EQ(StencilByte(170, 90), 0);

    ASSERT_EQ(block.SetFilePos(0), kErrNone);
    // The size argument is the block's length here, and success is kErrHandled although the last
    // argument is 1.
    EXPECT_EQ(m_Manager.ProcessData(M::kDataFromStream, &block, block.Length(), 1), kErrHandled);
    ASSERT_EQ(m_Manager.Friskets().size(), 1u);
    W* read = m_Manager.Friskets()[0];
    EXPECT_EQ(read->Type(), W::kKindRuler);
    EXPECT_FLOAT_EQ(read->Rotation(), 0.25f);
    EXPECT_FLOAT_EQ(read->Position().x, 20.0f);
    EXPECT_TRUE(read->Visible());
    EXPECT_EQ(StencilByte(170, 90), 255) << "the loaded ruler masks where it lies";
}
