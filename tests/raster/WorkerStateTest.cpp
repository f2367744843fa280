#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <latch>
#include <thread>
#include <vector>

#include "framework/CAppBase.h"
#include "framework/CThreadGroup.h"
#include "framework/CThreadPool.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CLight.h"
#include "base/CLine.h"
#include "raster/CNoise.h"

namespace {

constexpr int kJobs = 8;
constexpr int kRounds = 3;

// One job of the kind the renderers hand out: everything it depends on
// travels in the record, and it leaves its results there. Each job draws
// lines through its thread's blend procedures (odd jobs switched to
// compositing), samples the Perlin turbulence under the seed it carries,
// renders a noise texture with a seed of its own and lights pixels under
// its own base light; every result differs from job to job.
struct SJob {
    int m_nIndex = 0;
    CRandom m_rndCarried;
    std::latch* m_pStart = nullptr;
    std::vector<uint32_t> m_aResult;

    static void Run(void* pData) { static_cast<SJob*>(pData)->Work(); }

    void Work()
    {
        if (m_pStart)
            m_pStart->arrive_and_wait();
        m_aResult.clear();
        for (int nRound = 0; nRound < kRounds; ++nRound) {
            DrawLines();
            SampleGrain();
            RenderNoise();
            LightPixels();
        }
    }

    void DrawLines()
    {
        CImage image(24, 24);
        CImNav nav(&image);
        nav.Fill(CPixel(0x00204060u + uint32_t(m_nIndex)));
        {
            CPixel::CTmpBlendAlpha* pSwitch = m_nIndex % 2 ? new CPixel::CTmpBlendAlpha : nullptr;
            CLine::LineRaw(1.5f, 2.0f, 22.0f, 20.5f, CPixel(0x80FF8000u), &nav);
            delete pSwitch;
        }
        CLine::AlphaLine(20.0f, 1.0f, 2.0f, 22.0f + float(m_nIndex), CPixel(0xC00080FFu), &nav);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                m_aResult.push_back(nav.Row(y)[x].m_nValue);
    }

    void SampleGrain()
    {
        CNoise::m_rndRand = m_rndCarried;
        for (int i = 0; i < 16; ++i) {
            const float rGrain = CNoise::PerlinTurbulenceR(3.7f * float(i), 1.3f * float(i), 16.0f);
            m_aResult.push_back(std::bit_cast<uint32_t>(rGrain));
        }
    }

    void RenderNoise()
    {
        CNoise noise;
        noise.SetNoiseType(CNoise::ENoiseType::PerlinClouds);
        noise.m_nSeed = (uint64_t(m_nIndex + 1) << 32) | 77;
        CImage16 image(16, 16);
        CImNav16 nav(&image);
        m_aResult.push_back(uint32_t(noise.Render(&nav, 1.0f, 16.0f, 16.0f, 0.0f, 0.0f, 0)));
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                m_aResult.push_back(nav.Row(y)[x]);
    }

    void LightPixels()
    {
        CLight::SetCorvaneColour(CPixel(0xFF000000u | uint32_t(m_nIndex) * 0x1F0F07u));
        CLight::SetCorvaneStrength(0.1f + 0.05f * float(m_nIndex));
        CLight lights[2];
        lights[1].SetDirection({30, -20, 50});
        lights[1].SetColour(CPixel(0xFF80C0FFu));
        for (int i = 0; i < 16; ++i) {
            const C3Point normal{(i - 8) * 1000, (8 - i) * 700, 12000};
            m_aResult.push_back(CLight::LightPixel(lights, 2, normal, CPixel(0xFF806040u)).m_nValue);
        }
    }
};

// The main thread's own settings, which no job may disturb.
struct SMainState {
    CPixel::BlendProcPtr m_pBlend = CPixel::m_pBlendProc;
    CPixel::Blend255ProcPtr m_pBlend255 = CPixel::m_pBlend255Proc;
    CRandom m_rndRand = CNoise::m_rndRand;
    CPixel m_pxBase = CLight::m_pxCorvaneColour;
    float m_rBase = CLight::m_rCorvaneStrength;
    int32_t m_nBaseR = CLight::m_nCorvaneR;

