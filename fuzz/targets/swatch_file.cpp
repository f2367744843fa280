// A swatch file as the library, the user's choice or the preferences hand
// it over, then the same bytes as a painting's swatch block; what was read
// is sorted and written again.
#include "FuzzSupport.h"
#include "SwatchHeader.h"
#include "base/gCMemFile.h"
#include "gradients/CPV3SwatchManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureSwatchHeader();
    CPV3SwatchManager::SwatchSet swatches;
    fuzz::CInputStream file(data, size);
    (void)CPV3SwatchManager::IsSwatchStream(file.Stream());
    (void)CPV3SwatchManager::ReadSwatchFile(file.Stream(), 0, swatches);
    fuzz::CInputStream block(data, size);
    (void)CPV3SwatchManager::ReadSwatchBlock(block.Stream(), 1, swatches);
    gCArray<CPV3SwatchManager::CSwatchSortParam> params;
    for (int32_t key = 1; key <= 7; ++key)
        (void)params.Add(CPV3SwatchManager::CSwatchSortParam{key, key % 2, 0});
    (void)CPV3SwatchManager::SortSwatches(swatches, params);
    gCMemFile written;
    (void)CPV3SwatchManager::WriteSwatchFile(written, swatches);
    return 0;
}
