// Text layers: the start both type tool blocks share, the object
// descriptors of the later 'TySh' block, and its writer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/gCMemFile.h"
#include "formats/PsdStreamSupport.h"
#include "formats/gCPsdIO.h"
#include "formats/gCPsdIOTextParser.h"
#include "formats/PsdTextSupport.h"

using namespace psd;

namespace {

// The last letter apart, both type tool keys share their characters; the case of the first one
// tells the two blocks apart, and ReadTextLayerInfo picks the reader by it.
constexpr uint32_t kTySh = 0x54795368;
constexpr uint32_t kTyShOld = 0x74795368;
constexpr uint32_t kTxLr = 0x54784C72;
constexpr uint32_t kWarp = 0x77617270;
// Bounds the item counts of descriptors and reference lists, so that a damaged count cannot drive
// a huge loop. It is also the limit given for the length of a 'TEXT' value.
constexpr uint32_t kMaxItems = 32000;
constexpr unsigned kMaxClassName = 255;
constexpr double kTwoPi = 6.283185307179586;

// The first character goes into the top byte, so Code("Objc") is 0x4F626A63, the number Read32
// gives for those bytes in the file. Being constexpr, it can label the cases of ReadItem. The
// casts to uint8_t keep a negative char from spreading its sign over the bytes above.
constexpr uint32_t Code(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

// NaN and infinity become 0, so that they cannot spread into the scale and rotation worked out
// from the transform.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// The six terms of the type transform.
struct STransform {
    double xx = 1, xy = 0, yx = 0, yy = 1, tx = 0, ty = 0;
};

int ReadTransform(gCStream& stream, STransform& t)
{
    // The order of the terms in the file, which WriteTransform keeps too.
    double* terms[] = {&t.xx, &t.xy, &t.yx, &t.yy, &t.tx, &t.ty};
    for (double* p : terms) {
        if (const int rc = ReadDouble(stream, *p))
            return rc;
        *p = Finite(*p);
    }
    return kErrNone;
}

// The rotation is a fraction of a full turn: 0.25 gives a theta of pi/2 and, but for rounding, the
// terms 0, -1, 1, 0. ReadTextLayerInfo gets 0.25 back from them, as acos(0) is a quarter turn and
// xy is not positive. No scale is written, since reading moves it into the text.
int WriteTransform(gCStream& stream, const gCPsdIO::CTextLayerData& data)
{
    const double theta = double(data.m_rRotation) * kTwoPi;
    const double terms[] = {std::cos(theta), -std::sin(theta), std::sin(theta), std::cos(theta), data.m_rX, data.m_rY};
    for (double v : terms)
        if (const int rc = WriteDouble(stream, v))
            return rc;
    return kErrNone;
}

// Reads past a class name and key and drops both. The buffer has the 256 bytes ReadDescriptorKey
// needs: up to 255 characters and a terminating zero.
int ReadClass(gCStream& stream)
{
    gCString name;
    unsigned int nCode = 0;
    char text[256];
    const int rc = gCPsdIO::ReadUniString(stream, name, kMaxClassName);
    return rc ? rc : gCPsdIO::ReadDescriptorKey(stream, nCode, text);
}

int ReadKeys(gCStream& stream, int n)
{
    unsigned int nCode = 0;
    char text[256];
    for (int i = 0; i < n; ++i)
        if (const int rc = gCPsdIO::ReadDescriptorKey(stream, nCode, text))
            return rc;
    return kErrNone;
}

// A reference item list; fEnd is set for a list the reader cannot walk.
int ReadReference(gCStream& stream, bool& fEnd)
{
    uint32_t nCount = 0;
    int rc = Read32(stream, nCount);
    // A count over the limit is not an error: fEnd is set and kErrNone returned, so the caller
    // stops reading items and keeps what it has.
    if (rc || nCount > kMaxItems) {
        fEnd = rc == kErrNone;
        return rc;
    }
    for (uint32_t i = 0; i < nCount; ++i) {
        uint32_t nType = 0, nOffset = 0;
        if ((rc = Read32(stream, nType)))
            return rc;
        // Tested before the class is read, because the size of another form is unknown and the
        // entries after it could not be found.
        if (nType != Code("Clss") && nType != Code("Enmr") && nType != Code("prop") && nType != Code("rele")) {
            fEnd = true;
            return kErrNone;
        }
        if ((rc = ReadClass(stream)))
            return rc;
        // What follows the class depends on the form: two keys for 'Enmr', one for 'prop', a
        // 32-bit number for 'rele' and nothing for 'Clss'.
        if (nType == Code("Enmr"))
            rc = ReadKeys(stream, 2);
        else if (nType == Code("prop"))
            rc = ReadKeys(stream, 1);
        else if (nType == Code("rele"))
            rc = Read32(stream, nOffset);
        if (rc)
            return rc;
    }
    return kErrNone;
}

// The engine data of a text descriptor; inside any other descriptor the
// raw data is skipped so that the items after it stay in step.
int ReadRawData(gCStream& stream, gCPsdIO::CLayerRecord& record, uint32_t nKind)
{
    uint32_t nLength = 0;
    int rc = Read32(stream, nLength);
    if (rc)
        return rc;
    // The length is checked against the stream before it is used. The minimum of 10 for text also
    // keeps 0 away from ParseTextBlock, which takes a length below 1 to mean the rest of the
    // stream.
    if (nLength > Remaining(stream) || (nKind == kTxLr && nLength < 10))
        return kErrFileReadWrite;
    const long long nStart = stream.GetFilePos();
    if (nKind == kTxLr && record.m_pText) {
        gCPsdIOTextParser parser;
        if ((rc = parser.ParseTextBlock(stream, record.m_pText->m_Text, nLength)))
            return rc;
    }
    // Goes by the recorded start and the length, not by where the parser stopped, so that the next
    // item is read from its own first byte.
    return MoveTo(stream, nStart + nLength);
}

// One item's value; fEnd is set for a type that ends the descriptor.
int ReadItem(gCStream& stream, gCPsdIO::CLayerRecord& record, uint32_t nKind, int nDepth, uint32_t nType, bool& fEnd)
{
    gCString text;
    double v = 0;
    uint32_t n = 0;
    uint8_t b = 0;
    // Apart from engine data, values are read and dropped; what counts is that the stream ends up
    // at the next key. nKind is handed down unchanged, so engine data in an object nested in a
    // text descriptor is parsed as well.
    switch (nType) {
    case Code("Objc"):
    case Code("GlbO"):
        return gCPsdIO::ReadDescriptor(stream, record, nKind, nDepth + 1);
    case Code("GlbC"):
    case Code("type"):
        return ReadClass(stream);
    case Code("TEXT"):
        return gCPsdIO::ReadUniString(stream, text, kMaxItems);
    case Code("UntF"): {
        const int rc = Read32(stream, n);
        return rc ? rc : ReadDouble(stream, v);
    }
    case Code("doub"):
        return ReadDouble(stream, v);
    case Code("long"):
        return Read32(stream, n);
    case Code("bool"):
        return stream.ReadUint8(b);
    case Code("enum"):
        return ReadKeys(stream, 2);
    case Code("obj "):
        return ReadReference(stream, fEnd);
    case Code("tdta"):
        return ReadRawData(stream, record, nKind);
    default:
        fEnd = true;
        return kErrNone;
    }
}

// A key of four characters goes out as length 0 and a packed code, another one as its length and
// characters. The space in "Txt " counts and makes it four; "EngineData" is written as 10 and ten
// bytes.
int WriteKey(gCStream& s, const char* pKey)
{
    const size_t n = std::strlen(pKey);
    if (n != 4)
        return gCPsdIO::WriteDescriptorKey(s, 0, unsigned(n), pKey);
    uint32_t nCode = 0;
    for (size_t i = 0; i < 4; ++i)
        nCode = nCode << 8 | uint8_t(pKey[i]);
    return gCPsdIO::WriteDescriptorKey(s, nCode, 0, nullptr);
}

// A descriptor's class (an empty name and a four-character class) and item count.
int WriteDescriptorStart(gCStream& s, uint32_t nClass, uint32_t nItems)
{
    // The count goes out before the items, so nItems must equal the number of items the caller
    // then writes; ReadDescriptor loops by it.
    int rc = gCPsdIO::WriteUniString(s, gCString());
    if (rc || (rc = gCPsdIO::WriteDescriptorKey(s, nClass, 0, nullptr)))
        return rc;
    return Write32(s, nItems);
}

int WriteItemType(gCStream& s, const char* pKey, uint32_t nType)
{
    const int rc = WriteKey(s, pKey);
    return rc ? rc : Write32(s, nType);
}

int WriteEnum(gCStream& s, const char* pKey, const char* pType, const char* pValue)
{
    int rc = WriteItemType(s, pKey, Code("enum"));
    if (rc || (rc = WriteKey(s, pType)))
        return rc;
    return WriteKey(s, pValue);
}

int WriteDouble(gCStream& s, const char* pKey, double v)
{
    const int rc = WriteItemType(s, pKey, Code("doub"));
    // The psd:: is needed, because the three-argument WriteDouble of this namespace hides the
    // other one here.
    return rc ? rc : psd::WriteDouble(s, v);
}

// The 6 items are Txt, TxtC, textGridding, Ornt, AntA and EngineData; Hrzn and Vrtc belong to the
// nested object, which has its own count of 2. The chain stops at the first failure with its code
// in rc. On reading, ReadItem drops the plain string of Txt and the text comes from EngineData.
int WriteTextDescriptor(gCStream& s, const CRichText& text, gCMemFile& engine)
{
    int rc = WriteDescriptorStart(s, kTxLr, 6);
    if (rc || (rc = WriteItemType(s, "Txt ", Code("TEXT"))) || (rc = gCPsdIO::WriteUniString(s, text.Text())) ||
        (rc = WriteItemType(s, "TxtC", Code("Objc"))) || (rc = WriteDescriptorStart(s, Code("null"), 2)) ||
        (rc = WriteDouble(s, "Hrzn", 0.0)) || (rc = WriteDouble(s, "Vrtc", 0.0)) ||
        (rc = WriteEnum(s, "textGridding", "textGridding", "None")) || (rc = WriteEnum(s, "Ornt", "Ornt", "Hrzn")) ||
        (rc = WriteEnum(s, "AntA", "Annt", "AnCr")) || (rc = WriteItemType(s, "EngineData", Code("tdta"))) ||
        (rc = Write32(s, uint32_t(engine.Length()))))
        return rc;
    return s.WriteBlock(engine.Data(), engine.Length());
}

int WriteWarpDescriptor(gCStream& s)
{
    int rc = WriteDescriptorStart(s, kWarp, 5);
    if (rc || (rc = WriteEnum(s, "warpStyle", "warpNone", "warpNone")) || (rc = WriteDouble(s, "warpValue", 0.0)) ||
        (rc = WriteDouble(s, "warpPerspective", 0.0)) || (rc = WriteDouble(s, "warpPerspectiveOther", 0.0)))
        return rc;
    return WriteEnum(s, "warpRotate", "Ornt", "Hrzn");
}

// A whole type tool block: its header, version 1, the transform and the body.
int WriteTypeToolBlock(gCStream& stream, uint32_t nKey, const gCPsdIO::CTextLayerData& data, gCMemFile& body)
{
    int rc = Write32(stream, k8BIM);
    if (rc || (rc = Write32(stream, nKey)))
        return rc;
    // The length is not known yet: a 0 holds its place, and PatchLength is given this position
    // once the body is written.
    const long long nLengthAt = stream.GetFilePos();
    if ((rc = Write32(stream, 0)) || (rc = Write16(stream, 1)) || (rc = WriteTransform(stream, data)) ||
        (rc = stream.WriteBlock(body.Data(), body.Length())))
        return rc;
    return PatchLength(stream, nLengthAt);
}

// The later block after its start: text and warp descriptors. fComplete
// tells whether it was read to its end.
int ReadTySh(gCStream& stream, gCPsdIO::CLayerRecord& record, uint16_t nTextVersion, bool& fComplete)
{
    uint32_t nVersion = 0;
    uint16_t nWarpVersion = 0;
    int rc = Read32(stream, nVersion);
    // Another version gives kErrNone with fComplete still false, so the caller sets neither
    // position nor rotation.
    if (rc || nTextVersion != 50 || nVersion != 16)
        return rc;
    // Passing kTxLr lets ReadRawData fill the rich text, while kWarp below makes it skip raw data.
    if ((rc = gCPsdIO::ReadDescriptor(stream, record, kTxLr)) || (rc = Read16(stream, nWarpVersion)) ||
        (rc = Read32(stream, nVersion)) || nWarpVersion != 1 || nVersion != 16)
        return rc;
    rc = gCPsdIO::ReadDescriptor(stream, record, kWarp);
    fComplete = rc == kErrNone;
    return rc;
}

} // namespace

// Reads the transform, then the text by the reader nKey asks for, and sets position, rotation and
// scale only when that text is complete. An unknown version or an incomplete block returns
// kErrNone, though m_pText may exist by then with an empty or partial text.
int gCPsdIO::ReadTextLayerInfo(gCStream& stream, CLayerRecord& record, unsigned int nKey)
{
    uint16_t nVersion = 0, nNext = 0;
    STransform t;
    int rc = Read16(stream, nVersion);
    if (rc || nVersion != 1)
        return rc;
    if ((rc = ReadTransform(stream, t)))
        return rc;
    // The length of the first column is taken as the scale of the text. A transform of 2, 0, 0, 2
    // gives s = 2; its terms become 1, 0, 0, 1 and the text is rescaled by 2 at the end.
    const double s = std::sqrt(t.xx * t.xx + t.yx * t.yx);
    // Zero cannot be divided by, and s can be infinite even for finite terms, as squaring 1e200
    // overflows. The clamp below is for shear or uneven scale, where a term of the second column
    // may exceed s.
    const bool fScaled = s > 0 && s != 1 && std::isfinite(s);
    if (fScaled)
        for (double* p : {&t.xx, &t.xy, &t.yx, &t.yy})
            *p = std::clamp(*p / s, -1.0, 1.0);
    if ((rc = Read16(stream, nNext)))
        return rc;
    if (!record.m_pText)
        record.m_pText.reset(new (std::nothrow) CTextLayerData);
    if (!record.m_pText)
        return kErrOutOfMemory;
    record.m_pText->m_Text.Reset();
    bool fComplete = false;
    rc = nKey == kTySh ? ReadTySh(stream, record, nNext, fComplete)
                       : psd::ReadTypeInfoV5(stream, record.m_pText->m_Text, nNext, fComplete);
    if (rc || !fComplete)
        return rc;
    CTextLayerData& data = *record.m_pText;
    data.m_rX = float(t.tx);
    data.m_rY = float(t.ty);
    // acos covers half a turn, so the sign of xy picks the half: terms 0, 1, -1, 0 give r = 0.25
    // and a rotation of 0.75. The clamp still matters when the scale was not divided out, as acos
    // gives NaN beyond 1.
    const double r = std::acos(std::clamp(t.xx, -1.0, 1.0)) / kTwoPi;
    data.m_rRotation = float(t.xy > 0 ? 1.0 - r : r);
    if (fScaled)
        data.m_Text.RescaleText(float(s));
    return kErrNone;
}

// Gives either a code (length 0) or a text, and leaves the other one 0 or empty. pText must have
// room for 256 bytes. A key longer than 255 is skipped without error and leaves both empty.
int gCPsdIO::ReadDescriptorKey(gCStream& stream, unsigned int& nCode, char* pText)
{
    nCode = 0;
    pText[0] = 0;
    uint32_t nLength = 0;
    int rc = Read32(stream, nLength);
    if (rc)
        return rc;
    if (nLength == 0) {
        uint32_t v = 0;
        rc = Read32(stream, v);
        nCode = v;
        return rc;
    }
    if (nLength > Remaining(stream))
        return kErrFileReadWrite;
    if (nLength > 255)
        return Skip(stream, nLength);
    if ((rc = stream.ReadBlock(pText, nLength)) == kErrNone)
        pText[nLength] = 0;
    return rc;
}

int gCPsdIO::ReadObjDescriptorHeader(gCStream& stream, gCString& className, unsigned int nClassID, char* pText,
                                     unsigned int& nCount)
{
    uint32_t nType = 0, n = 0;
    unsigned int nCode = 0;
    int rc = Read32(stream, nType);
    if (rc || nType != Code("Objc"))
        return rc ? rc : kErrInvalidFile;
    if ((rc = ReadUniString(stream, className, kMaxClassName)) || (rc = ReadDescriptorKey(stream, nCode, pText)))
        return rc;
    // An nClassID of 0 accepts each class. A class written as text leaves nCode at 0 and so fails
    // against a nonzero nClassID.
    if (nClassID != 0 && nCode != nClassID)
        return kErrInvalidFile;
    if ((rc = Read32(stream, n)))
        return rc;
    nCount = n;
    return n > kMaxItems ? kErrInvalidFile : kErrNone;
}

int gCPsdIO::ReadDescriptor(gCStream& stream, CLayerRecord& record, unsigned int nKind, int nDepth)
{
    // Nested descriptors come from the file: their depth is bounded.
    if (nDepth > kMaxDescriptorDepth)
        return kErrInvalidFile;
    uint32_t nCount = 0;
    int rc = ReadClass(stream);
    // A count of 0 or over kMaxItems returns kErrNone with no item read, unlike
    // ReadObjDescriptorHeader, which reports a count over the limit as kErrInvalidFile.
    if (rc || (rc = Read32(stream, nCount)) || nCount == 0 || nCount > kMaxItems)
        return rc;
    for (uint32_t i = 0; i < nCount; ++i) {
        uint32_t nType = 0;
        bool fEnd = false;
        if ((rc = ReadKeys(stream, 1)) || (rc = Read32(stream, nType)) ||
            (rc = ReadItem(stream, record, nKind, nDepth, nType, fEnd)) || fEnd)
            return rc;
    }
    return kErrNone;
}

// The counterpart of ReadDescriptorKey: nCode is used only when nLength is 0, and pText only when
// it is not.
int gCPsdIO::WriteDescriptorKey(gCStream& stream, unsigned int nCode, unsigned int nLength, const char* pText)
{
    const int rc = Write32(stream, nLength);
    if (rc)
        return rc;
    return nLength ? stream.WriteBlock(pText, nLength) : Write32(stream, nCode);
}

int gCPsdIO::WriteTextLayerInfo(gCStream& stream, CLayerRecord& record)
{
    if (!record.m_pText)
        return kErrNone;
    gCMemFile engine, body;
    // The engine data is built in memory first because its length stands before its bytes in the
    // descriptor. If it comes out empty, no block is written and the result is kErrNone.
    int rc = gCPsdIOTextParser::WriteTextToPhotoshopEngineDataBlock(engine, record.m_pText->m_Text);
    if (rc || engine.Length() == 0)
        return rc;
    // The numbers 50 and 16, then 1 and 16, are the versions ReadTySh insists on, in the order it
    // reads them.
    if ((rc = Write16(body, 50)) || (rc = Write32(body, 16)) ||
        (rc = WriteTextDescriptor(body, record.m_pText->m_Text, engine)) || (rc = Write16(body, 1)) ||
        (rc = Write32(body, 16)) || (rc = WriteWarpDescriptor(body)))
        return rc;
    return WriteTypeToolBlock(stream, kTySh, *record.m_pText, body);
}

int gCPsdIO::WriteTextLayerInfoV5(gCStream& stream, CLayerRecord& record)
{
    if (!record.m_pText)
        return kErrNone;
    gCMemFile info;
    const int rc = gCPsdIOTextParser::WriteTextToPhotoshopV5(info, record.m_pText->m_Text);
    if (rc || info.Length() == 0)
        return rc;
    return WriteTypeToolBlock(stream, kTyShOld, *record.m_pText, info);
}
