/*
 * Exercises the two steps of working through render bands: PrepareBandJobs sets up one job for
 * each band, then RunPreparedBandJobs calls a chunk on the leading jobs and returns a single
 * result. The job array outlives a run, so it can be longer than the band list, and the run has to
 * be told how many jobs count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/ErrorCodes.h"
#include "tools/CToolBands.h"

namespace {

struct SJob {
    int32_t nFirst = -1;
    int32_t nRuns = 0;
    int32_t nFailWith = kErrNone;
    int nResult = -1;
};

const std::vector<CRenderBands::SBand> kBands = {{0, 3}, {4, 7}, {8, 9}};

int Prepare(SJob& job, const CRenderBands::SBand& band)
{
    job.nFirst = band.m_nFirst;
    return kErrNone;
}

} // namespace

TEST(ToolBandsTest, EveryBandRunsOnceAndTheFirstFailureInBandOrderIsTheResult)
{
    for (const bool fHere : {false, true}) {
        gCArray<SJob> jobs;
        ASSERT_EQ(PrepareBandJobs(jobs, kBands, Prepare), kErrNone);
        ASSERT_EQ(jobs.GetSize(), 3);
        // Jobs 1 and 2 fail with different codes, so kErrGeneric can only come out if the lower
        // band wins, whichever job ends first.
        jobs[1].nFailWith = kErrGeneric;
        jobs[2].nFailWith = kErrOutOfMemory;
        const auto chunk = [](SJob& job) {
            ++job.nRuns;
            return job.nFailWith;
        };
        EXPECT_EQ(RunPreparedBandJobs(jobs, 3, chunk, fHere), kErrGeneric) << fHere;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(jobs[i].nRuns, 1) << i;
            EXPECT_EQ(jobs[i].nFirst, kBands[size_t(i)].m_nFirst) << i;
        }
    }
}

TEST(ToolBandsTest, JobsAreKeptFromRunToRunAndPreparingStopsAtTheFirstError)
{
    gCArray<SJob> jobs;
    ASSERT_EQ(jobs.SetSize(5), kErrNone);
    jobs[4].nRuns = 9;
    ASSERT_EQ(PrepareBandJobs(jobs, kBands, Prepare), kErrNone);
    EXPECT_EQ(jobs.GetSize(), 5) << "a shorter run keeps the longer array";
    EXPECT_EQ(jobs[4].nRuns, 9);

    int32_t nPrepared = 0;
    const auto failing = [&](SJob&, const CRenderBands::SBand& band) {
        ++nPrepared;
        return band.m_nFirst == 4 ? kErrOutOfMemory : kErrNone;
    };
    EXPECT_EQ(PrepareBandJobs(jobs, kBands, failing), kErrOutOfMemory);
    // The band starting at 4 fails, so the callback has run for 0 and 4 and is not called for 8.
    EXPECT_EQ(nPrepared, 2);
    EXPECT_EQ(RunPreparedBandJobs(jobs, 0, [](SJob&) { return kErrGeneric; }), kErrNone) << "no bands, nothing run";
}
