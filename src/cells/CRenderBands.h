#pragma once
#include <cstdint>
#include <vector>

class CThreadPool;

// The rows of a render cut into bands for the thread pool. Two image rows
// share one row of the half-size sparkle map, so bands start on even rows
// only: no two bands write the same sparkle pixel.
class CRenderBands {
public:
    struct SBand {
        int32_t m_nFirst;
        int32_t m_nLast; // inclusive
    };

    // Rows nFirst..nLast for a processor count: one band on the calling
    // thread when multi-threading is off, with one processor, or for fewer
    // than nMinRows + 1 rows; otherwise at most nJobs bands (JobCount when
    // 0) of at least nMinRows rows each. An empty range gives no band.
    static std::vector<SBand> Split(int32_t nFirst, int32_t nLast, int32_t nProcessors, bool fMultiThread,
                                    int32_t nMinRows, int32_t nJobs = 0);

    // The number of jobs a render may start for a processor count:
    // min(2n + 1, 16).
    static int32_t JobCount(int32_t nProcessors);
    // The number of bands for work whose rows all cost about the same and
    // whose bands cost little to start (the lit render): min(4n, 64), so that
    // every processor takes several and one that starts late or shares its
    // core still ends with the others.
    static int32_t FineJobCount(int32_t nProcessors);

    // Runs proc on every band, on the thread pool when there is more than one
    // band, and returns the first failing result (0 when all succeed).
    // proc gets the band's index, which selects the job's own scratch.
    // Without a pool the application's pool is used.
    using BandProc = int (*)(void* pUser, int32_t nBand, const SBand& band);
    static int Run(const std::vector<SBand>& bands, BandProc proc, void* pUser, CThreadPool* pPool = nullptr);
};
