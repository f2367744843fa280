/*
 * Drives a progress reporter through simulated time and checks which messages reach the
 * application, when, and how the replies steer it. The fixture puts a manual clock under the
 * headless backend, so time passes only through Wait and the limits can be tested to the
 * millisecond. ProgressApp records each message with its arguments and answers from a table that a
 * test fills before the reporter sends. The messages run from created, through shown and updates,
 * to ended when the reporter is destroyed.
 */
#include "base/gCProgress.h"
#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformClock.h"
#include "platform/headless/HeadlessBackend.h"
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

gCString Title(const char16_t* text) {
    gCString title;
    title = text;
    return title;
}

struct Sent {
    uint32_t id;
    const void* data;
    uint64_t value;
    bool operator==(const Sent&) const = default;
};

// Records the messages it is passed and answers them from a table.
class ProgressApp : public CApp {
public:
    int Message(uint32_t id, void* data, uint64_t size) override {
        m_aSent.push_back({id, data, size});
        // An id without an entry is added with the value 0, so messages a test does not mention
        // are answered with 0.
        return m_Replies[id];
    }
    void DoSystemCursorTemp() override { ++m_nCursorTemps; }
    void EndSystemCursorTemp() override { --m_nCursorTemps; }

    std::vector<Sent> m_aSent;
    std::map<uint32_t, int> m_Replies;
    // Counts up on switch and down on restore: 1 while one reporter lives, and 0 again once the
    // calls are balanced.
    int m_nCursorTemps = 0;
};

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        // The clock has to be in place before a test creates a reporter, since the delay is
        // measured on it.
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        m_pApp = std::make_unique<ProgressApp>();
    }
    void TearDown() override {
        m_pApp.reset();
        // The clock is a member of the fixture, so the backend must let go of it before the
        // fixture is destroyed.
        platform::PlatformBackend::Get().UseClock(nullptr);
    }
    // The clock counts in microseconds: Wait(50) advances it by 50000.
    void Wait(int64_t ms) { m_Clock.Advance(ms * 1000); }
    std::vector<uint32_t> Ids() const {
        std::vector<uint32_t> ids;
        for (const Sent& s : m_pApp->m_aSent)
            ids.push_back(s.id);
        return ids;
    }

    platform::ManualClock m_Clock;
    std::unique_ptr<ProgressApp> m_pApp;
};

TEST_F(ProgressTest, ShortOperationSendsCreatedAndEndedOnly) {
    // Keeps the address for the comparison below, which runs when the reporter is already gone.
    const void* address = nullptr;
    {
        gCProgress progress(10, Title(u"Loading"), gCProgress::kBar);
        address = &progress;
        EXPECT_EQ(m_pApp->m_nCursorTemps, 1);
        // Ten steps of 19 ms make 190 ms, which is under the 200 ms delay, so neither shown nor an
        // update is sent.
        for (int i = 1; i <= 10; ++i) {
            Wait(19);
            EXPECT_EQ(progress.Advance(1), 0);
        }
        EXPECT_FLOAT_EQ(progress.Position(), 1.0f);
    }
    EXPECT_EQ(m_pApp->m_aSent, (std::vector<Sent>{{kMsgProgressCreated, address, 0}, {kMsgProgressEnded, address, 0}}));
    EXPECT_EQ(m_pApp->m_nCursorTemps, 0);
}

TEST_F(ProgressTest, ShownAfterTheDelayThenUpdatesAtMostEvery50ms) {
    gCProgress progress(4, Title(u"Merging"), gCProgress::kBusy);
    // One millisecond short of the delay: the position is taken but nothing is sent. The next
    // millisecond completes the 200.
    Wait(199);
    EXPECT_EQ(progress.SetPos(0.1f), 0);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kMsgProgressCreated}));
    Wait(1);
    EXPECT_EQ(progress.SetPos(0.25f), 0); // shown, and the first update at once
    Wait(50);
    EXPECT_EQ(progress.SetPos(0.4f), 0);  // 50 ms: stored, not sent
    EXPECT_FLOAT_EQ(progress.Position(), 0.4f);
    // Now 51 ms since the last update sent, the first moment at which another may go out. The
    // position stored at 50 ms is never sent.
    Wait(1);
    EXPECT_EQ(progress.SetPos(3, -1), 0); // 3 of the stored 4
    const std::vector<Sent> expected = {{kMsgProgressCreated, &progress, 0},
                                        {kMsgProgressShown, &progress, 0},
                                        {kMsgProgressUpdate, &progress, 4194304},   // 0.25: 4194303.75
                                        {kMsgProgressUpdate, &progress, 12582911}}; // 0.75: 12582911.25
    EXPECT_EQ(m_pApp->m_aSent, expected);
    // The full scale is 0xFFFFFF, or 16777215, and half of it is 8388607.5. Positions outside 0 to
    // 1 are held to the ends of the scale.
    EXPECT_EQ(gCProgress::ScaledPosition(0.5f), 8388608u); // half away from zero
    EXPECT_EQ(gCProgress::ScaledPosition(1.5f), 0xFFFFFFu);
    EXPECT_EQ(gCProgress::ScaledPosition(-0.5f), 0u);
}

