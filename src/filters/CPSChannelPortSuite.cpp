// The channel ports suite: a plug-in reads any channel of the document and
// writes the channels of the layer it filters (and its own scratch
// channels). Ports are looked up among the run's channels, pixel memory is
// checked before use, and only writable ports are written. The pixel
// operations are in CPSChannelOperations.cpp.
#include "base/ErrorCodes.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "filters/CPSFilter.h"
#include "filters/CPSFilterRunState.h"
#include "framework/gCCmdTarget.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kDataFilterPixels = int(0xFF0010EB);
// Limits a rectangle's left, top, width and height in SaneRect, so right and bottom stay within
// 2^21 and the 32-bit subtractions on checked rectangles cannot overflow.
constexpr int32_t kMaxSide = 1 << 20;

bool Empty(const VRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// The port of a running filter: 0, 'fbar' without a run, 'Parm' for a
// port that is none of the run's.
SPErr Resolve(PIChannelPort port, CPSChannelDesc*& channel)
{
    // Checked before the port, so a call outside a run answers 'fbar' even for a bad port, and
    // channel is then left unset.
    if (!CPSFilter::Current())
        return kSPHostMissingError;
    channel = CPSChannelDesc::FromPort(port);
    return channel ? SPErr(0) : kSPBadParameterError;
}

// Accepts only whole-byte layouts whose depth equals the target's, with targets below 8 bits per
// channel exchanging 8-bit samples. A 16-bit target therefore refuses 8-bit memory. colBits may
// exceed the depth, which lets a plug-in address one channel of interleaved pixels.
bool MemoryFits(const PixelMemoryDesc* m)
{
    const CPSFilter* filter = CPSFilter::Current();
    const int32_t bpc = filter && filter->Target() ? std::max(filter->Target()->m_nBitsPerChannel, 8) : 8;
    return m && m->data && m->rowBits % 8 == 0 && m->colBits % 8 == 0 && m->bitOffset % 8 == 0 && m->bitOffset >= 0 &&
           (m->depth == 8 || m->depth == 16) && m->depth == bpc && m->colBits >= m->depth;
}

// With rowBits 800, colBits 32 and bitOffset 8, row 2, column 3 lies at byte 100 × 2 + 4 × 3 + 1 =
// 213. The products are 64-bit so that large images do not overflow them.
uint8_t* SampleAt(const PixelMemoryDesc& m, int32_t row, int32_t column)
{
    return static_cast<uint8_t*>(m.data) + int64_t(m.rowBits / 8) * row + int64_t(m.colBits / 8) * column +
           m.bitOffset / 8;
}

// A layer channel's request, or the selection's: port id / 256 names the
// layer, its low byte the channel (0xFE the transparency, the target's last).
int LayerRequest(const CPSChannelDesc& channel, CPSFilterImageBuffer& buffer, const VRect& source, int write)
{
    // Dereferenced unchecked: callers reach this only after Resolve has found a running filter.
    const CPSFilter& filter = *CPSFilter::Current();
    CPluginFilterTargetImageData request;
    request.m_pBuffer = &buffer;
    request.m_fForceBilinear = 1;
    request.m_rcTarget = gCRect{source.left, source.top, source.right, source.bottom};
    // The selection needs its own branch because the low byte of its id, 0xFD, is not a plane
    // number; it is asked for as the target layer's mask instead.
    if (channel.PortID() == CPSChannelDesc::kSelectionPort) {
        request.m_nLayerIndex = filter.Target()->m_nLayerIndex;
        request.m_fMask = 1;
    } else {
        uint32_t plane = channel.PortID() & 0xFF;
        // Merged transparency, 0xFFFFFFFE, ends in 0xFE as well and takes this path. With four
        // channels the plane becomes 3; without alpha there is no such plane to ask for.
        if (plane == CPSChannelDesc::kTransparency) {
            if (!filter.HasAlpha())
                return kSPBadParameterError;
            plane = uint32_t(filter.Channels() - 1);
        }
        // Port 513 gives layer 2 and plane 1. Merged ids would give a meaningless layer number
        // when divided, so they ask for layer -1.
        request.m_nLayerIndex = channel.PortID() >= CPSChannelDesc::kFirstMergedPort
                                    ? -1
                                    : int32_t(channel.PortID() / 256);
        request.m_nFirstPlane = request.m_nLastPlane = int32_t(plane);
    }
    const int rc = write ? gCCmdTarget::SetBackboneData(kDataFilterPixels, &request, sizeof request)
                         : gCCmdTarget::GetBackboneData(kDataFilterPixels, &request, sizeof request);
    // Whatever code the request fails with, the plug-in is told that memory ran out.
    return rc ? SPErr(kSPOutOfMemoryError) : SPErr(0);
}

// 8-bit samples run 0..255 and 16-bit ones 0..32768, so 255 and 32768 map onto each other.
// Division truncates, so a round trip can lose a step: 128 becomes 16448, which comes back as 127.
int32_t Convert(int32_t v, int32_t fromBytes, int32_t toBytes)
{
    if (fromBytes == toBytes)
        return v;
    return fromBytes == 1 ? v * 32768 / 255 : v * 255 / 32768;
}

int32_t ReadSample(const uint8_t* p, int32_t bytes)
{
    if (bytes == 1)
        return *p;
    uint16_t v;
    // Copied bytewise because a plug-in's memory may start at an odd address, where a direct
    // 16-bit read is not allowed on every machine.
    std::memcpy(&v, p, 2);
    return v;
}

void WriteSample(uint8_t* p, int32_t bytes, int32_t v)
{
    if (bytes == 1) {
        *p = uint8_t(v);
        return;
    }
    const uint16_t u = uint16_t(v);
    std::memcpy(p, &u, 2);
}

uint8_t* BufferSample(CPSFilterImageBuffer& b, int32_t x, int32_t y)
{
    return b.m_pData + int64_t(y) * b.m_nRowBytes + int64_t(x) * b.m_nPlanes * b.m_nBytesPerSample;
}

// Between a buffer's samples and a plug-in's memory, row by row.
void CopyBuffer(CPSFilterImageBuffer& b, const PixelMemoryDesc& m, int32_t w, int32_t h, bool toMemory)
{
    // Both callers ask for a work buffer of the memory's own depth, so Convert normally passes
    // these samples through unchanged; it matters for scratch channels, whose depth may differ
    // from the target's.
    const int32_t bytes = m.depth / 8;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* sample = BufferSample(b, x, y);
            if (toMemory)
                WriteSample(SampleAt(m, y, x), bytes, Convert(ReadSample(sample, b.m_nBytesPerSample),
                                                              b.m_nBytesPerSample, bytes));
            else
                WriteSample(sample, b.m_nBytesPerSample,
                            Convert(ReadSample(SampleAt(m, y, x), bytes), bytes, b.m_nBytesPerSample));
        }
}

