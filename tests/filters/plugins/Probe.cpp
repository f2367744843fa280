// A plug-in that the host's tests drive: each filter behaves in one way
// (well, or asking for what it may not have, or failing) and every filter
// logs the selectors it was called with and what the host answered.
#include "filters/PiPLBuilder.h"
#include "filters/PluginInterface.h"
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

// Ten property lists; the ninth has no name, so the host drops it (its id
// is used up all the same).
constexpr uint32_t kFilters = 10, kNameless = 8;

// The bytes of filter i's property list; i must be below kFilters. Skipping the five letters of
// "Probe" in the entry point's name gives the filter's shown name, so "ProbeFill" is listed as
// "Fill". The nameless one keeps its entry point and gets an empty name.
std::vector<uint8_t> Lists(uint32_t i)
{
    static const char* const entries[kFilters] = {"ProbeFill",       "ProbeCancel", "ProbeBadPlanes", "ProbeError",
                                                  "ProbeSuites",     "ProbeNoRects", "ProbeAbort",    "ProbeOperations",
                                                  "ProbeNameless",   "ProbeThrow"};
    return PiPLBuilder().Filter("Probe", i == kNameless ? "" : entries[i] + 5, entries[i]).Bytes();
}

// Owns the bytes that the blocks point into, so aBytes must not be resized or copied elsewhere
// once aBlocks is filled. The one static object is built as the library loads, before a host can
// look the table up.
struct SLists {
    std::vector<uint8_t> aBytes[kFilters];
    PIPLBlock aBlocks[kFilters];
    SLists()
    {
        for (uint32_t i = 0; i < kFilters; ++i) {
            aBytes[i] = Lists(i);
            aBlocks[i] = PIPLBlock{aBytes[i].data(), uint32_t(aBytes[i].size())};
        }
    }
} s_Lists;

// A Pascal string: the first byte is the length, 11 for "Probe broke". Static storage keeps it
// readable after the entry point has returned.
uint8_t s_aError[] = "\x0bProbe broke";

void Log(int16_t selector);

// Asks for the whole filter rectangle, in and out, with planes 0 to hiPlane inclusive: 0 is one
// plane, 4 is five.
void WholeImage(FilterRecord& r, int16_t hiPlane)
{
    r.inRect = r.outRect = r.filterRect;
    r.inLoPlane = r.outLoPlane = 0;
    r.inHiPlane = r.outHiPlane = hiPlane;
}

// Writes the foreground colour's red into plane 0 of the whole layer.
void Fill(FilterRecord& r)
{
    // The size comes from outRect, and each pixel is found by the host's own row and column steps,
    // so planar and interleaved buffers both work.
    const int32_t rows = r.outRect.bottom - r.outRect.top, columns = r.outRect.right - r.outRect.left;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x)
            static_cast<uint8_t*>(r.outData)[y * r.outRowBytes + x * r.outColumnBytes] = r.foreColor[0];
    // Empty rectangles say that the work is done; left as they were, they would ask for another
    // Continue.
    r.inRect = r.outRect = Rect16{};
}

} // namespace

extern "C" {

// The symbol that leads to the property lists. It holds only the address of the blocks, whose
// contents the constructor of s_Lists fills in.
__attribute__((visibility("default"))) PIPLTable PluginPiPLTable{kFilters, s_Lists.aBlocks};
// What the tests read back.
__attribute__((visibility("default"))) int16_t ProbeSelectors[64];
// Runs on across filters and calls, so a reader that wants one run's selectors has to start it
// from 0.
__attribute__((visibility("default"))) int32_t ProbeSelectorCount;
// ProbeSuites and ProbeOperations fill this from slot 0 and end it with -1; ProbeAbort uses slot 0
// alone.
__attribute__((visibility("default"))) int32_t ProbeAnswers[32];
// Counts the Parameters calls on which ProbeFill found its handle from an earlier run still in the
// record.
__attribute__((visibility("default"))) int32_t ProbeParametersSeen;

} // extern "C"

