// The sticker spray's settings: its defaults, the weights of its variation
// table, its settings list and messages, and the sheet it sprays from.
#include "stickers/CStickerGun.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stickers/CStickerManager.h"
#include "text/CTextList.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CToolProperty.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kIdToolReset = int(0xFF001114);
constexpr int kIdToolSettingsChanged = int(0xFF00105C);
constexpr int kIdToolSettingValue = int(0xFF001078);
constexpr int kIdControlsChanged = int(0xFF00107C);

// An index outside the table goes to its nearest end: with count 16, -3 gives 0 and 20 gives 15.
// The count must be at least 1.
int ClampIndex(int i, int count) { return std::clamp(i, 0, count - 1); }

// What every reset mode but the last shares.
struct SResetDefaults {
    float spacing;
    int32_t timedFlowOff;
    int32_t keepOut;
    int32_t shadow;
    stickerspray::ETest angleTest;
    float angleAmount;
    float scatter;
};

// Announces a reset that has already happened, so call it after ResetTool. The script recorder is
// told too when there is one.
void NoteToolReset(CToolBase& tool)
{
    (void)gCCmdTarget::SetBackboneData(kIdToolReset, &tool, 0);
    (void)gCCmdTarget::SetBackboneData(kIdToolSettingsChanged, &tool, 0);
    if (CToolBase::m_pRecorder)
        CToolBase::m_pRecorder->ScriptToolResetFirstUse(&tool);
}

// A 32-bit copy of the picture; an 8-bit one becomes red with its value as alpha.
std::unique_ptr<CImage> HeadImage(const CImageBase& source)
{
    const int32_t w = source.Width(), h = source.Height();
    auto image = std::make_unique<CImage>(w, h);
    CImNav out(image.get());
    // A picture without pixel memory shows as a null m_pData, and the caller gets null instead of
    // a half-made image.
    if (!out.m_pData)
        return nullptr;
    if (const auto* grey = dynamic_cast<const CImage8*>(&source)) {
        // The navigator wants a non-const image; the source is only read through it.
        CImNav8 in(const_cast<CImage8*>(grey));
        if (!in.m_pData)
            return nullptr;
        // The grey value moves to the top byte and red is full: 0x80 becomes 0x80FF0000, and 0
        // becomes a fully transparent red.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                out.Row(y)[x] = CPixel(uint32_t(in.Row(y)[x]) << 24 | 0x00FF0000u);
        return image;
    }
    const auto* colour = dynamic_cast<const CImage*>(&source);
    if (!colour)
        return nullptr;
    CImNav in(const_cast<CImage*>(colour));
    if (!in.m_pData)
        return nullptr;
    for (int32_t y = 0; y < h; ++y)
        std::copy(in.Row(y), in.Row(y) + w, out.Row(y));
    return image;
}

} // namespace

CStickerGun::CStickerGun() : CToolBase(kType)
{
    ResetTool(0);
    InitializeTool();
}

CStickerGun::~CStickerGun() = default;

// The weights are cleared first in every mode, so an entry not set below is 0. A mode other than 0
// or 1 keeps spacing, flow and shadow, but still resets the symmetry switch and the selected pair.
void CStickerGun::ResetTool(int mode)
{
    using namespace stickerspray;
    for (auto& row : m_aAmounts)
        row.fill(0);
    if (mode == 0 || mode == 1) {
        // Mode 0 turns stickers at random by a quarter weight and scatters them by half; mode 1
        // turns them fully with the bearing and does not scatter. The values follow the field
        // order of SResetDefaults.
        const SResetDefaults d = mode == 0 ? SResetDefaults{0.5f, 0, 0, 1, kRandom, 0.25f, 0.5f}
                                           : SResetDefaults{0.95f, 1, 1, 0, kBearing, 1.0f, 0};
        m_aAmounts[kRow][kRandom] = 1;
        m_aAmounts[kColumn][kRandom] = 1;
        m_aAmounts[kScale][kPressure] = 0.5f;
        m_aAmounts[kAngle][d.angleTest] = d.angleAmount;
        m_aAmounts[kHue][kTestHue] = 1;
        m_aAmounts[kLightness][kTestLightness] = 0.5f;
        m_aAmounts[kSaturation][kTestSaturation] = 1;
        m_aAmounts[kOpacity][kAlpha] = 1;
        m_aAmounts[kScatter][kRandom] = d.scatter;
        m_rSpacing = d.spacing;
        m_fTimedFlowOff = d.timedFlowOff;
        m_fKeepOutOfDocument = d.keepOut;
        m_fShadow = d.shadow;
        m_ptShadowOffset = gCPoint{2, 2};
        m_nShadowColour = 0xFF000000u;
        m_rShadowOpacity = 0.625f;
        m_rShadowBlur = 4.0f;
    }
    m_fFollowSymmetry = 1;
    m_nSelectedParam = 0;
    m_nSelectedTest = 0;
    // The qualified call is needed: a plain ResetTool() would reach the override that calls
    // ResetTool(0), and recurse without end.
    CToolBase::ResetTool();
}