double Factor(int32_t source, int32_t destination)
{
    // An empty or reversed side would give a zero, negative or undefined ratio; such sides count
    // as unscaled.
    const double f = destination > 0 ? double(source) / destination : 0;
    return f > 0 ? f : 1.0;
}

// Maps a rectangle from destination to source coordinates by the ratio of the two sizes. A source
// 200 wide shown 100 wide has factor 2, so columns 10 to 60 are read from 20 to 120.
VRect ScaledSource(const VRect& rect, const PSScaling* scaling)
{
    if (!scaling)
        return rect;
    const VRect& s = scaling->sourceRect;
    const VRect& d = scaling->destinationRect;
    const double fx = Factor(s.right - s.left, d.right - d.left), fy = Factor(s.bottom - s.top, d.bottom - d.top);
    // Clamped while still a double, since converting a value outside the int32_t range is
    // undefined.
    const auto round = [](double v) { return int32_t(std::clamp(std::round(v), -double(kMaxSide), double(kMaxSide))); };
    return VRect{round(rect.top * fy), round(rect.left * fx), round(rect.bottom * fy), round(rect.right * fx)};
}

// A scratch channel's own samples, copied over the part of the rectangle
// inside its buffer.
SPErr CustomTransfer(CPSChannelDesc& channel, const VRect& rect, const PixelMemoryDesc& m, bool read)
{
    CPSFilterImageBuffer* b = channel.Buffer();
    if (!b)
        return kSPBadParameterError;
    // From here x and y count from the buffer's corner, not the document's. A rectangle that
    // misses the buffer leaves the loops with nothing to do, and the call still succeeds.
    const int32_t x0 = std::max(rect.left - channel.bounds.left, 0), y0 = std::max(rect.top - channel.bounds.top, 0);
    const int32_t x1 = std::min(rect.right - channel.bounds.left, b->m_nWidth);
    const int32_t y1 = std::min(rect.bottom - channel.bounds.top, b->m_nHeight);
    // How far the overlap starts inside the plug-in's memory. With bounds.left 10 and rect.left 4,
    // x0 is 0 and skipX is 6: the first six columns of the memory are left untouched.
    const int32_t skipX = x0 - (rect.left - channel.bounds.left), skipY = y0 - (rect.top - channel.bounds.top);
    const int32_t bytes = m.depth / 8;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            uint8_t* sample = BufferSample(*b, x, y);
            uint8_t* memory = SampleAt(m, y - y0 + skipY, x - x0 + skipX);
            if (read)
                WriteSample(memory, bytes, Convert(ReadSample(sample, b->m_nBytesPerSample), b->m_nBytesPerSample, bytes));
            else
                WriteSample(sample, b->m_nBytesPerSample, Convert(ReadSample(memory, bytes), bytes, b->m_nBytesPerSample));
        }
    return 0;
}

