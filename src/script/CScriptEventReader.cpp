// Replayed event lines: a command line split into its name, type and value,
// the playback transform, and binary blocks read back into bytes.
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CProjectInfo.h"
#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "script/CScriptAnnotationManager.h"
#include "script/CScriptBlocks.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <cmath>

using namespace CScriptVarDef;

namespace {

constexpr int kDataPrimaryPixel = int(0xFF001196);
constexpr int kDataMetallic = int(0xFF001081);

ScriptText TrimRight(ScriptText text)
{
    const size_t end = text.find_last_not_of(kWhitespace);
    return end == ScriptText::npos ? ScriptText() : text.substr(0, end + 1);
}

} // namespace

void SScriptTransform::Transform(gCRPoint& p) const
{
    // A plain move needs both local scales at exactly 1 and no rotation; the global scale still
    // applies after the offset.
    if (rScaleX == 1 && rScaleY == 1 && rRotation == 0) {
        // Unscaled and unturned, a point only moves: taken about the centre
        // it would lose the bits that the centre's size rounds away.
        p.x = (p.x + rOffsetX) * std::clamp(rGlobalScaleX, 0.01f, 100.0f);
        p.y = (p.y + rOffsetY) * std::clamp(rGlobalScaleY, 0.01f, 100.0f);
        return;
    }
    // The scale and the turn act on the distance from the centre, so the centre itself only takes
    // the offset. With centre (100, 100), scale 2 and a quarter turn, the point (110, 100) gives
    // dx = 10 and a = 20 and lands near (100, 120) before the offset and global scale.
    const float dx = p.x - rCentreX, dy = p.y - rCentreY;
    const float a = std::clamp(rScaleX, 0.01f, 100.0f) * dx, b = std::clamp(rScaleY, 0.01f, 100.0f) * dy;
    const float c = std::cos(rRotation), s = std::sin(rRotation);
    p.x = (rCentreX + rOffsetX + a * c - b * s) * std::clamp(rGlobalScaleX, 0.01f, 100.0f);
    p.y = (rCentreY + rOffsetY + a * s + b * c) * std::clamp(rGlobalScaleY, 0.01f, 100.0f);
}

float SScriptTransform::SizeFactor() const
{
    // The NaN test must come first, because std::clamp hands a NaN back unchanged. Local scales 2
    // and 1 with global scales of 1 give 1.5.
    const float factor = (rScaleX + rScaleY) / 2 * ((rGlobalScaleX + rGlobalScaleY) / 2);
    return std::isnan(factor) ? 1.0f : std::clamp(factor, 0.001f, 1000.0f);
}

void CScriptManager::ResetTransformState()
{
    SScriptTransform& t = m_pEvents->transform;
    // The global scales are static members, so this assignment leaves them as they are and resets
    // only the values of this manager.
    t = SScriptTransform();
    m_pEvents->aTransformStack.clear();
    m_pEvents->referenceWindows.clear();
    CProjectInfo* info = nullptr;
    GetBackboneData(kDataActiveInfo, &info, 0);
    if (info) {
        t.rCentreX = float(info->m_nWidth) / 2;
        t.rCentreY = float(info->m_nHeight) / 2;
    }
    uint32_t pixel = 0;
    // A failed read or a pixel of 0 leaves the default colour that the reset above put in place.
    if (GetBackboneData(kDataPrimaryPixel, &pixel, sizeof pixel) == 0 && pixel)
        t.cColour.SetPixel(pixel);
    (void)GetBackboneData(kDataMetallic, &t.rMetallic, sizeof t.rMetallic);
}

// Splits one command line into name, type and value and hands them to ProcessEventCommand. A line
// without "ParamType:" is a bare name, and a BinaryData line opens a block whose bytes come with
// the following lines.
int CScriptManager::ProccessEventCommand()
{
    ScriptText text = m_sLine;
    // Only the view is emptied; text still refers to the same characters, and no unread rest of
    // the line is left in m_sLine.
    m_sLine = {};
    if (!StartsWith_ThenTrim(text, u"CommandID:"))
        return kErrFileReadWrite;
    // A layer placing stays open only across the transform event that belongs to it, so a command
    // of another kind closes it before it runs. The test looks at the first ten units alone.
    if (text.substr(0, 10) != u"LayerXForm")
        FinishReplayedPlacing();
    const size_t at = text.find(u"ParamType:");
    if (at == ScriptText::npos)
        return ProcessEventCommand(text, {}, {});
    // Since the name is cut from the units in front of "ParamType:", fewer than two cannot hold a
    // name and its separator.
    if (at < 2)
        return kErrBadParam;
    const ScriptText name = TrimRight(text.substr(0, at));
    text.remove_prefix(at);
    StartsWith_ThenTrim(text, u"ParamType:");
    // The type ends at the first blank. If there is none, text becomes empty and the "Value:" test
    // below fails the line.
    const size_t blank = text.find_first_of(kWhitespace);
    const ScriptText type = text.substr(0, blank);
    text = blank == ScriptText::npos ? ScriptText() : text.substr(blank + 1);
    TrimLeft(text);
    if (!StartsWith_ThenTrim(text, u"Value:") || !StartsWith_ThenTrim(text, u"{"))
        return kErrFileReadWrite;
    // The block is pushed before PrepareBinaryCommand, which marks the current block as a binary
    // one. What follows the opening brace on this line is not read.
    if (CScriptFields::EqualNoCase(type, u"BinaryData")) {
        if (m_FileState.current.PushBlock(std::u16string()))
            return kErrBadParam;
        return PrepareBinaryCommand(name);
    }
    // The first closing brace ends the value, so a value cannot hold one itself. In "0.5 }" the
    // brace is at 4 and the three units "0.5" are kept.
    const size_t close = text.find(u'}');
    if (close == ScriptText::npos)
        return kErrFileReadWrite;
    // The writer puts a blank before the brace: the unit before it is dropped.
    ScriptText value = text.substr(0, close == 0 ? 0 : close - 1);
    TrimLeft(value);
    return ProcessEventCommand(name, type, value);
}