float CStickerGun::GetVariantTestAmount(int param, int test) const
{
    return m_aAmounts[size_t(ClampIndex(param, stickerspray::kParams))][size_t(ClampIndex(test, stickerspray::kTests))];
}

void CStickerGun::SetVariantTestAmount(float amount, int param, int test)
{
    // NaN is the one value unequal to itself, and std::clamp would let it through, so it is stored
    // as 0. Other amounts are held to -1..1, negative weights included.
    const float a = amount == amount ? std::clamp(amount, -1.0f, 1.0f) : 0.0f;
    m_aAmounts[size_t(ClampIndex(param, stickerspray::kParams))][size_t(ClampIndex(test, stickerspray::kTests))] = a;
}

// Sends the settings pane the weight of one parameter under the selected test. The id is
// kFirstParamControl plus the parameter's index; an id outside that run is ignored without an
// error.
int CStickerGun::UpdateToolControls(int id)
{
    const int param = id - kFirstParamControl;
    if (param < 0 || param >= stickerspray::kParams)
        return kErrNone;
    const CSettingRecord record{uint32_t(kPropAmount), GetVariantTestAmount(param, m_nSelectedTest)};
    (void)SetBackboneData(kIdToolSettingValue, &record, sizeof record);
    return kErrNone;
}

int CStickerGun::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    case kPropSheet: {
        // Choosing a library sheet gives up the spray's own one. If the lookup then finds nothing,
        // m_SheetID stays as it was, and a library sheet that was current remains so.
        DeleteBitmapSheet();
        if (CStickerSheet* sheet = LookUpSheet(RoundHalfAway(value), CStickerSheet::SheetID{})) {
            m_pCurrentSheet = sheet;
            m_SheetID = sheet->ID();
        }
        break;
    }
    case kPropSelectedParam:
        // The index is kept as given; GetVariantTestAmount and SetVariantTestAmount bring it into
        // range when it is used.
        m_nSelectedParam = RoundHalfAway(value);
        (void)UpdateToolControls(kFirstParamControl + m_nSelectedParam);
        break;
    case kPropSelectedTest:
        m_nSelectedTest = RoundHalfAway(value);
        (void)UpdateToolControls(kFirstParamControl + m_nSelectedParam);
        break;
    case kPropAmount: {
        // The amount goes to the selected pair, so the parameter and test must be selected before
        // this property is set.
        SetVariantTestAmount(value, m_nSelectedParam, m_nSelectedTest);
        STestAmount note{m_nSelectedParam, m_nSelectedTest, value, 1};
        (void)SetUIData(int(kDataTestAmount), &note, sizeof note);
        break;
    }
    case kPropSpacing: m_rSpacing = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f; break;
    // The property says whether timed flow is on while the field says it is off, so exactly 1
    // stores 0 and other values store 1. GetLocalToolProperty turns it round again.
    case kPropTimedFlow: m_fTimedFlowOff = value != 1; break;
    case kPropShadow: m_fShadow = value != 0; break;
    case kPropKeepOutOfDocument: m_fKeepOutOfDocument = value != 0; break;
    case kPropFollowSymmetry: m_fFollowSymmetry = value != 0; break;
    default: break;
    }
    return kErrNone;
}

float CStickerGun::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropSheet: {
        // The spray's own sheet has no place in the library list, so it is reported as -1.
        if (m_pBitmapSheet)
            return -1;
        CStickerManager::SStickerSheetInfo info;
        // Index -1 asks for the sheet by its identifier, the same convention LookUpSheet follows.
        info.m_nIndex = -1;
        info.m_ID = m_SheetID;
        (void)GetBackboneData(int(CStickerManager::kDataSheetInfo), &info, sizeof info);
        return float(info.m_nIndex);
    }
    case kPropSelectedParam: return float(m_nSelectedParam);
    case kPropSelectedTest: return float(m_nSelectedTest);
    case kPropAmount: return GetVariantTestAmount(m_nSelectedParam, m_nSelectedTest);
    case kPropSpacing: return m_rSpacing;
    case kPropTimedFlow: return m_fTimedFlowOff ? 0.0f : 1.0f;
    case kPropShadow: return float(m_fShadow);
    case kPropKeepOutOfDocument: return float(m_fKeepOutOfDocument);
    case kPropFollowSymmetry: return float(m_fFollowSymmetry);
    default: return 0;
    }
}