    void ExpectUnchanged() const
    {
        EXPECT_EQ(CPixel::m_pBlendProc, m_pBlend);
        EXPECT_EQ(CPixel::m_pBlend255Proc, m_pBlend255);
        EXPECT_EQ(CNoise::m_rndRand.w0, m_rndRand.w0);
        EXPECT_EQ(CNoise::m_rndRand.w1, m_rndRand.w1);
        EXPECT_EQ(CLight::m_pxCorvaneColour, m_pxBase);
        EXPECT_EQ(CLight::m_rCorvaneStrength, m_rBase);
        EXPECT_EQ(CLight::m_nCorvaneR, m_nBaseR);
    }
};

std::vector<SJob> MakeJobs()
{
    std::vector<SJob> jobs(kJobs);
    for (int i = 0; i < kJobs; ++i) {
        jobs[i].m_nIndex = i;
        jobs[i].m_rndCarried = {uint32_t(1000 + i), 5};
    }
    return jobs;
}

// Jobs run on many threads at once give what each gives alone on a fresh
// thread, and leave the main thread's blend procedures, noise seed and base
// light as they were, even while the main thread has switched its own.
TEST(WorkerStateTest, JobsOnManyThreadsAtOnceMatchJobsRunAlone)
{
    std::vector<SJob> alone = MakeJobs();
    for (SJob& job : alone)
        std::thread([&job] { job.Work(); }).join();
    for (int i = 1; i < kJobs; ++i)
        ASSERT_NE(alone[i].m_aResult, alone[0].m_aResult) << i;

    const CRandom rndSaved = CNoise::m_rndRand;
    CPixel::CTmpBlendAlpha mainSwitch;
    CNoise::m_rndRand = {4242, 17};
    const SMainState before;

    // The jobs wait for each other at the start, so they must go to the pool.
    const int32_t fMultiThreadSaved = CAppBase::m_fMultiThreadEnabled;
    CAppBase::m_fMultiThreadEnabled = 1;
    std::vector<SJob> together = MakeJobs();
    std::latch start(kJobs);
    CThreadPool pool(kJobs);
    CThreadGroup group(CThreadGroup::kNoLimit, &pool);
    for (SJob& job : together) {
        job.m_pStart = &start;
        if (group.RunThread(&SJob::Run, &job) != 0) {
            ADD_FAILURE() << "job " << job.m_nIndex << " not handed out";
            start.count_down(); // the others need not wait for it
        }
    }
    group.WaitForThreads();
    CAppBase::m_fMultiThreadEnabled = fMultiThreadSaved;

    for (int i = 0; i < kJobs; ++i)
        EXPECT_EQ(together[i].m_aResult, alone[i].m_aResult) << "job " << i;
    before.ExpectUnchanged();
    CNoise::m_rndRand = rndSaved;
}

// A thread starts with the blend procedures, seed zero, the default base
// light and the mutation generator where the table build leaves it.
TEST(WorkerStateTest, NewThreadStartsFromTheDefaults)
{
    CPixel::CTmpBlendAlpha mainSwitch;
    const float rSaved = CLight::m_rCorvaneStrength;
    CLight::SetCorvaneStrength(0.7f);
    CRandom rndTables{0, 10000};
    for (int i = 0; i < CNoise::kPerlinVectorCount; ++i)
        rndTables.Step();

    SMainState seen;
    CRandom rndMutate;
    std::thread([&] {
        seen = SMainState();
        rndMutate = CNoise::m_rndMutate;
    }).join();
    CLight::SetCorvaneStrength(rSaved);

    EXPECT_EQ(seen.m_pBlend, &CPixel::BlendProc);
    EXPECT_EQ(seen.m_pBlend255, &CPixel::Blend255Proc);
    EXPECT_EQ(seen.m_rndRand.w0, 0u);
    EXPECT_EQ(seen.m_rndRand.w1, 0u);
    EXPECT_EQ(seen.m_pxBase, CPixel(0xFFFFFFFFu));
    EXPECT_EQ(seen.m_rBase, 0.2f);
    EXPECT_EQ(seen.m_nBaseR, 0x3300);
    EXPECT_EQ(rndMutate.w0, rndTables.w0);
    EXPECT_EQ(rndMutate.w1, rndTables.w1);
}

} // namespace