int CScriptManager::PrepareBinaryCommand(std::u16string_view name)
{
    SScriptEventState& events = *m_pEvents;
    // Bytes left from an earlier block must go, because ProcessBinaryCommandData appends to this
    // buffer line after line.
    events.aBinary.clear();
    events.sBinaryName = name;
    m_FileState.current.current.nKind = kBlockBinaryData;
    return kErrHandled;
}

int CScriptManager::ProcessBinaryCommandData()
{
    size_t n = 0;
    // Each byte travels as one unit from 0x2500 to 0x25FF with the byte in its low half, so 0x2541
    // gives 0x41. The first unit outside that range ends the data of the line.
    while (n < m_sLine.size() && (m_sLine[n] >> 8) == 0x25)
        ++n;
    std::string& bytes = m_pEvents->aBinary;
    try {
        // Reserving up front turns a lack of memory into an error code; the push_back calls below
        // then have no need to allocate.
        bytes.reserve(bytes.size() + n);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    for (size_t i = 0; i < n; ++i)
        bytes.push_back(char(m_sLine[i] & 0xFF));
    // After the data only blanks or the closing brace may follow. The brace stays at the front of
    // m_sLine for the caller.
    const bool other = n < m_sLine.size();
    m_sLine.remove_prefix(n);
    TrimLeft(m_sLine);
    if (other && !m_sLine.empty() && m_sLine.front() != u'}')
        return kErrBadParam;
    return kErrHandled;
}

int CScriptManager::ProcessBinaryCommand()
{
    SScriptEventState& events = *m_pEvents;
    // Name and bytes are moved out and the shared state is cleared before the consumer runs, so
    // neither is left behind whether it succeeds or fails.
    const std::u16string name = std::move(events.sBinaryName);
    events.sBinaryName.clear();
    std::string bytes = std::move(events.aBinary);
    events.aBinary.clear();
    const int rc = ConsumeBinaryBlock(name, bytes);
    // A failing consumer returns its code with the block still open; the block is popped only
    // after success.
    if (rc != kErrNone)
        return rc;
    const int popped = PopBlock();
    return popped ? popped : int(kErrNone);
}

// The consumer that a closed binary block's name selects.
int CScriptManager::ConsumeBinaryBlock(const std::u16string& name, std::string& bytes)
{
    if (name == u"Audio Annotation") {
        gCOSMemBlock block;
        block.m_pData = reinterpret_cast<unsigned char*>(bytes.data());
        block.m_nCount = bytes.size();
        return m_pAnnotations->PlayAudioNote(block);
    }
    if (name == u"Tool Data")
        return ConsumeToolData(bytes);
    if (name == u"Grain Image")
        return ConsumeGrainImage(bytes);
    if (name == kTextureBlock)
        return ConsumeFillTexture(bytes);
    if (name == kFluidMapBlock)
        return ConsumeFluidMap(bytes);
    if (name == kWarpMapBlock)
        return ConsumeWarpMap(bytes);
    if (name == kImportBlock)
        return ConsumeLayerImport(bytes);
    if (name == kReferenceBlock)
        return ConsumeReferenceImage(bytes);
    if (name == kTracingBlock)
        return ConsumeTracingImage(bytes);
    if (name == kFrisketBlock)
        return ConsumeFrisketImage(bytes);
    // Blocks of the recorder's own names that this program does not replay
    // are passed over; any other name is a stream command of the command table.
    int rc = kErrNone;
    const uint32_t id = name.empty() ? cidPV3Commands::kNoCommand : cidPV3Commands::GetCommandIDForCommandString(TextOf(name.c_str()));
    // Ids up to this bound, and any id while there is no current ZER3AVAzoride, leave rc at
    // kErrNone, so playback goes on.
    if (id != cidPV3Commands::kNoCommand && id > 3001000376u)
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            rc = ui->ExecuteStreamCommand(ECommandOrigin::kScript, TextOf(name.c_str()),
                                          std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return rc == kErrBadParam ? int(kErrNone) : rc; // a command a script may not run is dropped
}