int CStickerGun::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    constexpr int kSep = CToolProperty::kSeparatorId;
    // The rows are added in this order, so moving one moves its control in the list. Separators
    // share a single id.
    const std::pair<int, int> rows[] = {
        {kPropSheet, CToolProperty::kCtlStickerSheets},     {kSep, CToolProperty::kCtlSeparator},
        {kPropSpacing, CToolProperty::kCtlSlider2},         {kPropTimedFlow, CToolProperty::kCtlToggle},
        {kSep, CToolProperty::kCtlSeparator},               {kPropShadow, CToolProperty::kCtlToggle},
        {kPropShadowSettings, CToolProperty::kCtlButton},   {kSep, CToolProperty::kCtlSeparator},
        {kPropKeepOutOfDocument, CToolProperty::kCtlToggle}, {kPropFollowSymmetry, CToolProperty::kCtlToggle},
        {kSep, CToolProperty::kCtlSeparator},               {kPropVariantPane, CToolProperty::kCtlButton},
        {int(kPropSize), CToolProperty::kCtlHidden},
    };
    for (const auto& [id, type] : rows)
        (void)AddPropertyToList(list, id, type);
    return kErrNone;
}

int CStickerGun::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    const bool get = !set;
    // The ids lie above the range of a signed int, so the id is made unsigned to match the EData
    // labels.
    switch (uint32_t(id)) {
    case kDataSheetsChanged:
        (void)RebuildStickerSheetList();
        (void)SetUIData(kIdControlsChanged, this, 0);
        return kErrNone;
    case kDataReset:
        // For a reset the size argument carries the mode, not a byte count, and data is not looked
        // at.
        ResetTool(int(size));
        NoteToolReset(*this);
        return kErrNone;
    case kDataBitmapSheet:
        // The caller's pointer is written only when a bitmap sheet exists, so it should be set to
        // null beforehand. The spray keeps ownership.
        if (data && m_pBitmapSheet)
            *static_cast<CStickerSheet**>(const_cast<void*>(data)) = m_pBitmapSheet.get();
        return kErrNone;
    case kDataTestAmount: {
        if (!data)
            return kErrNone;
        // The constness is cast away because a get writes its answer into the caller's record;
        // data must therefore point to writable memory when set is 0.
        auto& r = *static_cast<STestAmount*>(const_cast<void*>(data));
        if (get) {
            r.rAmount = GetVariantTestAmount(r.nParam, r.nTest);
            return kErrNone;
        }
        SetVariantTestAmount(r.rAmount, r.nParam, r.nTest);
        // The pane shows one pair at a time, so its control is refreshed only if that pair was the
        // one changed.
        if (r.nParam == m_nSelectedParam && r.nTest == m_nSelectedTest)
            (void)UpdateToolControls(kFirstParamControl + r.nParam);
        // A caller that sets many weights can leave fNotify 0 to hold back the settings message
        // until its last one.
        const int rc = r.fNotify ? SetBackboneData(kIdToolSettingsChanged, this, 0) : int(kErrNone);
        if (m_pRecorder)
            m_pRecorder->ScriptToolResetFirstUse(this);
        return rc;
    }
    case kDataShadow: {
        if (!data)
            return kErrNone;
        auto& r = *static_cast<SShadowSettings*>(const_cast<void*>(data));
        if (get) {
            r = SShadowSettings{m_fShadow, m_nShadowColour, m_rShadowOpacity, m_rShadowBlur, m_ptShadowOffset.x,
                                m_ptShadowOffset.y};
            return kErrNone;
        }
        m_fShadow = r.fShadow;
        m_nShadowColour = r.nColour;
        m_rShadowOpacity = r.rOpacity;
        m_rShadowBlur = r.rBlur;
        m_ptShadowOffset = gCPoint{r.nOffsetX, r.nOffsetY};
        const int rc = SetBackboneData(kIdToolSettingsChanged, this, 0);
        if (m_pRecorder)
            m_pRecorder->ScriptToolResetFirstUse(this);
        return rc;
    }
    default: return kErrNone;
    }
}

CStickerSheet* CStickerGun::LookUpSheet(int32_t index, const CStickerSheet::SheetID& id)
{
    CStickerManager::SStickerSheetLookup lookup;
    lookup.m_nIndex = index;
    lookup.m_ID = id;
    // A failed lookup gives null. A sheet found here belongs to the manager, so the spray must not
    // delete it.
    if (GetBackboneData(int(CStickerManager::kDataSheetLookup), &lookup, sizeof lookup) != kErrNone)
        return nullptr;
    return lookup.m_pSheet;
}

