// Fluid flows and warps in a recording: the adjustment's settings on the
// event line and its finished vector field as a binary block, applied to
// the layer in one step when the block closes on replay.
#include "app/BackboneRecords.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "tools/CWarpTool.h"
#include <algorithm>
#include <cmath>

using namespace CScriptVarDef;

namespace {

// Both recorders pass this as the text that ends their block, after the map's bytes.
constexpr std::u16string_view kVectorClosing = u"    }    // End of vector map binary data.";
constexpr int kDataSelectTool = int(0xFF000039);
constexpr int kDataCurrentTool = int(0xFF00003B);
constexpr int kDataFluidApply = int(0xFF00111E);
constexpr int32_t kWarpToolType = 4926;

// A value read from a shared script, kept within the field's range.
void Limit(float& value, float low, float high)
{
    // NaN is caught first because std::clamp would hand it back unchanged. A Swirl of NaN becomes
    // -1, one of 3 becomes 1.
    value = std::isnan(value) ? low : std::clamp(value, low, high);
}

std::u16string MapSizeText(int32_t width, int32_t height)
{
    // Ends the event line with the brace that opens the binary block, so it has to come last. A 64
    // by 32 map gives "VectorMapSize: (64, 32)" and then "Vector Map: {"; replay looks for the
    // same two keys.
    return u"\tVectorMapSize: (" + IntText(width) + u", " + IntText(height) + u")\tVector Map: {";
}

} // namespace

// --- Recording ---

int CScriptManager::ScriptNavierStokes(const CNavierStokesAdjustInfo& info)
{
    // The keys written here are the ones ProcessNavierStokesVector searches for, so a renamed key
    // must change in both places or replay keeps the default.
    const std::u16string line = CommandPreamble() + u"\tCommandID: NavierStokesVector\tIdx: " +
                                IntText(info.m_nLayerIndex) + u"\tForce: " + GText(info.m_rForce) +
                                u"\tViscosity: " + GText(info.m_rViscosity) + u"\tBrushSize: " +
                                GText(info.m_rBrushSize) + u"\tBrushMode: " + IntText(info.m_nBrushMode) +
                                MapSizeText(info.m_nMapWidth, info.m_nMapHeight);
    return ScriptFieldBinaryEvent(
        line, [&] { return ScriptAddBinaryData(info.m_aMap.data(), info.m_aMap.size()); }, kVectorClosing);
}

int CScriptManager::ScriptWarp(const CWarpAdjustInfo& info)
{
    // The warp's map sits behind a pointer that the callback below dereferences, so a null one is
    // refused before any text is built.
    if (!info.m_pData)
        return kErrBadParam;
    const std::u16string line = CommandPreamble() + u"\tCommandID: WarpVector\tIdx: " + IntText(info.m_nLayerIndex) +
                                u"\tMove: " + GText(info.m_rMove) + u"\tSwirl: " + GText(info.m_rSwirl) +
                                u"\tExpand: " + GText(info.m_rExpand) + u"\tBrushSize: " +
                                GText(info.m_rBrushSize) + u"\tHardness: " + GText(info.m_rHardness) +
                                MapSizeText(info.m_nMapWidth, info.m_nMapHeight);
    return ScriptFieldBinaryEvent(line, [&] { return ScriptAddBinaryData(*info.m_pData); }, kVectorClosing);
}

// --- Replay ---

int CScriptManager::ReadVectorMapSize(std::u16string_view text, int32_t& width, int32_t& height)
{
    // The size is optional: without the field, width and height stay as the caller had them and
    // the result is still success. The two Consume methods then decide what a missing size means.
    gCRPoint size;
    bool found = false;
    if (const int rc = CScriptFields(*this).ReadPoint(u"VectorMapSize:", text, size, found))
        return rc;
    if (!found)
        return kErrNone;
    // Sides outside 0 .. the largest map are refused before anything is allocated.
    if (!(size.x >= 0 && size.x <= float(CNavierStokesAdjustInfo::kMaxMapSide) && size.y >= 0 &&
          size.y <= float(CNavierStokesAdjustInfo::kMaxMapSide)))
        return kErrBadParam;
    // The negated range test above also turns away NaN, since its comparisons are all false, so
    // these casts stay within int32_t. A fraction is dropped: 64.9 becomes 64.
    width = int32_t(size.x);
    height = int32_t(size.y);
    return kErrNone;
}

int CScriptManager::ProcessNavierStokesVector(std::u16string_view text)
{
    SScriptVectorRecords& pending = m_pEvents->vectors;
    // The settings wait here between the event line and the end of its block, where
    // ConsumeFluidMap picks them up. A new event line replaces a record that is still waiting.
    pending.pFluid = std::make_unique<CNavierStokesAdjustInfo>();
    CNavierStokesAdjustInfo& info = *pending.pFluid;
    // Set before the fields are read, so it holds only for a line without Viscosity.
    info.m_rViscosity = 0.1f;
    CScriptFields fields(*this);
    (void)fields.FoundCommandInt(u"Idx:", text, info.m_nLayerIndex);
    // Limits apply only to a value found on the line; a missing field leaves the record's default
    // untouched.
    if (fields.FoundCommandReal(u"Force:", text, info.m_rForce))
        Limit(info.m_rForce, 0, 1);
    if (fields.FoundCommandReal(u"Viscosity:", text, info.m_rViscosity))
        Limit(info.m_rViscosity, 0, 1);
    if (fields.FoundCommandReal(u"BrushSize:", text, info.m_rBrushSize))
        Limit(info.m_rBrushSize, 4, 250);
    if (fields.FoundCommandInt(u"BrushMode:", text, info.m_nBrushMode))
        info.m_nBrushMode = std::clamp(info.m_nBrushMode, 0, 6);
    if (const int rc = ReadVectorMapSize(text, info.m_nMapWidth, info.m_nMapHeight))
        return rc;
    // A line without a map opens no block and sends nothing to the layer, yet counts as success.
    if (text.find(u"Vector Map:") == std::u16string_view::npos)
        return kErrNone;
    return OpenFieldBinaryBlock(text, u"Vector Map:", kFluidMapBlock);
}

