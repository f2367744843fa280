#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/gCMemory.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "raster/CNoise.h"

#include "NoiseFixture.h"

// Images for the render tests; rendering reseeds the shared generator,
// which the base fixture puts back.
class NoiseRenderFixture : public NoiseFixture {
protected:

    static std::vector<uint16_t> Pixels(CImage16& image)
    {
        CImNav16 nav(&image);
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            out.insert(out.end(), nav.Row(y), nav.Row(y) + nav.m_nWidth);
        return out;
    }

    // Every pixel (x, y) becomes f(x, y).
    template <class F>
    static void Fill(CImage16& image, F f)
    {
        CImNav16 nav(&image);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = uint16_t(f(x, y));
    }

    static void FailAllocations()
    {
        gCMemory::m_pAllocProc = [](uint64_t) -> void* { return nullptr; };
    }
};
