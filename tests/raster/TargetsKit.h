#pragma once
#include <hwy/targets.h>

#include <functional>

// Runs fn once for every instruction set that the build has vector code for
// and this processor runs, with run-time dispatch held to that one; fn gets
// its name. Dispatch is free again afterwards.
inline void ForEachVectorTarget(const std::function<void(const char*)>& fn)
{
    for (const int64_t nTarget : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(nTarget);
        hwy::GetChosenTarget().Update(hwy::SupportedTargets());
        fn(hwy::TargetName(nTarget));
    }
    hwy::SetSupportedTargetsForTest(0);
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

// The row widths and start offsets every vector row is checked on: odd
// widths around the vector lengths, and a long row.
inline constexpr int kRowWidths[] = {1, 3, 7, 15, 33, 4097};
inline constexpr int kRowOffsets[] = {0, 1, 2, 3};