TEST_F(ProgressTest, CompleteReporterIgnoresLaterPositions) {
    gCProgress progress(2, Title(u"Fill"), gCProgress::kBar);
    Wait(300);
    // One late call sends both shown and the first update. With created that makes the three
    // messages counted below, so the later 0.5 sent nothing.
    EXPECT_EQ(progress.SetPos(1.0f), 0);
    Wait(100);
    EXPECT_EQ(progress.SetPos(0.5f), 0);
    EXPECT_FLOAT_EQ(progress.Position(), 1.0f);
    EXPECT_EQ(m_pApp->m_aSent.back(), (Sent{kMsgProgressUpdate, &progress, 0xFFFFFF}));
    EXPECT_EQ(m_pApp->m_aSent.size(), 3u);
}

TEST_F(ProgressTest, SilentReporterSendsNothingButSwitchesTheCursor) {
    // These replies would cancel a reporter that asked. The calls below return 0 because a silent
    // one never sends the messages.
    m_pApp->m_Replies[kMsgProgressCreated] = kErrGeneric;
    m_pApp->m_Replies[kMsgProgressShown] = kErrGeneric;
    {
        gCProgress progress(2, Title(u"Scan"), gCProgress::kSilent);
        EXPECT_EQ(m_pApp->m_nCursorTemps, 1);
        Wait(300);
        EXPECT_EQ(progress.SetPos(0.5f), 0);
        Wait(100);
        EXPECT_EQ(progress.Advance(2), 0);
    }
    EXPECT_TRUE(m_pApp->m_aSent.empty());
    EXPECT_EQ(m_pApp->m_nCursorTemps, 0);
}

TEST_F(ProgressTest, ReplyToCreatedCancelsUntilReset) {
    // Set before the reporter exists, because its constructor already sends created and reads the
    // reply.
    m_pApp->m_Replies[kMsgProgressCreated] = kErrGeneric;
    gCProgress progress(4, Title(u"Import"), gCProgress::kBar);
    Wait(300);
    EXPECT_EQ(progress.SetPos(0.5f), kErrCancelled);
    EXPECT_EQ(progress.Advance(1), kErrCancelled);
    EXPECT_EQ(progress.SetPos(1, 4), kErrCancelled);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kMsgProgressCreated}));
    // New steps clear the cancellation and the step count, but not the time already passed:
    // Advance(2) gives 2 of 8, or 0.25, and sends shown and an update without another Wait.
    progress.SetSteps(8);
    EXPECT_EQ(progress.CurrentStep(), 0);
    EXPECT_EQ(progress.Advance(2), 0);
    EXPECT_FLOAT_EQ(progress.Position(), 0.25f);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kMsgProgressCreated, kMsgProgressShown, kMsgProgressUpdate}));
}

TEST_F(ProgressTest, RepliesToShownAndUpdate) {
    {
        m_pApp->m_Replies[kMsgProgressShown] = kErrBusy; // cancels, and is returned once
        gCProgress progress(4, Title(u"Filter"), gCProgress::kBar);
        Wait(200);
        EXPECT_EQ(progress.SetPos(0.5f), kErrBusy);
        EXPECT_EQ(progress.SetPos(0.6f), kErrCancelled);
    }
    // Drops the messages of the first reporter, including the ended message from its destruction.
    m_pApp->m_aSent.clear();
    m_pApp->m_Replies[kMsgProgressShown] = 0;
    m_pApp->m_Replies[kMsgProgressUpdate] = kErrFileNotFound; // returned, but nothing is cancelled
    gCProgress progress(4, Title(u"Filter"), gCProgress::kBar);
    Wait(200);
    EXPECT_EQ(progress.SetPos(0.5f), kErrFileNotFound);
    EXPECT_EQ(progress.SetPos(0.6f), kErrFileNotFound); // the timer was not restarted: sent again
    m_pApp->m_Replies[kMsgProgressUpdate] = 0;
    EXPECT_EQ(progress.SetPos(0.7f), 0);
    EXPECT_EQ(progress.SetPos(0.8f), 0); // now within 50 ms of the last update
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kMsgProgressCreated, kMsgProgressShown, kMsgProgressUpdate,
                                            kMsgProgressUpdate, kMsgProgressUpdate}));
}

TEST_F(ProgressTest, WithoutAnApplicationNothingIsSent) {
    // The reporter must cope with a null application pointer and still keep its position.
    m_pApp.reset();
    ASSERT_EQ(CAppBase::m_pApp, nullptr);
    gCProgress progress(2, Title(u"Batch"), gCProgress::kBar);
    Wait(300);
    EXPECT_EQ(progress.SetPos(0.5f), 0);
    Wait(100);
    EXPECT_EQ(progress.Advance(2), 0);
    EXPECT_FLOAT_EQ(progress.Position(), 1.0f);
}

} // namespace