int CScriptManager::ProcessWarpVector(std::u16string_view text)
{
    SScriptVectorRecords& pending = m_pEvents->vectors;
    // Works as the fluid event does, with the record waiting for ConsumeWarpMap.
    pending.pWarp = std::make_unique<CWarpAdjustInfo>();
    CWarpAdjustInfo& info = *pending.pWarp;
    CScriptFields fields(*this);
    (void)fields.FoundCommandInt(u"Idx:", text, info.m_nLayerIndex);
    if (fields.FoundCommandReal(u"Move:", text, info.m_rMove))
        Limit(info.m_rMove, 0, 1);
    // Swirl and Expand are signed, so their range runs from -1 to 1, while Move and Hardness start
    // at 0.
    if (fields.FoundCommandReal(u"Swirl:", text, info.m_rSwirl))
        Limit(info.m_rSwirl, -1, 1);
    if (fields.FoundCommandReal(u"Expand:", text, info.m_rExpand))
        Limit(info.m_rExpand, -1, 1);
    if (fields.FoundCommandReal(u"BrushSize:", text, info.m_rBrushSize))
        Limit(info.m_rBrushSize, 4, 250);
    if (fields.FoundCommandReal(u"Hardness:", text, info.m_rHardness))
        Limit(info.m_rHardness, 0, 1);
    if (const int rc = ReadVectorMapSize(text, info.m_nMapWidth, info.m_nMapHeight))
        return rc;
    if (text.find(u"Vector Map:") == std::u16string_view::npos)
        return kErrNone;
    return OpenFieldBinaryBlock(text, u"Vector Map:", kWarpMapBlock);
}

int CScriptManager::ConsumeFluidMap(std::string& bytes)
{
    // Moving the record out means one event line serves one block at most: it is freed on every
    // return, and a second block without a new line finds null and is refused.
    std::unique_ptr<CNavierStokesAdjustInfo> info = std::move(m_pEvents->vectors.pFluid);
    if (!info)
        return kErrBadParam;
    const int64_t count = int64_t(bytes.size());
    // Both sides must be 0 for the square guess. Data for 4096 nodes gives a side of 64; 4100
    // nodes also round to 64, and MapFits below then judges that size against the byte count. The
    // cap at INT32_MAX keeps the narrowing from overflowing.
    if (info->m_nMapWidth == 0 && info->m_nMapHeight == 0) {
        // A map without its size is square.
        const int64_t side = int64_t(std::llround(std::sqrt(double(count / CNavierStokesAdjustInfo::kNodeBytes))));
        info->m_nMapWidth = info->m_nMapHeight = int32_t(std::min<int64_t>(side, INT32_MAX));
    }
    if (!CNavierStokesAdjustInfo::MapFits(info->m_nMapWidth, info->m_nMapHeight, count))
        return kErrBadParam;
    try {
        info->m_aMap.assign(bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    // The record has its own copy by now, so the caller's buffer is emptied before the apply
    // command runs.
    bytes.clear();
    return SendReplayed(kDataFluidApply, info.get(), sizeof *info);
}

int CScriptManager::ConsumeWarpMap(std::string& bytes)
{
    std::unique_ptr<CWarpAdjustInfo> info = std::move(m_pEvents->vectors.pWarp);
    // Unlike the fluid map, a warp map has no square fallback: both sides must have been on the
    // line and be at least 1.
    if (!info || info->m_nMapWidth < 1 || info->m_nMapHeight < 1)
        return kErrBadParam;
    gCMemFile map;
    int rc = map.WriteBlock(bytes.data(), int64_t(bytes.size()));
    // Writing leaves the position at the end, so the map is rewound for its reader. A failed write
    // skips this and keeps its code.
    rc = rc ? rc : map.Rewind();
    if (rc)
        return rc;
    // The record only borrows the map. Both are locals, so the pointer holds no longer than this
    // call.
    info->m_pData = &map;
    // Has to be asked before the warp tool is selected, or the answer would be the warp tool
    // itself. It stays 0 if the query fills in nothing, and then no return tool is sent below.
    int32_t current = 0;
    (void)GetBackboneData(kDataCurrentTool, &current, sizeof current);
    int32_t warp = kWarpToolType;
    if ((rc = SendReplayed(kDataSelectTool, &warp, sizeof warp)))
        return rc;
    // The earlier tool's number travels in the size argument, with no data. A failure here is
    // ignored and the warp still goes ahead.
    if (current > 0 && current != kWarpToolType)
        (void)SendReplayed(CWarpTool::kIdReturnTool, nullptr, current);
    return SendReplayed(CWarpTool::kIdUnscriptWarp, info.get(), sizeof *info);
}
