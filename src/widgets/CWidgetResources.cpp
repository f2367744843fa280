/*
 * Loads a widget from its resource record and then builds its children. The GetFromRes overloads
 * turn an id or a name into one key for ReadFromRes, which sets the scale, finds the block and
 * passes the file to SetFromResData. There each chunk goes to ParseResData, which looks its code
 * up in several tables before trying a switch. Children are merely noted in a CWidgetDataHolder
 * while chunks are read; ConstructHierarchy creates them once the whole block has parsed.
 */
#include "widgets/CWidget.h"

#include <cstdint>
#include <cstring>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "framework/ErrorReport.h"
#include "widgets/CWidgetConstructor.h"
#include "widgets/CWidgetRecord.h"

// A widget record: an int32 byte count, then chunks of the base widget's
// codes below and of the codes of the widget's own class. Chunks may come in
// any order; a later chunk overwrites an earlier one; what a record leaves
// out keeps the constructor's value.

namespace {

// Flags and values of the positioner.
struct SPositionerFlag {
    uint32_t nCode;
    // A pointer to member, so that one constant table serves the positioner of whichever widget is
    // being read.
    int32_t CWidget::SPositioner::*pFlag;
};
struct SPositionerValue {
    uint32_t nCode;
    float CWidget::SPositioner::*pValue;
    // Held as a full text because it differs from the chunk's code: a failed 'xpos' is reported as
    // xpsp.
    const char16_t* pszError;
};

// Event switches: on enables the bit, off disables it.
struct SEventChunk {
    uint32_t nCode;
    uint32_t nBit;
};

const SPositionerFlag kPositionerFlags[] = {
    {gFourCC("xpsr"), &CWidget::SPositioner::m_fXFraction},    {gFourCC("ypsr"), &CWidget::SPositioner::m_fYFraction},
    {gFourCC("xpsd"), &CWidget::SPositioner::m_fXFromRight},   {gFourCC("ypsd"), &CWidget::SPositioner::m_fYFromBottom},
    {gFourCC("xgrd"), &CWidget::SPositioner::m_fXPlacesRight}, {gFourCC("ygrd"), &CWidget::SPositioner::m_fYPlacesBottom},
    {gFourCC("xcnt"), &CWidget::SPositioner::m_fCentreH},      {gFourCC("ycnt"), &CWidget::SPositioner::m_fCentreV},
};

const SPositionerValue kPositionerValues[] = {
    {gFourCC("xpos"), &CWidget::SPositioner::m_rX, u"Widget xpsp."},
    {gFourCC("ypos"), &CWidget::SPositioner::m_rY, u"Widget ypsp."},
    {gFourCC("xsiz"), &CWidget::SPositioner::m_rWidth, u"Widget xszp."},
    {gFourCC("ysiz"), &CWidget::SPositioner::m_rHeight, u"Widget yszp."},
};

// Down and up codes share one bit, so the later chunk decides: 'lbdn' with 1 and then 'lbup' with
// 0 leaves the left button event disabled.
const SEventChunk kEventChunks[] = {
    {gFourCC("kydn"), CWidget::kEventKey},         {gFourCC("kyup"), CWidget::kEventKey},
    {gFourCC("timr"), CWidget::kEventTimer},       {gFourCC("hrtb"), CWidget::kEventHeartbeat},
    {gFourCC("msmv"), CWidget::kEventMouseMove},   {gFourCC("lbdn"), CWidget::kEventLeftButton},
    {gFourCC("lbup"), CWidget::kEventLeftButton},  {gFourCC("mbdn"), CWidget::kEventMiddleButton},
    {gFourCC("mbup"), CWidget::kEventMiddleButton}, {gFourCC("rbdn"), CWidget::kEventRightButton},
    {gFourCC("rbup"), CWidget::kEventRightButton}, {gFourCC("mswh"), CWidget::kEventMouseWheel},
};

// These codes are accepted but change nothing: their int32 payload is read and dropped, which
// brings the stream to the next chunk.
const uint32_t kIgnoredChunks[] = {gFourCC("autt"), gFourCC("tfpt"), gFourCC("ttrg"), gFourCC("ttrt")};

// "Widget " and the chunk's code, as the reader reports a failed payload.
int FailChunk(int rc, uint32_t code)
{
    gCString text, stop;
    text = u"Widget ";
    stop = u".";
    return CWidgetRecord::Fail(rc, text + CWidgetRecord::CodeText(code) + stop);
}

// The size mode of 'xszr' and 'yszr': 0 clears the fraction flag, 1 sets
// it, 2 sets the parent-less-the-value flag, anything else clears both.
void SetSizeMode(int32_t mode, int32_t& fraction, int32_t& less)
{
    // Modes 0 and 1 leave less alone and mode 2 leaves fraction alone, so repeated chunks for one
    // axis combine: mode 1 followed by mode 2 ends with both flags set.
    if (mode == 0 || mode == 1)
        fraction = mode;
    else if (mode == 2)
        less = 1;
    else
        fraction = less = 0;
}

// atof of the text, as a 64-bit integer truncated toward zero; out-of-range
// values saturate.
int64_t TruncToInt64(float v)
{
    // NaN is the one value unequal to itself. It has to be caught before the cast, whose result
    // would be undefined.
    if (!(v == v))
        return 0;
    // As a float this literal rounds up to 2^63, the first value beyond int64_t, so the comparison
    // must include equality.
    if (v >= 9223372036854775807.0f)
        return INT64_MAX;
    if (v <= -9223372036854775808.0f)
        return INT64_MIN;
    return int64_t(v);
}

} // namespace