SPErr ReadScaled(PIChannelPort port, const VRect* rect, const PSScaling* scaling, const PixelMemoryDesc* m)
{
    CPSChannelDesc* channel = nullptr;
    if (const SPErr rc = Resolve(port, channel))
        return rc;
    if (!rect || !filtersuites::SaneRect(*rect) || !MemoryFits(m))
        return kSPBadParameterError;
    // An empty rectangle is an error for a scratch channel, while below it is a successful read of
    // nothing.
    if (channel->IsCustom())
        return Empty(*rect) ? kSPBadParameterError : CustomTransfer(*channel, *rect, *m, true);
    if (Empty(*rect))
        return 0;
    const CPSFilter& filter = *CPSFilter::Current();
    const int32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    const bool selection = channel->PortID() == CPSChannelDesc::kSelectionPort;
    CPSFilterImageBuffer work;
    if (work.SetSize(w, h, 1, m->depth / 8, selection ? 0 : filter.PixelFormat()))
        return kSPOutOfMemoryError;
    // The buffer keeps the size of rect while the request names the scaled source, so the resizing
    // is left to whoever answers the request.
    if (const SPErr rc = LayerRequest(*channel, work, ScaledSource(*rect, scaling), 0))
        return rc;
    CopyBuffer(work, *m, w, h, true);
    return 0;
}

SPErr WriteBase(PIChannelPort port, const VRect* rect, const PixelMemoryDesc* m)
{
    CPSChannelDesc* channel = nullptr;
    if (const SPErr rc = Resolve(port, channel))
        return rc;
    // writePort is the only gate against writing read-only, merged and selection channels, so it
    // has to be tested before either write path.
    if (!rect || !filtersuites::SaneRect(*rect) || !MemoryFits(m) || !channel->writePort)
        return kSPBadParameterError;
    if (channel->IsCustom())
        return CustomTransfer(*channel, *rect, *m, false);
    if (Empty(*rect))
        return 0;
    const int32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    CPSFilterImageBuffer work;
    if (work.SetSize(w, h, 1, m->depth / 8, CPSFilter::Current()->PixelFormat()))
        return kSPOutOfMemoryError;
    // The samples must be in the buffer before the request, which passes on only a pointer to it.
    CopyBuffer(work, *m, w, h, false);
    return LayerRequest(*channel, work, *rect, 1);
}

// Shared entry of the level queries: channels have a single level, numbered 1. A bad port is
// reported before a bad level, and answer runs only with a resolved channel, so the callbacks have
// just their own pointers to check.
template <typename F> SPErr AtLevel1(PIChannelPort port, int32_t level, F&& answer)
{
    CPSChannelDesc* channel = nullptr;
    if (const SPErr rc = Resolve(port, channel))
        return rc;
    if (level != 1)
        return kSPBadParameterError;
    return answer(*channel);
}

SPErr CountLevels(PIChannelPort port, int32_t* count)
{
    CPSChannelDesc* channel = nullptr;
    if (const SPErr rc = Resolve(port, channel))
        return rc;
    if (!count)
        return kSPBadParameterError;
    *count = 1;
    return 0;
}