void CStickerGun::DeleteBitmapSheet()
{
    // The current pointer is cleared before its sheet is destroyed, or it would dangle. A current
    // library sheet is left alone, and so is m_SheetID.
    if (m_pBitmapSheet && m_pCurrentSheet == m_pBitmapSheet.get())
        m_pCurrentSheet = nullptr;
    m_pBitmapSheet.reset();
}

int CStickerGun::RebuildStickerSheetList()
{
    int32_t n = 0;
    (void)GetBackboneData(int(CStickerManager::kDataSheetCount), &n, sizeof n);
    CTextList* list = CTextList::CreateSharedFromRes(kSheetNamesList);
    if (!list)
        return kErrOutOfMemory;
    // An equal count ends the work here, with the names, the current sheet and the spray's own
    // sheet kept. This runs whenever the tool is selected, so the refill below, which drops the
    // bitmap sheet, must not happen each time.
    if (list->GetCount() == n)
        return kErrNone;
    (void)list->Clear();
    for (int32_t i = 0; i < n; ++i) {
        CStickerManager::SStickerSheetInfo info;
        info.m_nIndex = i;
        (void)GetBackboneData(int(CStickerManager::kDataSheetInfo), &info, sizeof info);
        // A sheet with a category is listed as "category - name", one without by its name alone.
        // Its list value is its index plus 1.
        const std::string category = info.m_sCategory.Utf8();
        gCString name;
        (void)name.CopyStringUtf8(category.empty() ? info.m_sName.Utf8() : category + " - " + info.m_sName.Utf8());
        (void)list->Add(name, i + 1);
    }
    // The library has changed, so the old pointer is not trusted; the sheet is found again through
    // its identifier.
    m_pCurrentSheet = nullptr;
    if (n <= 0) {
        DeleteBitmapSheet();
        m_SheetID = CStickerSheet::SheetID{};
        return kErrNone;
    }
    DeleteBitmapSheet();
    // The sheet used before is preferred, wherever it now stands in the list. If it is gone, the
    // first sheet takes its place.
    CStickerSheet* sheet = LookUpSheet(-1, m_SheetID);
    if (!sheet) {
        m_SheetID = CStickerSheet::SheetID{};
        sheet = LookUpSheet(0, m_SheetID);
    }
    if (sheet) {
        m_pCurrentSheet = sheet;
        m_SheetID = sheet->ID();
    }
    return kErrNone;
}

int CStickerGun::SetBitmapHead(CImageBase* pImage, const gCString& name)
{
    // The old bitmap sheet goes before the picture is checked, so a null or empty picture simply
    // removes it and counts as success.
    DeleteBitmapSheet();
    std::unique_ptr<CImageBase> owned(pImage);
    if (!pImage || pImage->Width() <= 0 || pImage->Height() <= 0)
        return kErrNone;
    // The head is a copy, so the picture handed in is freed on return while the sheet owns
    // separate pixels.
    std::unique_ptr<CImage> head = HeadImage(*pImage);
    if (!head)
        return kErrOutOfMemory;
    m_pBitmapSheet = std::make_unique<CStickerSheet>();
    m_pBitmapSheet->SetTitle(name);
    // The sheet takes the image it is given, which has pixels.
    if (const int rc = m_pBitmapSheet->CreateSheetFromImage(head.release()))
        return rc;
    m_pCurrentSheet = m_pBitmapSheet.get();
    // The identifier is taken once the sheet has its image, and is what SaveLocalToolData writes
    // and ResolveLoadedSheet compares.
    m_SheetID = m_pBitmapSheet->ID();
    return kErrNone;
}

// With a sheet the size follows its largest sticker's width: 100 pixels at size 0.5 give 4 + 100 *
// 0.5 * 0.5 = 29. Without one it runs between the limits, where 0.5 gives 4 + 196 * 0.5 = 102.
float CStickerGun::ToolPixelSize(const CTabletPoint&)
{
    const float size = ToolSize();
    if (m_pCurrentSheet)
        return SizeLowLimit() + float(m_pCurrentSheet->LargestSticker().x) * 0.5f * size;
    return SizeLowLimit() + (SizeHighLimit() - SizeLowLimit()) * size;
}

uint32_t CStickerGun::TimedFlowInterval(float s)
{
    // Spacing 0 waits 200 ms, 0.5 waits 0.5 / 2.5 * 200 = 40 ms and 1 does not wait. The spacing
    // must lie in 0..1, where the divisor stays at 1 or more and the result is not negative.
    return uint32_t(RoundHalfAway((1 - s) / (1 + 3 * s) * 200));
}
