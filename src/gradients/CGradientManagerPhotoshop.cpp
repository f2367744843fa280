// Reading gradient files of the '8BGR' format: the fixed records of
// version 3 and the action descriptors of version 5, big-endian throughout.
#include "gradients/CGradientManager.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "formats/gCPsdIO.h"
#include "raster/CColourSpace.h"

namespace {

using CPVGradient = CGradientManager::CPVGradient;
using CPVGradientPoint = CGradientManager::CPVGradientPoint;
using CPVAlphaPoint = CGradientManager::CPVAlphaPoint;

// Packs four characters with the first in the top byte, the same order in which Read32 delivers a
// big-endian code, so the two compare directly: "Objc" becomes 0x4F626A63. The step through
// uint8_t keeps a character above 127 from spreading its sign over the higher bytes.
constexpr uint32_t Code(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

constexpr uint32_t kSignature = Code("8BGR");
// Limit for the 32-bit counts of version 5. What happens above it depends on the place: an object
// header fails, while the gradient and stop lists end the reading as a success.
constexpr uint32_t kMaxCount = 32000;
constexpr unsigned int kMaxName = 2000;
constexpr unsigned int kMaxClassName = 255;
constexpr int kMaxDepth = 32;
// Full scale of a stop's location, and in version 5 also of the smoothness value: 1024 stands for
// 0.25.
constexpr float kLocations = 4096;

float Unit(double v) { return ClampUnit(float(v)); }

// A signal for counts above the limit: reading ends as a success.
constexpr int kStopReading = -1;

int Read16(gCStream& s, uint16_t& v) { return s.ReadUint16Flip(reinterpret_cast<unsigned short&>(v)); }
int Read32(gCStream& s, uint32_t& v) { return s.ReadUint32Flip(reinterpret_cast<unsigned int&>(v)); }
int ReadLong(gCStream& s, int32_t& v) { return s.ReadInt32Flip(reinterpret_cast<int&>(v)); }
int ReadDouble(gCStream& s, double& v) { return s.ReadReal64Flip(v); }

// Callers compare only the numeric code, so the text buffer is dropped. nCode is written even when
// the read fails, so rc has to be looked at first.
int ReadKey(gCStream& s, uint32_t& nCode)
{
    char text[256];
    unsigned int n = 0;
    const int rc = gCPsdIO::ReadDescriptorKey(s, n, text);
    nCode = n;
    return rc;
}

// An object's name, class key and item count.
int ReadObjectHeader(gCStream& s, unsigned int nMaxName, uint32_t& nClass, uint32_t& nItems)
{
    gCString name;
    int rc = gCPsdIO::ReadUniString(s, name, nMaxName);
    if (!rc)
        rc = ReadKey(s, nClass);
    if (!rc)
        rc = Read32(s, nItems);
    if (!rc && nItems > kMaxCount)
        rc = kErrInvalidFile;
    return rc;
}

// An object item's header: the type must be 'Objc' and the class the one
// named (0 for any).
int ReadObjectOf(gCStream& s, uint32_t nType, uint32_t nWantedClass, uint32_t& nItems, uint32_t* pClass = nullptr)
{
    if (nType != Code("Objc"))
        return kErrInvalidFile;
    uint32_t nClass = 0;
    // A caller that names a class allows the object's name 255 characters, one that takes any
    // class 2000.
    const int rc = ReadObjectHeader(s, nWantedClass ? kMaxClassName : kMaxName, nClass, nItems);
    if (rc)
        return rc;
    if (pClass)
        *pClass = nClass;
    return nWantedClass && nClass != nWantedClass ? int(kErrInvalidFile) : int(kErrNone);
}

// Declared ahead because values nest: SkipValue calls SkipItems for objects, which calls SkipValue
// again for each item.
int SkipValue(gCStream& s, uint32_t nType, int nDepth);

int SkipBytes(gCStream& s)
{
    uint32_t n = 0;
    int rc = Read32(s, n);
    // Comparing with what remains of the file, before adding, means an oversized length is refused
    // and never reaches the seek.
    if (!rc && n > s.Length() - s.GetFilePos())
        rc = kErrInvalidFile;
    return rc ? rc : s.SetFilePos(s.GetFilePos() + n);
}

// Passes over key, type and value of each item. nDepth goes on unchanged because SkipValue has
// already added the level when it met the object.
int SkipItems(gCStream& s, uint32_t nItems, int nDepth)
{
    for (uint32_t i = 0; i < nItems; ++i) {
        uint32_t nKey = 0, nType = 0;
        int rc = ReadKey(s, nKey);
        if (!rc)
            rc = Read32(s, nType);
        if (!rc)
            rc = SkipValue(s, nType, nDepth);
        if (rc)
            return rc;
    }
    return kErrNone;
}

int SkipReference(gCStream& s, int nDepth)
{
    uint32_t nCount = 0;
    int rc = Read32(s, nCount);
    // The count has no upper limit here; a count larger than the data ends with the first read
    // that fails.
    for (uint32_t i = 0; i < nCount && !rc; ++i) {
        uint32_t nForm = 0, nClass = 0, nKey = 0, nOffset = 0;
        gCString name;
        if ((rc = Read32(s, nForm)) || (rc = gCPsdIO::ReadUniString(s, name, kMaxName)) || (rc = ReadKey(s, nClass)))
            break;
        // The enumerated form carries two keys, the first read in the condition and the second in
        // the body. Both land in nKey, since neither value is needed.
        if (nForm == Code("Enmr") && !(rc = ReadKey(s, nKey)))
            rc = ReadKey(s, nKey);
        else if (nForm == Code("prop"))
            rc = ReadKey(s, nKey);
        else if (nForm == Code("rele"))
            rc = Read32(s, nOffset);
        else if (nForm == Code("name"))
            rc = gCPsdIO::ReadUniString(s, name, kMaxName);
        else if (nForm == Code("indx") || nForm == Code("Idnt"))
            rc = Read32(s, nOffset);
        else if (nForm != Code("Clss"))
            rc = kErrInvalidFile;
    }
    // A reference counts as one level below the value holding it: met at depth 32 it arrives here
    // as 33 and is refused, even if it was read through.
    return nDepth > kMaxDepth ? int(kErrInvalidFile) : rc;
}

// Passes over one value of a type the reader does not use, as the
// descriptor format lays it out; each step reads at least one byte, so a
// crafted file cannot make it loop, and nesting is bounded.
int SkipValue(gCStream& s, uint32_t nType, int nDepth)
{
    // Bounds the recursion, and with it the stack. Readers start at 1 and every object or list
    // inside another adds one, so depth 32 is still read and 33 is an error.
    if (nDepth > kMaxDepth)
        return kErrInvalidFile;
    uint32_t n = 0, nClass = 0;
    double d = 0;
    unsigned char b = 0;
    gCString text;
    switch (nType) {
    case Code("Objc"):
    case Code("GlbO"): {
        int rc = ReadObjectHeader(s, kMaxName, nClass, n);
        return rc ? rc : SkipItems(s, n, nDepth + 1);
    }
    // List elements have no key, only a type code before each value, so they cannot go through
    // SkipItems.
    case Code("VlLs"): {
        int rc = Read32(s, n);
        for (uint32_t i = 0; i < n && !rc; ++i) {
            uint32_t nElement = 0;
            rc = Read32(s, nElement);
            if (!rc)
                rc = SkipValue(s, nElement, nDepth + 1);
        }
        return rc;
    }
    case Code("doub"): return ReadDouble(s, d);
    case Code("UntF"): {
        int rc = Read32(s, n);
        return rc ? rc : ReadDouble(s, d);
    }
    case Code("long"): return Read32(s, n);
    // An eight-byte integer, read as a double merely to move eight bytes on; the value is
    // discarded.
    case Code("comp"): return ReadDouble(s, d);
    case Code("bool"): return s.ReadUint8(b);
    // Free text may be of any length, so the name limits do not apply.
    case Code("TEXT"): return gCPsdIO::ReadUniString(s, text, UINT32_MAX);
    case Code("enum"): {
        int rc = ReadKey(s, n);
        return rc ? rc : ReadKey(s, n);
    }
    case Code("type"):
    case Code("GlbC"): {
        int rc = gCPsdIO::ReadUniString(s, text, kMaxName);
        return rc ? rc : ReadKey(s, nClass);
    }
    case Code("obj "): return SkipReference(s, nDepth + 1);
    case Code("alis"):
    case Code("tdta"): return SkipBytes(s);
    // An unknown type has no known length, so the position of the next item cannot be found and
    // reading has to fail.
    default: return kErrInvalidFile;
    }
}

// --- Version 3 ---

void ModelColour(uint16_t nModel, const uint16_t c[4], float rgb[3])
{
    const float f[4] = {c[0] / 65535.0f, c[1] / 65535.0f, c[2] / 65535.0f, c[3] / 65535.0f};
    switch (nModel) {
    case 1: CColourSpace::HLStoRGB(f[0], f[1], f[2], rgb[0], rgb[1], rgb[2]); break;
    case 2:
        // The file stores ink inverted: 65535 means none and 0 means full, so each component is
        // turned round before the conversion.
        CColourSpace::CMYKtoRGB(1 - f[0], 1 - f[1], 1 - f[2], 1 - f[3], rgb[0], rgb[1], rgb[2]);
        break;
    case 7: CColourSpace::LABtoRGB(f[0], f[1], f[2], rgb[0], rgb[1], rgb[2]); break;
    case 8: rgb[0] = rgb[1] = rgb[2] = c[0] / kLocations; break;
    // Model 0 and every number without a case of its own are taken as red, green and blue; the
    // fourth component is ignored.
    default: std::copy(f, f + 3, rgb); break;
    }
    for (int i = 0; i < 3; ++i)
        rgb[i] = ClampUnit(rgb[i]);
}

// Reads name, colour stops, transparency stops and closing bytes in file order. Nothing marks
// where a record ends, so every field must be consumed, used or not, for the next gradient to
// start at the right place.
int ReadV3Gradient(gCStream& s, CPVGradient& gradient)
{
    uint8_t nName = 0;
    char name[256];
    int rc = s.ReadUint8(nName);
    // The one-byte length is at most 255, so the name fits the buffer. No terminator is added; the
    // length goes along with the copy.
    if (!rc && nName > 0)
        rc = s.ReadBlock(name, nName);
    if (!rc && nName > 0 && gradient.m_Name.CopyStringFromBuffer(name, nName))
        return kErrOutOfMemory;
    uint16_t nStops = 0;
    if (!rc)
        rc = Read16(s, nStops);
    for (uint16_t i = 0; i < nStops && !rc; ++i) {
        int32_t nLocation = 0, nMidpoint = 0;
        uint16_t nModel = 0, c[4] = {}, nType = 0;
        if ((rc = ReadLong(s, nLocation)) || (rc = ReadLong(s, nMidpoint)) || (rc = Read16(s, nModel)))
            break;
        // All four components are present whatever the model, so they are all read even where only
        // one or three count.
        for (uint16_t& v : c)
            if (!rc)
                rc = Read16(s, v);
        if (rc || (rc = Read16(s, nType)))
            break;
        CPVGradientPoint point;
        // The seed is shared by all gradients and by both kinds of point, so an ID taken here is
        // not handed out again for a later point.
        point.m_nUniqueID = CPVGradient::m_nUniqueIDSeed++;
        point.m_rPosition = Unit(nLocation / double(kLocations));
        point.m_rMidpoint = Unit(nMidpoint / 100.0);
        // 0 is the stop's own colour, 1 the foreground; any other number becomes 2. ReadStop maps
        // the version 5 codes to the same three values.
        point.m_nColourType = nType == 0 ? 0 : (nType == 1 ? 1 : 2);
        ModelColour(nModel, c, point.m_aColour);
        rc = gradient.m_aColourPoints.AddKey(point);
    }
    if (!rc)
        rc = Read16(s, nStops);
    for (uint16_t i = 0; i < nStops && !rc; ++i) {
        int32_t nLocation = 0, nMidpoint = 0;
        uint16_t nOpacity = 0;
        if ((rc = ReadLong(s, nLocation)) || (rc = ReadLong(s, nMidpoint)) || (rc = Read16(s, nOpacity)))
            break;
        CPVAlphaPoint point;
        point.m_nUniqueID = CPVGradient::m_nUniqueIDSeed++;
        point.m_rPosition = Unit(nLocation / double(kLocations));
        point.m_rMidpoint = Unit(nMidpoint / 100.0);
        // Opacity runs to 255 in this version, not to 100 as the midpoint does: 51 gives 0.2.
        point.m_rOpacity = Unit(nOpacity / 255.0);
        rc = gradient.m_aAlphaPoints.AddKey(point);
    }
    // Six closing bytes separate this gradient from the next. Their results are ignored so that a
    // file ending right after its last stop still loads.
    if (!rc) {
        uint32_t nClosing = 0;
        uint16_t nClosing16 = 0;
        (void)Read32(s, nClosing);
        (void)Read16(s, nClosing16);
    }
    return rc;
}

int ReadV3(gCStream& s, gCArray<CPVGradient>& gradients)
{
    uint16_t nCount = 0;
    if (const int rc = Read16(s, nCount))
        return rc;
    // A file without gradients leaves the caller's array as it was; only a count above zero
    // replaces the contents.
    if (nCount == 0)
        return kErrNone;
    gradients.RemoveAll();
    for (uint16_t i = 0; i < nCount; ++i) {
        // The gradient is added first and filled in place, so after an error the array keeps those
        // already read and the one that was only partly filled.
        if (const int rc = gradients.Add(CPVGradient()))
            return rc;
        if (const int rc = ReadV3Gradient(s, gradients[gradients.GetSize() - 1]))
            return rc;
    }
    return kErrNone;
}

// --- Version 5 ---

// The colour object of a colour stop into red, green and blue.
int ReadColour(gCStream& s, uint32_t nType, float rgb[3])
{
    uint32_t nItems = 0, nClass = 0;
    // Any class is accepted and kept in nClass, because it selects the colour model only once all
    // components have been read.
    int rc = ReadObjectOf(s, nType, 0, nItems, &nClass);
    // A component missing from the file stays 0.
    double v[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < nItems && !rc; ++i) {
        uint32_t nKey = 0, nItemType = 0, nUnit = 0;
        double d = 0;
        if ((rc = ReadKey(s, nKey)) || (rc = Read32(s, nItemType)))
            break;
        if (nKey == Code("Bk  ") || nKey == Code("Nm  ")) {
            gCString text;
            rc = nItemType == Code("TEXT") ? gCPsdIO::ReadUniString(s, text, kMaxName) : int(kErrInvalidFile);
            continue;
        }
        if (nKey == Code("H   ")) {
            // A wrong item type gets here with rc still 0 and becomes an invalid file; a failed
            // read keeps its own error.
            if (nItemType != Code("UntF") || (rc = Read32(s, nUnit)) || (rc = ReadDouble(s, d)))
                rc = rc ? rc : int(kErrInvalidFile);
            else
                v[0] = nUnit == Code("#Ang") ? d / 360 : (nUnit == Code("#Prc") ? d / 100 : d);
            continue;
        }
        struct SComponent {
            uint32_t nKey;
            int nIndex;
            double rScale;
        };
        // Gives each component key its slot in v and its divisor. The models share the slots, as
        // one object describes one colour: "Grn " with 51 puts 0.2 into v[1], and so does "Strt"
        // with 20.
        static const SComponent s_Components[] = {
            {Code("Rd  "), 0, 255}, {Code("Grn "), 1, 255}, {Code("Bl  "), 2, 255}, {Code("Strt"), 1, 100},
            {Code("Brgh"), 2, 100}, {Code("Cyn "), 0, 100}, {Code("Mgnt"), 1, 100}, {Code("Ylw "), 2, 100},
            {Code("Blck"), 3, 100}, {Code("Lmnc"), 0, 1},   {Code("A   "), 1, 1},   {Code("B   "), 2, 1},
            {Code("Gry "), 0, 1}};
        const auto* pFound = std::find_if(std::begin(s_Components), std::end(s_Components),
                                          [&](const SComponent& c) { return c.nKey == nKey; });
        if (pFound == std::end(s_Components) || nItemType != Code("doub"))
            rc = kErrInvalidFile;
        else if (!(rc = ReadDouble(s, d)))
            v[pFound->nIndex] = d / pFound->rScale;
    }
    if (rc)
        return rc;
    // Values from the file are brought into their model's range first, so
    // that no conversion sees a value it cannot take.
    for (double& d : v)
        d = std::isfinite(d) ? d : 0.0;
    // Hue is an angle and wraps instead of stopping at the ends: 1.25 becomes 0.25 and -0.25
    // becomes 0.75. This must come before the clamp below, which would turn them into 1 and 0, and
    // after infinities are gone, as their difference is not a number.
    if (nClass == Code("HSBC"))
        v[0] -= std::floor(v[0]);
    if (nClass == Code("LbCl"))
        v[0] = std::clamp(v[0], 0.0, 100.0), v[1] = std::clamp(v[1], -128.0, 127.0), v[2] = std::clamp(v[2], -128.0, 127.0);
    else
        for (double& d : v)
            d = std::clamp(d, 0.0, 1.0);
    const float f[4] = {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
    if (nClass == Code("CMYC"))
        CColourSpace::CMYKtoRGB(f[0], f[1], f[2], f[3], rgb[0], rgb[1], rgb[2]);
    else if (nClass == Code("HSBC"))
        CColourSpace::HSVtoRGB(f[0], f[1], f[2], rgb[0], rgb[1], rgb[2]);
    else if (nClass == Code("LbCl"))
        // L* 0..100, a* and b* as they stand, in the conversion's scaled units.
        CColourSpace::LABtoRGB(f[0] / 100, f[1] / 500, f[2] / 200, rgb[0], rgb[1], rgb[2]);
    else if (nClass == Code("Grsc"))
        rgb[0] = rgb[1] = rgb[2] = f[0];
    else
        std::copy(f, f + 3, rgb);
    // Conversions, from Lab above all, can give colours outside the displayable range, so the
    // result is limited once more.
    for (int i = 0; i < 3; ++i)
        rgb[i] = ClampUnit(rgb[i]);
    return kErrNone;
}

int ReadLocation(gCStream& s, uint32_t nType, float rScale, float& v)
{
    int32_t n = 0;
    if (nType != Code("long"))
        return kErrInvalidFile;
    // v is written only after a successful read, so a failure leaves the point's default in place.
    const int rc = ReadLong(s, n);
    if (!rc)
        v = Unit(n / double(rScale));
    return rc;
}

// One stop object's items: colour stops when pColour is set, else
// transparency stops.
int ReadStop(gCStream& s, CPVGradientPoint* pColour, CPVAlphaPoint* pAlpha, CGradientManager::CPVGradientPointBase& base)
{
    // base must be the same point that pColour or pAlpha refers to, and exactly one of those two
    // is set. Items may come in any order, and a missing one leaves the default of its field.
    uint32_t nItems = 0, nType = 0;
    int rc = Read32(s, nType);
    if (!rc)
        rc = ReadObjectOf(s, nType, pColour ? Code("Clrt") : Code("TrnS"), nItems);
    for (uint32_t i = 0; i < nItems && !rc; ++i) {
        uint32_t nKey = 0;
        if ((rc = ReadKey(s, nKey)) || (rc = Read32(s, nType)))
            break;
        if (nKey == Code("Lctn"))
            rc = ReadLocation(s, nType, kLocations, base.m_rPosition);
        else if (nKey == Code("Mdpn"))
            rc = ReadLocation(s, nType, 100, base.m_rMidpoint);
        else if (pColour && nKey == Code("Clr "))
            rc = ReadColour(s, nType, pColour->m_aColour);
        else if (pColour && nKey == Code("Type")) {
            uint32_t nEnumType = 0, nValue = 0;
            if (nType != Code("enum"))
                rc = kErrInvalidFile;
            else if (!(rc = ReadKey(s, nEnumType)) && !(rc = ReadKey(s, nValue)))
                pColour->m_nColourType = nValue == Code("UsrS") ? 0 : (nValue == Code("FrgC") ? 1 : 2);
        } else if (pAlpha && nKey == Code("Opct")) {
            uint32_t nUnit = 0;
            double d = 0;
            if (nType != Code("UntF"))
                rc = kErrInvalidFile;
            else if (!(rc = Read32(s, nUnit)) && !(rc = ReadDouble(s, d)))
                pAlpha->m_rOpacity = Unit(nUnit == Code("#Prc") ? d / 100 : d);
        } else
            rc = SkipValue(s, nType, 1);
    }
    return rc;
}

// A list of stops; the points go into the gradient when it still exists.
int ReadStops(gCStream& s, uint32_t nType, CPVGradient* pGradient, bool fColour)
{
    uint32_t nCount = 0;
    if (nType != Code("VlLs"))
        return kErrInvalidFile;
    if (const int rc = Read32(s, nCount))
        return rc;
    // The signal travels up as a non-zero rc, ending every loop on its way, until ReadGradient
    // turns it into success. Gradients read so far stay, including the one whose list this is.
    if (nCount > kMaxCount)
        return kStopReading;
    for (uint32_t i = 0; i < nCount; ++i) {
        CPVGradientPoint colour;
        CPVAlphaPoint alpha;
        CGradientManager::CPVGradientPointBase& base = fColour ? static_cast<CGradientManager::CPVGradientPointBase&>(colour)
                                                               : alpha;
        // Colour type of a stop that has no "Type" item.
        colour.m_nColourType = 1;
        if (const int rc = ReadStop(s, fColour ? &colour : nullptr, fColour ? nullptr : &alpha, base))
            return rc;
        // The stops of a removed gradient are still read, since the stream has to reach the item
        // after the list; they just are not stored and take no ID.
        if (!pGradient)
            continue;
        base.m_nUniqueID = CPVGradient::m_nUniqueIDSeed++;
        if (fColour)
            (void)pGradient->m_aColourPoints.AddKey(colour);
        else
            (void)pGradient->m_aAlphaPoints.AddKey(alpha);
    }
    return kErrNone;
}

// One 'Grad' object: appended as a default gradient, filled item by item,
// removed again when it turns out to be a noise gradient.
int ReadGradientObject(gCStream& s, gCArray<CPVGradient>& gradients)
{
    uint32_t nType = 0, nItems = 0;
    int rc = Read32(s, nType);
    if (!rc)
        rc = ReadObjectOf(s, nType, Code("Grdn"), nItems);
    if (rc)
        return rc;
    // Added only once the header has proved valid, so a wrong class leaves no empty gradient
    // behind.
    if ((rc = gradients.Add(CPVGradient())))
        return rc;
    const int nIndex = gradients.GetSize() - 1;
    bool fAlive = true;
    for (uint32_t i = 0; i < nItems && !rc; ++i) {
        uint32_t nKey = 0;
        if ((rc = ReadKey(s, nKey)) || (rc = Read32(s, nType)))
            break;
        // Fetched anew for each item, because the gradient may have been removed by the one
        // before; null then tells the branches below to read and drop.
        CPVGradient* pGradient = fAlive ? &gradients[nIndex] : nullptr;
        if (nKey == Code("GrdF")) {
            uint32_t nEnumType = 0, nValue = 0;
            if (nType != Code("enum"))
                rc = kErrInvalidFile;
            else if (!(rc = ReadKey(s, nEnumType)) && !(rc = ReadKey(s, nValue)) && nValue != Code("CstS") && fAlive) {
                // The gradient is the last in the array, so no other index shifts. The fAlive test
                // above keeps a second "GrdF" item from removing at an index that is gone.
                gradients.RemoveAt(nIndex);
                fAlive = false;
            }
        } else if (nKey == Code("Intr")) {
            double d = 0;
            if (nType != Code("doub"))
                rc = kErrInvalidFile;
            else if (!(rc = ReadDouble(s, d)) && pGradient)
                pGradient->m_rSmooth = Unit(d / kLocations);
        } else if (nKey == Code("Nm  ")) {
            gCString name;
            if (nType != Code("TEXT"))
                rc = kErrInvalidFile;
            else if (!(rc = gCPsdIO::ReadUniString(s, name, kMaxName)) && pGradient)
                pGradient->m_Name = name;
        } else if (nKey == Code("Clrs") || nKey == Code("Trns"))
            rc = ReadStops(s, nType, pGradient, nKey == Code("Clrs"));
        else
            rc = SkipValue(s, nType, 1);
    }
    return rc;
}

// Walks three levels: the descriptor's "GrdL" list, its "Grdn" objects, and in each of those the
// "Grad" items that ReadGradientObject reads. Unlike version 3, the gradients are appended to what
// the array already holds.
int ReadV5(gCStream& s, gCArray<CPVGradient>& gradients)
{
    uint32_t nVersion = 0, nClass = 0, nItems = 0;
    gCString name;
    int rc = Read32(s, nVersion);
    if (!rc)
        rc = gCPsdIO::ReadUniString(s, name, kMaxClassName);
    if (!rc)
        rc = ReadKey(s, nClass);
    if (!rc)
        rc = Read32(s, nItems);
    // With too many items rc is still 0, so the call succeeds without adding anything.
    if (rc || nItems > kMaxCount)
        return rc;
    for (uint32_t i = 0; i < nItems && !rc; ++i) {
        uint32_t nKey = 0, nType = 0, nCount = 0;
        if ((rc = ReadKey(s, nKey)) || (rc = Read32(s, nType)))
            break;
        if (nKey != Code("GrdL") || nType != Code("VlLs"))
            return kErrInvalidFile;
        // A count above the limit leaves the outer loop with rc at 0, which again is a success.
        if ((rc = Read32(s, nCount)) || nCount > kMaxCount)
            break;
        for (uint32_t j = 0; j < nCount && !rc; ++j) {
            uint32_t nElements = 0;
            if ((rc = Read32(s, nType)) || (rc = ReadObjectOf(s, nType, Code("Grdn"), nElements)))
                break;
            for (uint32_t k = 0; k < nElements && !rc; ++k) {
                if ((rc = ReadKey(s, nKey)))
                    break;
                // The item's type code is still unread at this point; ReadGradientObject takes it
                // from the stream itself.
                rc = nKey == Code("Grad") ? ReadGradientObject(s, gradients) : int(kErrInvalidFile);
            }
        }
    }
    return rc;
}

} // namespace

int CGradientManager::ReadGradient(gCStream& stream, gCArray<CPVGradient>& gradients)
{
    uint32_t nSignature = 0;
    uint16_t nVersion = 0;
    int rc = Read32(stream, nSignature);
    if (!rc && nSignature != kSignature)
        return kErrInvalidFile;
    if (!rc)
        rc = Read16(stream, nVersion);
    if (rc)
        return rc;
    if (nVersion == 3)
        return ReadV3(stream, gradients);
    if (nVersion != 5)
        return kErrInvalidFile;
    rc = ReadV5(stream, gradients);
    // The stop signal is private to the version 5 reader and must not reach the caller, who would
    // take any non-zero value for an error.
    return rc == kStopReading ? int(kErrNone) : rc;
}