// --- Reading ---

CWidget* CWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CWidget>(id, file, index, scale);
}

CWidget* CWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CWidget>(name, file, index, scale);
}

int CWidget::GetFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return ReadFromRes(SResKey{id, nullptr}, file, index, scale);
}

int CWidget::GetFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return ReadFromRes(SResKey{0, &name}, file, index, scale);
}

int CWidget::ReadFromRes(SResKey key, gCFile* file, gCResourceIndex* index, float scale)
{
    // Set before the children are built, because ConstructHierarchy passes m_rUIScale on to them.
    m_rUIScale = scale;
    ChooseMainResourceFile(file, index);
    // SetFromResData reads the byte count at the file's current position, so the block has to be
    // found first.
    if (const int rc = FindBlock(int(TypeID()), key, file, index))
        return rc;
    return SetFromResData(file);
}

int CWidget::SetFromResData(gCFile* file)
{
    CWidgetDataHolder holder;
    const int rc = CWidgetRecord::ReadChunks(
        file, CWidgetRecord::kWidgetTexts, [this, &holder](int code, gCMemFile* stream) { return ParseResData(code, stream, &holder); });
    if (rc)
        return rc;
    // Waiting until the block has parsed means that children are created after the parent's own
    // values are in place, wherever 'hier' stood in the record. A record that fails to parse gets
    // no children from here, though values from its earlier chunks stay applied.
    if (const int built = ConstructHierarchy(&holder, file)) {
        gCString text;
        text = u"Error constructing widget hierarchy.";
        ReportError(kErrCreateObject, text);
        return built;
    }
    return kErrNone;
}

int CWidget::ConstructHierarchy(CWidgetDataHolder* holder, gCFile* file)
{
    for (int i = 0; i < holder->m_aNames.GetSize(); ++i) {
        const gCString& name = holder->m_aNames[i];
        // The two arrays run in parallel, one index for each child. The first child that cannot be
        // constructed ends the loop and is reported by name; SetFromResData then adds its general
        // text. Nothing here undoes the children built before it.
        if (!CWidgetConstructor::Construct(name, uint32_t(holder->m_aTypes[i]), this, file, m_rUIScale)) {
            ReportError(kErrCreateObject, name);
            return kErrResourceRead;
        }
    }
    return kErrNone;
}

// --- Chunks of the base widget ---

int CWidget::ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder)
{
    const uint32_t c = uint32_t(code);
    // Leaves v untouched when the read fails. The failure is reported here with the chunk's code,
    // and ReadChunks reports it again with the reader's own text.
    const auto readInt = [stream, c](int32_t& v) {
        int n = 0;
        const int rc = stream->ReadInt32(n);
        if (rc)
            return FailChunk(rc, c);
        v = n;
        return 0;
    };
    int32_t value = 0;
    struct SWidgetFlag {
        uint32_t nCode;
        int32_t* pFlag;
    };
    // Holds addresses inside this widget, so unlike the constant tables above it is built anew on
    // each call.
    const SWidgetFlag flags[] = {{gFourCC("actv"), &m_fActive},      {gFourCC("vsbl"), &m_fVisible},
                                 {gFourCC("focs"), &m_fCanGetFocus}, {gFourCC("oblt"), &m_fOpaqueBlit},
                                 {gFourCC("prop"), &m_fPropagateOpacity}, {gFourCC("sipr"), &m_fStayInParent}};
    for (const SWidgetFlag& f : flags)
        if (f.nCode == c) {
            if (const int rc = readInt(value))
                return rc;
            *f.pFlag = value == 1;
            return kErrNone;
        }
    for (const SPositionerFlag& f : kPositionerFlags)
        if (f.nCode == c) {
            if (const int rc = readInt(value))
                return rc;
            // A flag is set by the value 1 alone; 2 or -1 stores 0, just as 0 does.
            m_Positioner.*f.pFlag = value == 1;
            return kErrNone;
        }
    for (const SPositionerValue& v : kPositionerValues)
        if (v.nCode == c) {
            float r = 0;
            if (const int rc = stream->ReadReal(r))
                return CWidgetRecord::Fail(rc, v.pszError);
            m_Positioner.*v.pValue = r;
            return kErrNone;
        }
    for (const SEventChunk& e : kEventChunks)
        if (e.nCode == c) {
            if (const int rc = readInt(value))
                return rc;
            if (value == 1)
                EnableEvent(e.nBit, 0);
            else
                DisableEvent(e.nBit);
            return kErrNone;
        }
    for (uint32_t ignored : kIgnoredChunks)
        if (ignored == c) {
            int n = 0;
            stream->ReadInt32(n);
            return kErrNone;
        }
    switch (c) {
    case gFourCC("opac"):
        if (const int rc = readInt(value))
            return rc;
        // The cast makes negative values very large, so they are capped as well: 300 and -1 both
        // give 255, while 128 stays 128.
        m_nOpacity = uint32_t(value) > 255 ? 255 : uint32_t(value);
        return kErrNone;
    case gFourCC("opct"):
        if (const int rc = readInt(value))
            return rc;
        m_nOpaqueThreshold = uint32_t(value);
        return kErrNone;
    case gFourCC("xszr"):
        if (const int rc = readInt(value))
            return rc;
        SetSizeMode(value, m_Positioner.m_fWidthFraction, m_Positioner.m_fWidthLess);
        return kErrNone;
    case gFourCC("yszr"):
        if (const int rc = readInt(value))
            return rc;
        SetSizeMode(value, m_Positioner.m_fHeightFraction, m_Positioner.m_fHeightLess);
        return kErrNone;
    case gFourCC("usrd"):
        return ParseUserData(stream);
    case gFourCC("hier"):
        return ParseHierarchy(stream, holder);
    default:
        break;
    }
    // An unknown code cannot be skipped: chunks carry no length, so there is no telling where the
    // next one starts. The error ends the whole read.
    gCString text;
    text = u"Unrecognised chunk in widget: ";
    ReportError(kErrResourceRead, text + CWidgetRecord::CodeText(c));
    return kErrBadParam;
}