SPErr GetDepth(PIChannelPort port, int32_t level, int32_t* depth)
{
    return AtLevel1(port, level, [&](CPSChannelDesc& c) {
        // The comma stores the value and then yields 0, so both arms of the conditional are error
        // codes.
        return depth ? (*depth = c.depth, SPErr(0)) : kSPBadParameterError;
    });
}

SPErr GetDataBounds(PIChannelPort port, int32_t level, VRect* bounds)
{
    return AtLevel1(port, level, [&](CPSChannelDesc& c) {
        return bounds ? (*bounds = c.bounds, SPErr(0)) : kSPBadParameterError;
    });
}

SPErr GetWriteLimit(PIChannelPort port, int32_t level, VRect* limit)
{
    return AtLevel1(port, level, [&](CPSChannelDesc& c) {
        // A channel that cannot be written succeeds with an empty rectangle instead of an error.
        return limit ? (*limit = c.writePort ? c.bounds : VRect{}, SPErr(0)) : kSPBadParameterError;
    });
}

SPErr GetTilingGrid(PIChannelPort port, int32_t level, VPoint* origin, VPoint* size)
{
    return AtLevel1(port, level, [&](CPSChannelDesc&) {
        if (!origin || !size)
            return kSPBadParameterError;
        *origin = VPoint{0, 0};
        *size = VPoint{256, 256};
        return SPErr(0);
    });
}

SPErr GetSupportRect(PIChannelPort port, int32_t level, const VRect* rect, int32_t* supportLevel, VRect* support)
{
    return AtLevel1(port, level, [&](CPSChannelDesc&) {
        if (!rect || !supportLevel || !support)
            return kSPBadParameterError;
        *supportLevel = 1;
        *support = *rect;
        return SPErr(0);
    });
}

SPErr GetDependentRect(PIChannelPort port, int32_t sourceLevel, const VRect* rect, int32_t level, VRect* out)
{
    return AtLevel1(port, sourceLevel, [&](CPSChannelDesc&) {
        // AtLevel1 has checked sourceLevel only; the dependent level must be 1 too, and then the
        // rectangle depends on itself alone.
        if (level != 1 || !rect || !out)
            return kSPBadParameterError;
        *out = *rect;
        return SPErr(0);
    });
}

SPErr CanRead(PIChannelPort port, uint8_t* can)
{
    CPSChannelDesc* channel = nullptr;
    if (const SPErr rc = Resolve(port, channel))
        return rc;
    // Resolving is the whole test: a live channel of whatever kind counts as readable.
    return can ? (*can = 1, SPErr(0)) : kSPBadParameterError;
}

SPErr CanWrite(PIChannelPort port, uint8_t* can)
{
    CPSChannelDesc* channel = nullptr;
    if (const SPErr rc = Resolve(port, channel))
        return rc;
    return can ? (*can = channel->writePort ? 1 : 0, SPErr(0)) : kSPBadParameterError;
}

SPErr ReadFromLevel(PIChannelPort port, int32_t level, const VRect* rect, const PixelMemoryDesc* m)
{
    // Without a run the wrong level is let through, so that ReadScaled can answer the missing host
    // first.
    if (level != 1 && CPSFilter::Current())
        return kSPBadParameterError;
    return ReadScaled(port, rect, nullptr, m);
}

SPErr FindSource(PIChannelPort port, const VRect* rect, const PSScaling* scaling, int32_t, int32_t* sourceLevel,
                 VRect* sourceRect, VRect* area)
{
    CPSChannelDesc* channel = nullptr;
    if (const SPErr rc = Resolve(port, channel))
        return rc;
    if (!rect || !scaling || !sourceLevel || !sourceRect || !area)
        return kSPBadParameterError;
    const VRect s = ScaledSource(*rect, scaling);
    *sourceRect = VRect{int16_t(s.top), int16_t(s.left), int16_t(s.bottom), int16_t(s.right)};
    *sourceLevel = 0;
    const CPluginFilterTargetInfo* target = CPSFilter::Current()->Target();
    *area = VRect{0, 0, target->m_nHeight, target->m_nWidth};
    return 0;
}

