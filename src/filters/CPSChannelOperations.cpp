// The channel ports suite's pixel operations: a plug-in has the host blur,
// copy or fill a channel into another over a rectangle, through a mask
// channel when it names one, or runs an operation it added itself.
#include "base/ErrorCodes.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "cells/CPluginSamples.h"
#include "filters/CPSFilter.h"
#include "filters/CPSFilterRunState.h"
#include "raster/CBlur.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// More samples than a work buffer of one channel is allowed to hold.
constexpr int64_t kMaxSamples = int64_t(1) << 28;
const std::string kBlur = "Photoshop Gaussian Blur Filter";
const std::string kSetPixels = "Photoshop Set Pixels";

struct SOperation {
    std::string sName;
    PIChannelOperationProc pProc = nullptr;
    intptr_t nRefCon = 0;
};

std::vector<SOperation>& Operations()
{
    static std::vector<SOperation> operations;
    return operations;
}

bool BuiltIn(const std::string& name)
{
    static const char* const names[] = {"Photoshop Gaussian Blur Filter", "Photoshop Minimum Filter",
                                        "Photoshop Maximum Filter",       "Photoshop Median Filter",
                                        "Photoshop Copy Pixels",          "Photoshop Set Pixels"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

const SOperation* Added(const std::string& name)
{
    for (const SOperation& op : Operations())
        if (op.sName == name)
            return &op;
    return nullptr;
}

// One channel's samples over the operation's rectangle, in the memory the
// ports read into and write from.
class CSamples {
public:
    // Empty when the memory cannot be had.
    static std::optional<CSamples> Make(int32_t w, int32_t h, int32_t bytes)
    {
        if (int64_t(w) * h > kMaxSamples)
            return std::nullopt;
        try {
            return CSamples(w, h, bytes);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    }
    PixelMemoryDesc Memory()
    {
        return PixelMemoryDesc{m_aData.data(), m_nWidth * m_nBytes * 8, m_nBytes * 8, 0, m_nBytes * 8};
    }
    bool Wide() const { return m_nBytes == 2; }
    size_t Count() const { return m_aData.size() / size_t(m_nBytes); }
    uint32_t At(size_t i) const { return plugin_samples::Get(m_aData.data() + i * size_t(m_nBytes), 0, Wide()); }
    void Set(size_t i, uint32_t v) { plugin_samples::Put(m_aData.data() + i * size_t(m_nBytes), 0, v, Wide()); }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }

private:
    CSamples(int32_t w, int32_t h, int32_t bytes)
        : m_nWidth(w), m_nHeight(h), m_nBytes(bytes), m_aData(size_t(w) * size_t(h) * size_t(bytes))
    {
    }

    int32_t m_nWidth, m_nHeight, m_nBytes;
    std::vector<uint8_t> m_aData;
};

// The system's Gaussian blur of the samples: 8-bit ones are blurred as 16
// bits (v × 257) and keep the high byte.
bool Blur(CSamples& samples, float radius)
{
    CImage16 image(samples.Width(), samples.Height());
    CImNav16 nav(&image);
    if (!nav.m_fLocked)
        return false;
    const int32_t w = samples.Width();
    for (int32_t y = 0; y < samples.Height(); ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = samples.At(size_t(y) * size_t(w) + size_t(x));
            nav.Row(y)[x] = uint16_t(samples.Wide() ? v : v * 257);
        }
    if (!CBlur::GaussianBlur(nav, radius))
        return false;
    for (int32_t y = 0; y < samples.Height(); ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = nav.Row(y)[x];
            samples.Set(size_t(y) * size_t(w) + size_t(x), samples.Wide() ? v : v >> 8);
        }
    return true;
}

// d moved toward s by the mask's m: 8-bit samples by (m × 8454401) / 2^23,
// which maps 0..255 onto 0..256 of 256; 16-bit ones by m of 32768.
uint32_t Toward(uint32_t d, uint32_t s, uint32_t m, bool wide)
{
    const uint64_t diff = s > d ? s - d : d - s;
    const uint64_t step = wide ? (diff * std::min(m, 32768u) + 16384) / 32768
                               : (diff * ((uint64_t(m) * 8454401u) >> 23) + 127) / 256;
    return s > d ? d + uint32_t(step) : d - uint32_t(step);
}

int32_t ValueOf(const void* parameters)
{
    int32_t value = 0;
    std::memcpy(&value, parameters, sizeof value);
    return value;
}

// The built-in operation on the source's samples: 0, or 5 when the blur
// could not be made.
int Operate(const std::string& name, CSamples& work, const void* parameters)
{
    if (name == kBlur)
        return Blur(work, float(ValueOf(parameters) / 65536.0)) ? int(kErrNone) : int(kErrOutOfMemory);
    if (name == kSetPixels) {
        const int32_t value = ValueOf(parameters) & (work.Wide() ? 0xFFFF : 0xFF);
        for (size_t i = 0; i < work.Count(); ++i)
            work.Set(i, uint32_t(value));
    }
    // Minimum, maximum and median copy the source as it is.
    return kErrNone;
}

SPErr ApplyBuiltIn(const std::string& name, PIChannelPort source, PIChannelPort destination, PIChannelPort mask,
                   const void* parameters, const VRect& area)
{
    const PSChannelPortsSuite1& ports = *filtersuites::ChannelPortSuite();
    const int32_t bytes = std::max(CPSFilter::Current()->Target()->m_nBitsPerChannel, 8) / 8;
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    std::optional<CSamples> weights, work = CSamples::Make(w, h, bytes);
    if (!work)
        return kSPOutOfMemoryError;
    if (mask) {
        weights = CSamples::Make(w, h, bytes);
        PixelMemoryDesc memory = weights ? weights->Memory() : PixelMemoryDesc{};
        // A mask that cannot be read is left out.
        if (!weights || ports.ReadScaledPixels(mask, &area, nullptr, &memory) != 0)
            weights.reset();
    }
    PixelMemoryDesc memory = work->Memory();
    if (const SPErr rc = ports.ReadScaledPixels(source, &area, nullptr, &memory))
        return rc;
    if (const int rc = Operate(name, *work, parameters))
        return rc;
    if (!weights)
        return ports.WritePixelsToBaseLevel(destination, &area, &memory);
    std::optional<CSamples> result = CSamples::Make(w, h, bytes);
    if (!result)
        return kSPOutOfMemoryError;
    PixelMemoryDesc target = result->Memory();
    if (const SPErr rc = ports.ReadScaledPixels(destination, &area, nullptr, &target))
        return rc;
    for (size_t i = 0; i < result->Count(); ++i)
        result->Set(i, Toward(result->At(i), work->At(i), weights->At(i), result->Wide()));
    return ports.WritePixelsToBaseLevel(destination, &area, &target);
}

} // namespace

namespace filtersuites {

SPErr SupportsOperation(const char* name, uint8_t* supported)
{
    if (!name || !supported)
        return kSPBadParameterError;
    *supported = BuiltIn(name) || Added(name) ? 1 : 0;
    return 0;
}

// Without a rectangle the whole layer; an operation the plug-in added runs
// even under a built-in name. Unknown names and missing parameters answer 6.
SPErr ApplyOperation(const char* name, PIChannelPort source, PIChannelPort destination, PIChannelPort mask,
                     void* parameters, const VRect* rect)
{
    if (!name)
        return kSPBadParameterError;
    const CPSFilter* filter = CPSFilter::Current();
    VRect whole{};
    if (!rect && filter && filter->Target())
        whole = VRect{0, 0, filter->Target()->m_nHeight, filter->Target()->m_nWidth};
    const VRect& area = rect ? *rect : whole;
    if (const SOperation* op = Added(name))
        return op->pProc(source, destination, mask, parameters, &area, op->nRefCon);
    if (!filter || !filter->Target())
        return kSPHostMissingError;
    if (!filtersuites::SaneRect(area))
        return kSPBadParameterError;
    if (area.left >= area.right || area.top >= area.bottom)
        return 0;
    if (!source || !destination)
        return kSPBadParameterError;
    const std::string op = name;
    if (!BuiltIn(op) || ((op == kBlur || op == kSetPixels) && !parameters))
        return kErrBadParam;
    return ApplyBuiltIn(op, source, destination, mask, parameters, area);
}

SPErr AddOperation(const char* name, PIChannelOperationProc proc, intptr_t refCon)
{
    if (!proc)
        return kSPBadParameterError;
    try {
        Operations().push_back(SOperation{name ? name : "", proc, refCon});
    } catch (const std::bad_alloc&) {
        return kSPOutOfMemoryError;
    }
    return 0;
}

SPErr RemoveOperation(const char* name, intptr_t* refCon)
{
    const std::string wanted = name ? name : "";
    auto& ops = Operations();
    auto found = std::find_if(ops.begin(), ops.end(), [&](const SOperation& op) { return op.sName == wanted; });
    if (found != ops.end()) {
        if (refCon)
            *refCon = found->nRefCon;
        ops.erase(found);
    }
    return 0;
}

} // namespace filtersuites
