// The fill tool's sources in a recording: the current gradient with its
// colour and alpha points as a points block, the current fill texture with
// its image as a binary block, and the line that stops a replayed spreading
// fill where the user stopped it.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "tools/CFillTool.h"
#include <algorithm>
#include <cmath>

using namespace CScriptVarDef;

namespace {

using CPVGradient = CGradientManager::CPVGradient;

constexpr std::u16string_view kGradientClosing = u"    }    // End of Gradient point list.";
constexpr std::u16string_view kTextureClosing = u"    }    // End of fill texture image binary data.";
// Indexed by m_nColourType, 0 to 2. The name goes in brackets after the number for people to read;
// ProcessGradientPoint takes the type from the number and refuses one outside this range.
constexpr std::u16string_view kTypeNames[] = {u"User", u"Fore", u"Back"};

// NaN needs its own test because std::clamp hands it back unchanged. Otherwise values are pulled
// into 0..1: 1.7 becomes 1 and -0.2 becomes 0.
float Unit(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// The tail that colour and alpha points share. Its bracket closes the one ScriptGradient opened,
// and ReadGradientPlace looks for Pos, then Mid, then that bracket, so the order here must stay.
std::u16string PlaceText(const CGradientManager::CPVGradientPointBase& point)
{
    return u"\tPos: " + CScriptManager::ExactText(point.m_rPosition) + u"\tMid: " +
           CScriptManager::ExactText(point.m_rMidpoint) + u")";
}

} // namespace

// --- Recording ---

// The points' colours and places are written in full (the shortest text that
// reads back as the same float): a point added inside a gradient takes the
// colour found there, and six digits of it would fill the replay with other
// shades.

int CScriptManager::ScriptGradient(const CPVGradient& gradient)
{
    // Both counts go into the opening line, ahead of the points, so that replay can refuse surplus
    // points as they arrive and CompleteGradient can tell when some are lacking.
    const int32_t colours = gradient.m_aColourPoints.GetSize(), alphas = gradient.m_aAlphaPoints.GetSize();
    std::u16string text = CommandPreamble() + u"\tCommandID: CurrentGradient\tName: " + QuotedName(gradient.m_Name) +
                          u"\tSmooth: " + GText(gradient.m_rSmooth) + u"\tColourPointCount: " + IntText(colours) +
                          u"\tAlphaPointCount: " + IntText(alphas) + u"\tPoints: {\r\n";
    for (int32_t i = 0; i < colours; ++i) {
        const CGradientManager::CPVGradientPoint& point = gradient.m_aColourPoints[i];
        const uint32_t type = uint32_t(point.m_nColourType);
        // The last colour point still gets a comma when alpha points follow, as the two kinds form
        // one list. Only the very last point of the block goes without.
        text += u"\t\t(Type: " + IntText(int32_t(type)) + u" (" +
                std::u16string(type < std::size(kTypeNames) ? kTypeNames[type] : u"") + u")\tRGB: (" +
                ExactText(point.m_aColour[0]) + u", " + ExactText(point.m_aColour[1]) + u", " +
                ExactText(point.m_aColour[2]) +
                u")" + PlaceText(point) + (i + 1 < colours || alphas > 0 ? u",\r\n" : u"\r\n");
    }
    for (int32_t i = 0; i < alphas; ++i) {
        const CGradientManager::CPVAlphaPoint& point = gradient.m_aAlphaPoints[i];
        // Alpha points are laid out two to a line: an even index starts a line, an odd one ends
        // it. Three points give one line of two and one line with the last alone.
        text += (i % 2 == 0 ? u"\t\t(Alpha: " : u"\t(Alpha: ") + ExactText(point.m_rOpacity) + PlaceText(point);
        if (i + 1 < alphas)
            text += u",";
        if (i % 2 == 1 || i + 1 == alphas)
            text += u"\r\n";
    }
    text.append(kGradientClosing).append(u"\r\n");
    // An open stroke block has to end before this one starts, or the gradient's lines would land
    // among the stroke's. RecordText then adds the whole block in one call.
    EnsureStrokeBlockClosed();
    RecordPendingTextLayer();
    return RecordText(text);
}

int CScriptManager::ScriptFillTexture(const CTextureFillManager::CTexture& texture)
{
    const std::u16string line =
        CommandPreamble() + u"\tCommandID: CurrentFillTexture\tName: " + QuotedName(texture.m_Name);
    const CImage* image = texture.Image();
    int rc = kErrNone;
    if (!image) {
        rc = RecordCommandEvent(line);
    } else {
        // The image is encoded in memory before any of the event is written, so a failed encoding
        // returns its error and leaves no half block in the recording.
        gCMemFile png;
        rc = gCImageIO::WriteImage(png, const_cast<CImage*>(image), TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams);
        if (rc == kErrNone)
            rc = ScriptFieldBinaryEvent(line + u"\tImage: {", [&] { return ScriptAddBinaryData(png); },
                                        kTextureClosing);
    }
    // Set only after a successful write. After a failure ScriptFirstFillTexture still finds it
    // clear and tries again on its next call.
    if (rc == kErrNone)
        m_pEvents->fFillTextureWritten = 1;
    return rc;
}

int CScriptManager::ScriptFirstFillTexture(CToolBase* tool)
{
    // The order of the tests matters: the tool must be there and be a fill tool before it is asked
    // for its fill mode. Other tools and other modes need no texture and count as success.
    if (m_pEvents->fFillTextureWritten || !tool || tool->Type() != CFillTool::kType ||
        int(tool->GetLocalToolProperty(CFillTool::kPropFillMode)) != CFillTool::kModeTexture)
        return kErrNone;
    // The replaying program's own texture may be another one.
    const CTextureFillManager::CTexture* texture = nullptr;
    // Having no current texture is no error. The written flag stays clear, so a later fill can
    // still record one.
    if (GetBackboneData(CTextureFillManager::kIdCurrentTexture, &texture, sizeof texture) != kErrNone || !texture)
        return kErrNone;
    return ScriptFillTexture(*texture);
}

int CScriptManager::ScriptFillSpanInterrupted(uint32_t spans, float rate)
{
    // The count is widened to 64 bits before it becomes text, so one above 2147483647, such as
    // 3000000000, is not written as a negative number.
    return RecordLine(u"\tFill Interrupted Count: " + IntText(int64_t(spans)) + u"\tRate: " + GText(rate));
}

// --- Replay ---

int CScriptManager::ProcessGradient(std::u16string_view text)
{
    SScriptEventState& events = *m_pEvents;
    // A new gradient replaces one left over from a block that never completed.
    // ProcessGradientPoint fills it and CompleteGradient takes it out again, so this method has to
    // run before either.
    events.pGradient = std::make_unique<CPVGradient>();
    CPVGradient& gradient = *events.pGradient;
    // Cleared so that the counts of an earlier gradient cannot carry over. While a count is 0,
    // ProcessGradientPoint refuses the first point of that kind.
    events.nDeclaredPoints = events.nDeclaredAlphas = 0;
    CScriptFields fields(*this);
    bool found = false;
    std::u16string name;
    if (const int rc = fields.ReadString(u"Name:", text, name, found))
        return rc;
    gradient.m_Name = ScriptString(name);
    if (fields.FoundCommandReal(u"Smooth:", text, gradient.m_rSmooth))
        gradient.m_rSmooth = Unit(gradient.m_rSmooth);
    (void)fields.FoundCommandInt(u"ColourPointCount:", text, events.nDeclaredPoints);
    (void)fields.FoundCommandInt(u"AlphaPointCount:", text, events.nDeclaredAlphas);
    return OpenPointsBlock(text, kGradientBlock);
}

// Works directly on m_sLine and uses up the text through the point's bracket and comma. After the
// first of two alpha points on a line, what remains starts at the second one's opening bracket.
int CScriptManager::ReadGradientPlace(CGradientManager::CPVGradientPointBase& point)
{
    CScriptFields fields(*this);
    if (fields.FoundCommandReal(u"Pos:", m_sLine, point.m_rPosition))
        point.m_rPosition = Unit(point.m_rPosition);
    const size_t mid = m_sLine.find(u"Mid:");
    if (mid == ScriptText::npos)
        return kErrBadParam;
    m_sLine.remove_prefix(mid + 4);
    TrimLeft(m_sLine);
    // The number is read through a copy of the view, so m_sLine moves past it only when the
    // reading succeeds.
    ScriptText value = m_sLine;
    if (const int rc = CScriptVarDef::ExtractReal(*this, point.m_rMidpoint, value))
        return rc;
    m_sLine = value;
    TrimLeft(m_sLine);
    if (!StartsWith_ThenTrim(m_sLine, u")"))
        return kErrBadParam;
    point.m_rMidpoint = Unit(point.m_rMidpoint);
    // The recording carries no point IDs, so a replayed point draws a new one from the shared
    // seed.
    point.m_nUniqueID = CPVGradient::m_nUniqueIDSeed++;
    // The result is ignored on purpose: the block's last point has no comma after it.
    StartsWith_ThenTrim(m_sLine, u",");
    return kErrNone;
}

// Reads one point from m_sLine and adds it to the gradient that ProcessGradient opened, which must
// exist by now. The word after the bracket, Type or Alpha, decides which list it joins.
int CScriptManager::ProcessGradientPoint()
{
    SScriptEventState& events = *m_pEvents;
    CPVGradient& gradient = *events.pGradient;
    CScriptFields fields(*this);
    if (!StartsWith_ThenTrim(m_sLine, u"("))
        return kErrBadParam;
    if (m_sLine.substr(0, 5) == u"Type:") {
        // With a declared count of 2, a third colour point is refused here before it is parsed, so
        // a block cannot grow past what its opening line announced.
        if (gradient.m_aColourPoints.GetSize() >= events.nDeclaredPoints)
            return kErrBadParam;
        CGradientManager::CPVGradientPoint point;
        point.m_rPosition = 0;
        point.m_rMidpoint = 0.5f;
        int32_t type = -1;
        // Parsing starts at 5, just past "Type:". A failed read and a number outside 0 to 2 are
        // refused alike, so no unknown colour type reaches the gradient.
        if (fields.ExtractInt(type, m_sLine, 5) || type < 0 || type > 2)
            return kErrBadParam;
        point.m_nColourType = type;
        if (const size_t rgb = m_sLine.find(u"RGB:"); rgb != ScriptText::npos)
            if (const int rc = fields.ExtractTuple(point.m_aColour, 3, m_sLine, rgb + 4))
                return rc;
        for (float& channel : point.m_aColour)
            channel = Unit(channel);
        if (const int rc = ReadGradientPlace(point))
            return rc;
        return gradient.m_aColourPoints.AddKey(point);
    }
    if (m_sLine.substr(0, 6) != u"Alpha:")
        return kErrBadParam;
    if (gradient.m_aAlphaPoints.GetSize() >= events.nDeclaredAlphas)
        return kErrBadParam;
    CGradientManager::CPVAlphaPoint point;
    point.m_rPosition = 0;
    point.m_rMidpoint = 0.5f;
    point.m_rOpacity = 1;
    if (const int rc = fields.ExtractReal(point.m_rOpacity, m_sLine, 6))
        return rc;
    point.m_rOpacity = Unit(point.m_rOpacity);
    if (const int rc = ReadGradientPlace(point))
        return rc;
    return gradient.m_aAlphaPoints.AddKey(point);
}

int CScriptManager::CompleteGradient()
{
    SScriptEventState& events = *m_pEvents;
    // Taking the gradient out of the shared state first means that it is gone from there on every
    // return, and a second call without a new ProcessGradient fails.
    std::unique_ptr<CPVGradient> gradient = std::move(events.pGradient);
    if (!gradient)
        return kErrBadParam;
    // Surplus points were refused on arrival, so a mismatch here means too few: 3 declared and 2
    // read sends nothing.
    if (gradient->m_aColourPoints.GetSize() != events.nDeclaredPoints ||
        gradient->m_aAlphaPoints.GetSize() != events.nDeclaredAlphas)
        return kErrBadParam;
    const CPVGradient* record = gradient.get();
    // What is sent is the address of a pointer. The gradient itself is freed when this method
    // returns, so a receiver that keeps it needs its own copy.
    return SendReplayed(CGradientManager::kIdCurrentGradient, &record, sizeof record);
}

int CScriptManager::ProcessFillTexture(std::u16string_view text)
{
    SScriptEventState& events = *m_pEvents;
    CScriptFields fields(*this);
    bool found = false;
    std::u16string name;
    if (const int rc = fields.ReadString(u"Name:", text, name, found))
        return rc;
    // Kept in the shared state because the image comes later, in its own block, and
    // ConsumeFillTexture needs the name then.
    events.sPendingTextureName = std::move(name);
    // A line without an image is complete already, so a texture holding just the name is sent at
    // once.
    if (text.find(u"Image:") == std::u16string_view::npos) {
        CTextureFillManager::CTexture texture;
        texture.m_Name = ScriptString(events.sPendingTextureName);
        CTextureFillManager::CTexture* record = &texture;
        return SendReplayed(CTextureFillManager::kIdCurrentTexture, &record, sizeof record);
    }
    return OpenFieldBinaryBlock(text, u"Image:", kTextureBlock);
}

int CScriptManager::ConsumeFillTexture(std::string& bytes)
{
    gCMemFile file;
    int rc = file.WriteBlock(bytes.data(), int64_t(bytes.size()));
    // Writing leaves the position at the end of the data, so the file is rewound before the image
    // is read from it. Each step in this chain runs only if those before it succeeded.
    rc = rc ? rc : file.Rewind();
    CTextureFillManager::CTexture texture;
    rc = rc ? rc : texture.SetImageFile(&file);
    if (rc)
        return rc;
    texture.m_Name = ScriptString(m_pEvents->sPendingTextureName);
    m_pEvents->sPendingTextureName.clear();
    CTextureFillManager::CTexture* record = &texture;
    return SendReplayed(CTextureFillManager::kIdCurrentTexture, &record, sizeof record);
}