namespace {

// Calls past the 64th are dropped, which keeps the many passes of ProbeAbort inside the array; its
// later selectors may therefore be absent from the log.
void Log(int16_t selector)
{
    if (ProbeSelectorCount < 64)
        ProbeSelectors[ProbeSelectorCount++] = selector;
}

// The suites and channel ports, each answer logged in order.
void ProbeSuites(FilterRecord& r)
{
    // The slot of an answer is its place in this order, so a call added in between shifts all
    // those after it.
    int n = 0;
    const void* suite = nullptr;
    // The right name in lower case: shows whether the host's lookup minds the case.
    ProbeAnswers[n++] = r.sSPBasic->AcquireSuite("photoshop channelports suite for plug-ins", 3, &suite);
    ProbeAnswers[n++] = r.sSPBasic->AcquireSuite("Photoshop Buffer Suite for Plug-ins", 2, &suite);
    // Logs 1 if the pointer is null now. The call before may have set it, so a host that leaves it
    // untouched on a refusal can show 0 here.
    ProbeAnswers[n++] = suite == nullptr;
    ProbeAnswers[n++] = r.sSPBasic->AcquireSuite("Photoshop ChannelPorts Suite for Plug-ins", 3, nullptr);
    (void)r.sSPBasic->AcquireSuite("Photoshop ChannelPorts Suite for Plug-ins", 3, &suite);
    const auto* ports = static_cast<const PSChannelPortsSuite1*>(suite);
    ReadChannelDesc* red = r.documentInfo->targetCompositeChannels;
    int32_t depth = 0;
    ProbeAnswers[n++] = ports->GetDepth(red->port, 2, &depth);
    uint8_t pixels[4 * 4] = {};
    // Steps are in bits: 32 to the next row, 8 to the next pixel, so pixels[5] is row 1, column 1.
    PixelMemoryDesc memory{pixels, 4 * 8, 8, 0, 8};
    const VRect rect{0, 0, 4, 4};
    ProbeAnswers[n++] = ports->ReadPixelsFromLevel(red->port, 1, &rect, &memory);
    ProbeAnswers[n++] = pixels[0];
    // A column step of 12 bits does not fall on whole bytes.
    PixelMemoryDesc odd{pixels, 4 * 8, 12, 0, 8};
    ProbeAnswers[n++] = ports->ReadPixelsFromLevel(red->port, 1, &rect, &odd);
    ReadChannelDesc* merged = r.documentInfo->mergedCompositeChannels;
    ProbeAnswers[n++] = ports->WritePixelsToBaseLevel(merged->port, &rect, &memory);
    // Plain pixel memory passed off as a port: a host that followed the pointer would take pixel
    // values for its own object.
    ReadChannelDesc* bogus = reinterpret_cast<ReadChannelDesc*>(pixels);
    ProbeAnswers[n++] = ports->GetDepth(bogus, 1, &depth);
    ProbeAnswers[n++] = ports->NewCopyOnWrite(nullptr, red->port);
    PIChannelPort scratch = nullptr;
    ProbeAnswers[n++] = ports->New(&scratch, &rect, 8);
    // Write 200, clear the buffer, read back: a 200 in pixels[5] can then only have come from the
    // scratch channel.
    std::memset(pixels, 200, sizeof pixels);
    ProbeAnswers[n++] = ports->WritePixelsToBaseLevel(scratch, &rect, &memory);
    std::memset(pixels, 0, sizeof pixels);
    ProbeAnswers[n++] = ports->ReadPixelsFromLevel(scratch, 1, &rect, &memory);
    ProbeAnswers[n++] = pixels[5];
    ProbeAnswers[n++] = ports->Dispose(&scratch);
    // The same variable again, to log the answer for a port already disposed of.
    ProbeAnswers[n++] = ports->Dispose(&scratch);
    (void)r.sSPBasic->AcquireSuite("AS ZString Dictionary Suite", 1, &suite);
    const auto* dictionary = static_cast<const ASZStringDictionarySuite1*>(suite);
    (void)r.sSPBasic->AcquireSuite("AS ZString Suite", 1, &suite);
    const auto* strings = static_cast<const ASZStringSuite1*>(suite);
    ASZString text = nullptr;
    // The text after the equals sign is the default, "Inverted", eight letters.
    ProbeAnswers[n++] = dictionary->MakeFromTag(nullptr, "$$$/Probe/Name=Inverted", &text);
    char16_t units[4];
    // Four units cannot hold eight letters and a terminator; the 16 of the next try can.
    ProbeAnswers[n++] = strings->AsUnicodeCString(text, units, 4, 1);
    char16_t room[16] = {};
    ProbeAnswers[n++] = strings->AsUnicodeCString(text, room, 16, 1);
    ProbeAnswers[n++] = room[0];
    ProbeAnswers[n++] = strings->Release(text);
    ProbeAnswers[n++] = r.sSPBasic->IsEqual("Probe", "PROBE");
    // Ends the list at slot 23, after 23 answers.
    ProbeAnswers[n] = -1;
}

} // namespace