// "index|type|value": the type "real" stores the bits of the value as a
// float, "int" the value truncated to an integer. Numbers are read in the C
// locale whatever the user's locale.
int CWidget::ParseUserData(gCMemFile* stream)
{
    gCString text, indexText, rest, typeText, valueText, bar;
    bar = u"|";
    // For example, "3|int|-2.7" splits into "3" and "int|-2.7", then into "int" and "-2.7", and
    // slot 3 receives -2 as a 64-bit integer.
    if (const int rc = CWidgetRecord::ReadString(stream, text))
        return CWidgetRecord::Fail(rc, u"Widget usrd.");
    if (const int rc = text.SplitString(indexText, rest, bar, 0))
        return CWidgetRecord::Fail(rc, u"Widget usrd.");
    if (const int rc = rest.SplitString(typeText, valueText, bar, 0))
        return CWidgetRecord::Fail(rc, u"Widget usrd.");
    const int32_t index = indexText.Int32();
    // Slots run from 0 to 7. An index outside them is refused before SetUserData is reached, with
    // a separate text for one that is too high.
    if (index < 0)
        return CWidgetRecord::Fail(kErrBadParam, u"Widget usrd.");
    if (index > 7)
        return CWidgetRecord::Fail(kErrBadParam, u"Widget usrd index too high.");
    gCString real, integer;
    real = u"real";
    integer = u"int";
    const float v = valueText.Real();
    if (typeText == real) {
        uint32_t bits = 0;
        static_assert(sizeof bits == sizeof v);
        // Copies the bit pattern instead of converting the number: 1.0 is stored as 0x3F800000,
        // not as 1.
        std::memcpy(&bits, &v, sizeof bits);
        SetUserData(index, bits);
    } else if (typeText == integer) {
        // The number has passed through a float, which holds whole numbers exactly up to 2^24;
        // 16777217 arrives as 16777216.
        SetUserData(index, uint64_t(TruncToInt64(v)));
    } else {
        return CWidgetRecord::Fail(kErrBadParam, u"Widget usrd.");
    }
    return kErrNone;
}

// A count, then a name and a type code for each child, in record order.
int CWidget::ParseHierarchy(gCMemFile* stream, CWidgetDataHolder* holder)
{
    int count = 0;
    if (const int rc = stream->ReadInt32(count))
        return CWidgetRecord::Fail(rc, u"Widget hierarchy entries.");
    // A count of 0 or less adds no children and is not an error.
    for (int i = 0; i < count; ++i) {
        gCString name;
        int type = 0;
        if (const int rc = CWidgetRecord::ReadString(stream, name))
            return CWidgetRecord::Fail(rc, u"Widget hierarchy names.");
        if (const int rc = stream->ReadInt32(type))
            return CWidgetRecord::Fail(rc, u"Widget hierarchy type.");
        // If the second Add fails, m_aNames is one entry longer than m_aTypes. The error returned
        // here ends the read, so ConstructHierarchy does not see the uneven pair.
        if (holder->m_aNames.Add(name) != kErrNone || holder->m_aTypes.Add(type) != kErrNone)
            return CWidgetRecord::Fail(kErrOutOfMemory, u"Widget hierarchy names.");
    }
    return kErrNone;
}
