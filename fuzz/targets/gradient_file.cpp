// A gradient file, then the same bytes as a gradient block and as a
// gradient set's payload; what was read is evaluated and drawn.
#include <algorithm>

#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "gradients/CGradientManager.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

void Use(const CGradientManager::CPVGradient& gradient)
{
    for (float x : {-1.0f, 0.0f, 0.13f, 0.5f, 0.77f, 1.0f, 2.0f})
        gradient.PointAt(x, 0), gradient.PointAt(x, 1);
    CImage strip;
    if (strip.Create(9, 3) == kErrNone) {
        CImNav nav(&strip);
        gradient.RenderProxy(nav, 0, 1, 0);
        gradient.RenderProxy(nav, 1, 0, 1);
    }
    gCMemFile out;
    gradient.SaveGradient(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    gCMemFile& stream = input.Stream();
    CGradientManager::CPVGradient gradient;
    CGradientManager::CPVGradient::IsPVGrad(&stream);
    CImage preview;
    CGradientManager::CPVGradient::GetPreviewFromPVGrad(&stream, &preview);
    stream.Rewind();
    gradient.InitialiseFromPVGrad(stream);
    Use(gradient);
    stream.Rewind();
    gradient.LoadGradient(stream, stream.Length());
    Use(gradient);
    stream.Rewind();
    CGradientManager manager;
    manager.LoadGradients(stream, stream.Length(), CGradientManager::kLocal);
    // A set may be resized to 100000 gradients before its records are
    // read: the first few stand for them all.
    for (int i = 0; i < std::min(manager.LocalGradients().GetSize(), 4); ++i)
        Use(manager.LocalGradients()[i]);
    return 0;
}