// C linkage keeps the name unmangled, so it must match the string in Lists exactly for the host to
// find it.
#define PROBE_ENTRY(name) extern "C" __attribute__((visibility("default"))) void name(int16_t selector, \
    FilterRecord* r, intptr_t* data, int16_t* result)

PROBE_ENTRY(ProbeFill)
{
    (void)data;
    Log(selector);
    // The first call makes the handle; later ones count it if the host kept it.
    if (selector == filterSelectorParameters) {
        if (r->parameters)
            ++ProbeParametersSeen;
        else
            r->parameters = r->handleProcs->newProc(8);
    } else if (selector == filterSelectorStart) {
        WholeImage(*r, 0);
    } else if (selector == filterSelectorContinue) {
        Fill(*r);
    }
    *result = noErr;
}

PROBE_ENTRY(ProbeCancel)
{
    (void)r, (void)data;
    Log(selector);
    *result = selector == filterSelectorParameters ? int16_t(userCanceledErr) : int16_t(noErr);
}

// Asks for planes 0 to 4, one more than red, green, blue and alpha take.
PROBE_ENTRY(ProbeBadPlanes)
{
    (void)data;
    Log(selector);
    if (selector == filterSelectorStart)
        WholeImage(*r, 4);
    *result = noErr;
}

// Start and Finish fail with different codes, so the one that the host reports shows which call it
// came from.
PROBE_ENTRY(ProbeError)
{
    (void)data;
    Log(selector);
    *result = noErr;
    if (selector == filterSelectorStart) {
        r->errorString = s_aError;
        *result = int16_t(fnfErr);
    } else if (selector == filterSelectorFinish) {
        *result = int16_t(memFullErr);
    }
}

PROBE_ENTRY(ProbeSuites)
{
    (void)data;
    Log(selector);
    if (selector == filterSelectorStart)
        ProbeSuites(*r);
    *result = noErr;
}

// Leaves the rectangles as the host set them, and fails only at Finish.
PROBE_ENTRY(ProbeNoRects)
{
    (void)r, (void)data;
    Log(selector);
    *result = selector == filterSelectorFinish ? int16_t(memFullErr) : int16_t(noErr);
}

// Works on the layer again and again until cancelled (or for half a
// minute): each pass turns its red full, shows a green square as its
// preview at (200, 60) of the window and reports progress.
PROBE_ENTRY(ProbeAbort)
{
    (void)data;
    Log(selector);
    *result = noErr;
    // Static because Start sets it and later calls, each a separate entry, read it.
    static std::chrono::steady_clock::time_point started;
    if (selector == filterSelectorStart) {
        started = std::chrono::steady_clock::now();
        WholeImage(*r, 0);
    } else if (selector == filterSelectorContinue) {
        const int32_t rows = r->outRect.bottom - r->outRect.top, columns = r->outRect.right - r->outRect.left;
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < columns; ++x)
                static_cast<uint8_t*>(r->outData)[y * r->outRowBytes + x * r->outColumnBytes] = 255;
        // Starting at 1 in steps of 3 sets the middle byte of each RGB triple.
        static uint8_t green[32 * 32 * 3];
        for (size_t i = 1; i < sizeof green; i += 3)
            green[i] = 255;
        PSPixelMap preview{1, VRect{0, 0, 32, 32}, plugInModeRGBColor, 32 * 3, 3, 1, green, nullptr, nullptr, 0, 0,
                           nullptr, 0};
        // The row comes before the column: 60 down, 200 across.
        ProbeAnswers[0] = r->displayPixels(&preview, &preview.bounds, 60, 200, nullptr);
        r->progressProc(1, 2);
        // The time limit ends the run even if nobody cancels.
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(30))
            r->inRect = r->outRect = Rect16{};
    }
}