SPErr NewPort(PIChannelPort* port, const VRect* rect, int32_t depth)
{
    if (!CPSFilter::Current())
        return kSPHostMissingError;
    if (!port || !rect || !filtersuites::SaneRect(*rect))
        return kSPBadParameterError;
    *port = CPSFilter::Current()->CreateCustomChannel(*rect, depth);
    // A null port is reported as lack of memory, whatever kept the channel from being made.
    return *port ? SPErr(0) : SPErr(kSPOutOfMemoryError);
}

SPErr DisposePort(PIChannelPort* port)
{
    if (!CPSFilter::Current())
        return kSPHostMissingError;
    if (!port)
        return kSPBadParameterError;
    // A port that is not live arrives here as null. The caller's pointer is cleared and 0 returned
    // in either case.
    CPSFilter::Current()->DeleteCustomChannel(CPSChannelDesc::FromPort(*port));
    *port = nullptr;
    return 0;
}

// Fills a slot of the suite so that a plug-in calling it gets an error code and not a jump through
// a null pointer.
SPErr NotImplementedCopy(PIChannelPort*, PIChannelPort)
{
    return kSPUnimplementedError;
}

SPErr NotImplemented(PIChannelPort)
{
    return kSPUnimplementedError;
}

// Takes scaling before rect, the reverse of ReadScaled, so the two cannot share a table slot. The
// suite's separate error codes all become paramErr here.
OSErr ProcsRead(PIChannelPort port, const PSScaling* scaling, const VRect* rect, const PixelMemoryDesc* m,
                VRect* wrote)
{
    const SPErr rc = ReadScaled(port, rect, scaling, m);
    // wrote is set only on success and names the whole rectangle asked for, even where a scratch
    // channel covered just part of it.
    if (wrote && rect && rc == 0)
        *wrote = *rect;
    return rc ? OSErr(paramErr) : OSErr(noErr);
}

OSErr ProcsWrite(PIChannelPort port, const VRect* rect, const PixelMemoryDesc* m)
{
    return WriteBase(port, rect, m) ? OSErr(paramErr) : OSErr(noErr);
}

OSErr ProcsReadPortForWritePort(PIChannelPort* readPort, PIChannelPort writePort)
{
    if (!readPort)
        return paramErr;
    *readPort = CPSChannelDesc::FromPort(writePort);
    // The read port is the same descriptor as the write port; a port that is not live leaves null
    // behind along with the error.
    return *readPort ? OSErr(noErr) : OSErr(paramErr);
}

// Filled by position, so the entries must keep the order of the fields in PSChannelPortsSuite1;
// neighbours with equal signatures, such as CanRead and CanWrite, could be swapped without an
// error from the compiler.
PSChannelPortsSuite1 s_Suite{&CountLevels,    &GetDepth,     &GetDataBounds,   &GetWriteLimit, &GetTilingGrid,
                             &GetSupportRect, &GetDependentRect, &CanRead,     &CanWrite,      &ReadFromLevel,
                             &WriteBase,      &ReadScaled,   &FindSource,      &NewPort,       &DisposePort,
                             &filtersuites::SupportsOperation, &filtersuites::ApplyOperation,
                             &filtersuites::AddOperation, &filtersuites::RemoveOperation, &NotImplementedCopy,
                             &NotImplemented, &NotImplemented};
ChannelPortProcs s_Procs{1, 3, &ProcsRead, &ProcsWrite, &ProcsReadPortForWritePort};

} // namespace

namespace filtersuites {

bool SaneRect(const VRect& r)
{
    // The sides are subtracted in 64 bits because coordinates from a plug-in may lie at both ends
    // of the int32_t range. Empty rectangles pass; callers treat them separately.
    return r.left <= r.right && r.top <= r.bottom && r.right - int64_t(r.left) <= kMaxSide &&
           r.bottom - int64_t(r.top) <= kMaxSide && std::abs(int64_t(r.left)) <= kMaxSide &&
           std::abs(int64_t(r.top)) <= kMaxSide;
}

void FillChannelPortProcs(FilterRecord& record)
{
    // The record gets the address of a static table, which stays valid after this call and is
    // shared by all records filled here.
    record.channelPortProcs = &s_Procs;
}

const PSChannelPortsSuite1* ChannelPortSuite()
{
    return &s_Suite;
}

} // namespace filtersuites
