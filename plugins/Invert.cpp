// The sample filter that comes with the program: Filters ▸ Test ▸ Invert
// turns each colour channel of the layer to its opposite, band by band,
// with progress, and stops when the user cancels.
#include "filters/PiPLBuilder.h"
#include "filters/PluginInterface.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kBand = 64;

// The list has to stay ahead of s_Block, which keeps the address of its bytes, and must not be
// resized afterwards. The name InvertMain has to match the exported function below.
std::vector<uint8_t> s_aList = PiPLBuilder().Filter("Test", "Invert", "InvertMain").Bytes();
PIPLBlock s_Block{s_aList.data(), uint32_t(s_aList.size())};

void AskForBand(FilterRecord& r, int16_t top)
{
    // The sum is taken in 32 bits, so a top near 32767 does not wrap. A filterRect from 0 to 150
    // gives the bands 0 to 64, 64 to 128 and 128 to 150.
    const int16_t bottom = int16_t(std::min<int32_t>(top + kBand, r.filterRect.bottom));
    const int16_t colours = int16_t(r.imageMode == plugInModeGrayScale ? 1 : 3);
    r.inRect = r.outRect = Rect16{top, r.filterRect.left, bottom, r.filterRect.right};
    r.inLoPlane = r.outLoPlane = 0;
    // The high plane is inclusive: 0 to 0 for greyscale, 0 to 2 otherwise. Planes after these are
    // not asked for.
    r.inHiPlane = r.outHiPlane = int16_t(colours - 1);
}

void InvertBand(FilterRecord& r)
{
    const int32_t rows = r.outRect.bottom - r.outRect.top, columns = r.outRect.right - r.outRect.left;
    const int32_t planes = r.outHiPlane - r.outLoPlane + 1;
    const bool wide = r.depth == 16;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            const uint8_t* in = static_cast<const uint8_t*>(r.inData) + y * r.inRowBytes + x * r.inColumnBytes;
            uint8_t* out = static_cast<uint8_t*>(r.outData) + y * r.outRowBytes + x * r.outColumnBytes;
            for (int32_t p = 0; p < planes; ++p) {
                if (wide) {
                    uint16_t v;
                    // Copied by bytes, as the pointer need not be aligned for 16 bits.
                    std::memcpy(&v, in + 2 * p, 2);
                    // Wide channels run from 0 to 32768, not 65535: 0 becomes 32768 and 8192
                    // becomes 24576. A value above the range counts as 32768 and gives 0, where a
                    // bare subtraction would wrap.
                    v = uint16_t(32768 - std::min<uint16_t>(v, 32768));
                    std::memcpy(out + 2 * p, &v, 2);
                } else {
                    out[p] = uint8_t(255 - in[p]);
                }
            }
        }
}

void Continue(FilterRecord& r, int16_t* result)
{
    InvertBand(r);
    r.progressProc(r.outRect.bottom, r.filterRect.bottom);
    if (r.abortProc()) {
        *result = userCanceledErr;
        return;
    }
    // outRect still holds the band just done, so its bottom is the next band's top. Empty
    // rectangles tell the host that no band is left.
    if (r.outRect.bottom >= r.filterRect.bottom)
        r.inRect = r.outRect = Rect16{};
    else
        AskForBand(r, r.outRect.bottom);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) PIPLTable PluginPiPLTable{1, &s_Block};

__attribute__((visibility("default"))) void InvertMain(int16_t selector, FilterRecord* record, intptr_t*,
                                                       int16_t* result)
{
    if (!record || !result)
        return;
    *result = noErr;
    switch (selector) {
    case filterSelectorPrepare:
        record->bufferSpace = 0;
        break;
    case filterSelectorStart:
        if (record->filterRect.bottom > record->filterRect.top)
            AskForBand(*record, record->filterRect.top);
        break;
    case filterSelectorContinue:
        Continue(*record, result);
        break;
    default:
        break;
    }
}

} // extern "C"
