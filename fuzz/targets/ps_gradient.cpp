// A '8BGR' gradient file of either layout, then the gradients read from it
// evaluated.
#include "FuzzSupport.h"
#include "gradients/CGradientManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    gCArray<CGradientManager::CPVGradient> gradients;
    CGradientManager::ReadGradient(input.Stream(), gradients);
    for (int i = 0; i < gradients.GetSize(); ++i)
        for (float x : {0.0f, 0.3f, 0.5f, 1.0f})
            gradients[i].PointAt(x, i & 1);
    return 0;
}