// The channel ports' operations on scratch channels of 8 × 8, each answer
// logged: a blur of one bright pixel, fills through a mask, the selection
// copied out, and the refusals.
PROBE_ENTRY(ProbeOperations)
{
    (void)data;
    Log(selector);
    *result = noErr;
    if (selector != filterSelectorStart)
        return;
    const void* suite = nullptr;
    (void)r->sSPBasic->AcquireSuite("Photoshop ChannelPorts Suite for Plug-ins", 3, &suite);
    const auto* ports = static_cast<const PSChannelPortsSuite1*>(suite);
    const VRect rect{0, 0, 8, 8};
    uint8_t pixels[8 * 8] = {};
    PixelMemoryDesc memory{pixels, 8 * 8, 8, 0, 8};
    PIChannelPort bright = nullptr, out = nullptr, mask = nullptr;
    int n = 0;
    (void)ports->New(&bright, &rect, 8);
    (void)ports->New(&out, &rect, 8);
    (void)ports->New(&mask, &rect, 8);
    // Row 4, column 4, away from the edges, so the blur has room on every side.
    pixels[4 * 8 + 4] = 255;
    (void)ports->WritePixelsToBaseLevel(bright, &rect, &memory);
    int32_t radius = 65536;
    ProbeAnswers[n++] = ports->ApplyOperation("Photoshop Gaussian Blur Filter", bright, out, nullptr, &radius, &rect);
    (void)ports->ReadPixelsFromLevel(out, 1, &rect, &memory);
    ProbeAnswers[n++] = pixels[4 * 8 + 4] > 0 && pixels[4 * 8 + 4] < 255; // the peak spread
    ProbeAnswers[n++] = pixels[4 * 8 + 5] > 0;                            // ... onto its neighbour
    ProbeAnswers[n++] = ports->ApplyOperation("Photoshop Gaussian Blur Filter", bright, out, nullptr, nullptr, &rect);
    ProbeAnswers[n++] = ports->ApplyOperation("Photoshop Sharpen", bright, out, nullptr, &radius, &rect);
    // Mask columns of 255, 128 and 0; a fill of 200 through them.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[y * 8 + x] = x == 0 ? 255 : x == 1 ? 128 : 0;
    (void)ports->WritePixelsToBaseLevel(mask, &rect, &memory);
    // The fill starts from zeros, so the mask alone decides the result: 200 under 255, about 100
    // under 128 (200 * 128 / 255), 0 under 0.
    std::memset(pixels, 0, sizeof pixels);
    (void)ports->WritePixelsToBaseLevel(out, &rect, &memory);
    int32_t value = 200;
    ProbeAnswers[n++] = ports->ApplyOperation("Photoshop Set Pixels", bright, out, mask, &value, &rect);
    (void)ports->ReadPixelsFromLevel(out, 1, &rect, &memory);
    ProbeAnswers[n++] = pixels[0];
    ProbeAnswers[n++] = pixels[1];
    ProbeAnswers[n++] = pixels[2];
    // The selection as a channel, copied out.
    ReadChannelDesc* selection = r->documentInfo->selection;
    // Without a selection the answer is -1, the same value as the end mark, and the two pixels
    // logged next are still those of the fill.
    ProbeAnswers[n++] = selection ? ports->ApplyOperation("Photoshop Copy Pixels", selection->port, out, nullptr,
                                                          nullptr, &rect)
                                  : -1;
    (void)ports->ReadPixelsFromLevel(out, 1, &rect, &memory);
    ProbeAnswers[n++] = pixels[1];
    ProbeAnswers[n++] = pixels[6];
    (void)ports->Dispose(&bright);
    (void)ports->Dispose(&out);
    (void)ports->Dispose(&mask);
    // Ends the list at slot 12, after twelve answers.
    ProbeAnswers[n] = -1;
}

// Gives up on its first pixels by throwing.
PROBE_ENTRY(ProbeThrow)
{
    (void)data;
    Log(selector);
    *result = noErr;
    if (selector == filterSelectorStart) {
        WholeImage(*r, 0);
    } else if (selector == filterSelectorContinue) {
        // One pixel is changed before the throw, so a host that keeps half-done work shows it.
        static_cast<uint8_t*>(r->outData)[0] = 1;
        // Leaves through the entry point with the result already noErr: only the exception tells
        // the host of the failure.
        throw std::runtime_error("the probe gives up");
    }
}
