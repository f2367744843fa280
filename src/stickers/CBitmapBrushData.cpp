// The bitmap brush's settings as tool properties, its settings list and the
// record that presets, scripts and packages keep it in.
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushShared.h"
#include "canvas/CColouredPaperInfo.h"
#include "raster/CStretcher.h"
#include "stickers/CBitmapBrush.h"
#include "tools/BlendModeChoice.h"
#include <algorithm>
#include <cmath>
#include <iterator>

using brushshared::SPropertyRow;
using SSettings = CBitmapBrush::SSettings;

namespace {

// How a setting is stored and read back.
enum class EKind { kReal, kSigned, kFlag };

// One of the two member pointers is set and the other is null. The pointer decides how a setting
// is written, while kind decides how it is limited when read, so signed and plain reals share
// pReal. A row without a property still holds its place in the record.
struct SField {
    uint32_t nProp;              // 0: the setting has no property
    float SSettings::* pReal;    // null for a flag
    int32_t SSettings::* pFlag;  // null for a real
    EKind kind;
};

// These three builders keep the pointer and the kind in step, so a table row cannot pair a flag's
// member with a real's reading rule.
constexpr SField Real(uint32_t prop, float SSettings::* p) { return {prop, p, nullptr, EKind::kReal}; }
constexpr SField Signed(uint32_t prop, float SSettings::* p) { return {prop, p, nullptr, EKind::kSigned}; }
constexpr SField Flag(uint32_t prop, int32_t SSettings::* p) { return {prop, nullptr, p, EKind::kFlag}; }

using B = CBitmapBrush;

// Settings block A after the blend mode and the smoothing, in record order;
// the last three are optional.
constexpr SField kBlockA[] = {
    Real(B::kPropTaperLength, &SSettings::rTaperLength),
    Real(B::kPropTaperPosition, &SSettings::rTaperPosition),
    Real(B::kPropSizeTaper, &SSettings::rSizeTaper),
    Real(B::kPropStrengthTaper, &SSettings::rStrengthTaper),
    Real(B::kPropPickupResistance, &SSettings::rPickupResistance),
    Real(B::kPropLoadedAlpha, &SSettings::rLoadedAlpha),
    Flag(B::kPropNoPickup, &SSettings::fNoPickup),
    Real(B::kPropOpacity, &SSettings::rOpacity),
    Real(B::kPropSizeIndependence, &SSettings::rSizeIndependence),
    Real(0, &SSettings::rReservedA),
    Real(B::kPropStrengthIndependence, &SSettings::rStrengthIndependence),
    Real(0, &SSettings::rReservedB),
    Real(B::kPropPaintLoad, &SSettings::rPaintLoad),
    Real(B::kPropPaperDepth, &SSettings::rPaperDepth),
    Real(B::kPropSpacing, &SSettings::rSpacing),
    Real(B::kPropStrength, &SSettings::rStrength),
    Real(B::kPropScatter, &SSettings::rScatter),
    Signed(B::kPropFollowDirection, &SSettings::rFollowDirection),
    Flag(B::kPropRandomRotation, &SSettings::fRandomRotation),
    Real(B::kPropRotationJitter, &SSettings::rRotationJitter),
    Real(B::kPropGrainDrag, &SSettings::rGrainDrag),
    Real(B::kPropGrainZoom, &SSettings::rGrainZoom),
    Real(B::kPropGrainFollowsSize, &SSettings::rGrainFollowsSize),
    Signed(B::kPropGrainRotation, &SSettings::rGrainRotation),
    Real(B::kPropLightnessVariation, &SSettings::rLightnessVariation),
    Real(B::kPropHueVariation, &SSettings::rHueVariation),
    Real(B::kPropColourPull, &SSettings::rColourPull),
};
// Settings block B in record order; the flag is optional.
constexpr SField kBlockB[] = {
    Real(B::kPropHeight, &SSettings::rHeight),
    Real(B::kPropHeightFade, &SSettings::rHeightFade),
    Real(B::kPropLoadDrag, &SSettings::rLoadDrag),
    Real(B::kPropLoadZoom, &SSettings::rLoadZoom),
    Real(B::kPropLoadFollowsSize, &SSettings::rLoadFollowsSize),
    Signed(B::kPropLoadRotation, &SSettings::rLoadRotation),
    Real(B::kPropWetness, &SSettings::rWetness),
    Flag(B::kPropUseLoadMap, &SSettings::fUseLoadMap),
};
// Settings reached only as properties.
constexpr SField kOthers[] = {
    Flag(B::kPropErase, &SSettings::fErase),
};

// A linear search through the three tables that gives the first row with this id, or null when no
// table has it; both callers treat null as an id with nothing to set or report.
const SField* FindField(uint32_t prop)
{
    for (const auto* table : {std::begin(kBlockA), std::begin(kBlockB), std::begin(kOthers)}) {
        // The list above holds bare pointers to first rows, so the tables' different lengths are
        // lost and the end has to be worked out from which table this is.
        const SField* end = table == std::begin(kBlockA) ? std::end(kBlockA)
                            : table == std::begin(kBlockB) ? std::end(kBlockB) : std::end(kOthers);
        for (const SField* f = table; f != end; ++f)
            if (f->nProp == prop)
                return f;
    }
    return nullptr;
}

// Values go out as they stand, without limits; ReadField applies the limits when the record comes
// back.
int WriteField(gCStream& stream, const SSettings& s, const SField& f)
{
    return f.pReal ? stream.WriteReal(s.*f.pReal) : stream.WriteInt32(s.*f.pFlag);
}

int ReadField(gCStream& stream, SSettings& s, const SField& f)
{
    if (f.kind == EKind::kFlag)
        return stream.ReadFlagClamp(s.*f.pFlag);
    if (f.kind == EKind::kReal)
        return stream.ReadRealClampTo1(s.*f.pReal);
    // Signed settings keep their sign, so they are limited here to -1 to 1: 1.7 becomes 1 and
    // -0.25 stays. The finite test comes first because std::clamp would pass a NaN straight
    // through. A failed read leaves the setting untouched.
    float v = 0;
    const int rc = stream.ReadReal(v);
    if (rc == kErrNone)
        s.*f.pReal = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    return rc;
}

// The fields in order while the record has bytes left for them; the first
// nRequired are read whatever is left (a short record fails there).
template <size_t N>
int ReadFields(gCStream& stream, SSettings& s, const SField (&fields)[N], size_t nRequired, long long nEnd)
{
    for (size_t i = 0; i < N; ++i) {
        // Stopping here is a success, and the settings not reached keep the values they had before
        // the read. With block A's 27 fields and 24 required, a record that ends after the grain
        // rotation leaves both variations and the colour pull unchanged.
        if (i >= nRequired && stream.GetFilePos() >= nEnd)
            return kErrNone;
        if (const int rc = ReadField(stream, s, fields[i]))
            return rc;
    }
    return kErrNone;
}

constexpr int kP = -1;
const SPropertyRow kSep{CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator};

} // namespace

// Stores one property and then refreshes what is derived from the settings. Reals are stored
// without limits here, unlike those read from a record. An id found nowhere changes no setting but
// still reaches the refresh at the end.
int CBitmapBrush::SetLocalToolProperty(int id, float value)
{
    const uint32_t prop = uint32_t(id);
    switch (prop) {
    case kPropModeSelector: {
        const int32_t mode = int32_t(std::lround(value));
        // The list change is announced only when the rounded selector differs, so setting the same
        // mode again sends no notice.
        if (mode != m_Settings.nModeSelector) {
            m_Settings.nModeSelector = mode;
            SetUIData(kIdSettingsListChanged, &prop, sizeof prop);
        }
        break;
    }
    case kPropLoadHead:
    case kPropLoadGrain:
    case kPropLoadLoadMap: {
        // These ids act as commands: the value is ignored, and a failed load returns at once,
        // before the derived state is refreshed.
        const int32_t which = prop == kPropLoadHead ? kHead : prop == kPropLoadGrain ? kGrain : kLoadMap;
        if (const int rc = LoadBitmapBrushHead(which, nullptr))
            return rc;
        break;
    }
    case kPropBlendMode:
        blendchoice::SetModeFromChoice(value, m_nStrokeBlendMode);
        break;
    case kPropNoPickup:
        // The property is the opposite of the stored flag: a value of 0 stores 1, and any other
        // value stores 0. GetLocalToolProperty turns it back, so the two must change together.
        // Records hold the stored form.
        m_Settings.fNoPickup = value == 0 ? 1 : 0;
        break;
    case kPropPickupResistance:
        // Also stored reversed: a property value of 0.3 is kept as 0.7, and the getter subtracts
        // from 1 again.
        m_Settings.rPickupResistance = 1 - value;
        break;
    default:
        if (const SField* f = FindField(prop)) {
            if (f->pReal)
                m_Settings.*f->pReal = value;
            else
                m_Settings.*f->pFlag = value != 0 ? 1 : 0;
        }
        break;
    }
    // The stroke's blend parameters hold their own copy of the opacity, which would go stale if it
    // were not updated with the setting. LoadLocalToolData does the same after a load.
    if (prop == kPropOpacity)
        m_aStrokeBlendParams[kBlendOpacity] = m_Settings.rOpacity;
    // GetPropertyList shows the paint load slider according to the erase flag, so the list has to
    // be rebuilt when that flag is set.
    if (prop == kPropErase)
        SetUIData(kIdSettingsListChanged, &prop, sizeof prop);
    SetupDerivedTool();
    return kErrNone;
}

float CBitmapBrush::GetLocalToolProperty(int id)
{
    const uint32_t prop = uint32_t(id);
    switch (prop) {
    case kPropModeSelector: return float(m_Settings.nModeSelector);
    case kPropBlendMode: return float(blendchoice::IndexOfMode(m_nStrokeBlendMode));
    case kPropNoPickup: return m_Settings.fNoPickup == 0 ? 1.0f : 0.0f;
    case kPropPickupResistance: return 1 - m_Settings.rPickupResistance;
    case kPropLoadGrain: return float(m_Settings.fUseLoadMap);
    default:
        // Settings without a special case above are read through the tables, flags as exactly 0 or
        // 1; an id with no row gives 0.
        if (const SField* f = FindField(prop))
            return f->pReal ? m_Settings.*f->pReal : float(m_Settings.*f->pFlag != 0);
        return 0;
    }
}

// The rows are added in the order they are built here. A null list is accepted and counts as
// success.
int CBitmapBrush::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    if (!list)
        return kErrNone;
    std::vector<SPropertyRow> rows{{int(kPropErase), CToolProperty::kCtlToggle, kP, kP, kP}, kSep,
                                   {int(kPropOpacity), CToolProperty::kCtlSlider2}};
    // Dabs use the paint load in transit and pick-up modes, not when erasing, so an eraser gets no
    // slider for it.
    if (!m_Settings.fErase)
        rows.push_back({int(kPropPaintLoad), CToolProperty::kCtlSlider2});
    const SPropertyRow tail[] = {kSep, {int(kPropPaperDepth), CToolProperty::kCtlSlider2}, kSep,
                                 {int(kPropSizeIndependence), CToolProperty::kCtlSlider2}, kSep,
                                 {int(kPropSmoothing), CToolProperty::kCtlSlider2}, kSep,
                                 {int(kPropPaperChoice), CToolProperty::kCtlButton},
                                 {int(kPropSize), CToolProperty::kCtlHidden, 0, 0, 0}};
    rows.insert(rows.end(), std::begin(tail), std::end(tail));
    brushshared::AddPropertyRows(list, rows);
    return kErrNone;
}

// An empty bitmap writes no record and still succeeds, so its absence from the record is how a
// missing bitmap is stored.
int CBitmapBrush::PersistMap(gCStream& stream, CImage8& map, uint32_t tag)
{
    if (!map.IsValid() || map.Width() < 1 || map.Height() < 1)
        return kErrNone;
    return WritePersistencyData(&stream, int(tag), &map, PaperImageFormat());
}

// Each step runs only while rc is still zero, so the first error stops all later writing and is
// the one returned. The field order comes from the same tables that the loaders walk, so moving a
// row changes the record's layout in both directions.
int CBitmapBrush::SaveLocalToolData(gCStream& stream)
{
    long long payload = 0;
    int rc = BeginRecord(stream, int(kRecSettingsA), payload);
    rc = rc ? rc : stream.WriteInt32(m_nStrokeBlendMode);
    rc = rc ? rc : stream.WriteReal(SmoothStroke());
    for (const SField& f : kBlockA)
        rc = rc ? rc : WriteField(stream, m_Settings, f);
    rc = rc ? rc : EndRecord(stream, payload);
    rc = rc ? rc : BeginRecord(stream, int(kRecSettingsB), payload);
    for (const SField& f : kBlockB)
        rc = rc ? rc : WriteField(stream, m_Settings, f);
    rc = rc ? rc : EndRecord(stream, payload);
    // The erase flag is in neither block's table, so it needs a record of its own.
    rc = rc ? rc : WritePersistencyData(&stream, int(kRecErase), int(m_Settings.fErase));
    rc = rc ? rc : PersistMap(stream, Bitmap(kHead), kRecHead);
    rc = rc ? rc : PersistMap(stream, Bitmap(kGrain), kRecGrain);
    return rc ? rc : PersistMap(stream, Bitmap(kLoadMap), kRecLoadMap);
}

// Bad structure or a bitmap that does not decode leaves the brush as it
// was and gives 16; a settings record cut short keeps what it held.
int CBitmapBrush::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    // Parsing writes settings, blend mode and smoothing directly into the brush, so copies are
    // needed to undo a failed load. Bitmaps need no copy, because they wait in m_apStaged until
    // the whole record has been read.
    const SSettings kept = m_Settings;
    const int32_t keptMode = m_nStrokeBlendMode;
    const float keptSmoothing = SmoothStroke();
    for (auto& staged : m_apStaged)
        staged.reset();
    m_nLoadFailure = kErrNone;
    // The flag is optional at the end of block B; clearing it first makes a record without it load
    // as off instead of inheriting the brush's present value.
    m_Settings.fUseLoadMap = 0;
    int rc = nLength < 0 ? int(kErrFileReadWrite) : LoadPersistencyData(stream, nLength);
    // A bitmap failure noted by LoadMapRecord fails the load even when the parse itself reports
    // success.
    if (rc == kErrNone && m_nLoadFailure != kErrNone)
        rc = kErrFileReadWrite;
    if (rc != kErrNone) {
        m_Settings = kept;
        m_nStrokeBlendMode = keptMode;
        SetSmoothStroke(keptSmoothing);
        for (auto& staged : m_apStaged)
            staged.reset();
        return kErrFileReadWrite;
    }
    // From here the load has succeeded and the old bitmaps may go. Grain and head are emptied
    // first, so a record without them does not leave the previous brush's pictures in place.
    RemoveGrainMap();
    m_apMaps[kHead] = std::make_unique<CImage8>();
    Pyramid(kHead).DestroyPyramid();
    for (int32_t i = 0; i < kBitmapCount; ++i) {
        if (!m_apStaged[i])
            continue;
        m_apMaps[i] = std::move(m_apStaged[i]);
        // The pyramid holds scaled levels of the bitmap, so it has to be rebuilt once the new one
        // is in its slot.
        RebuildPyramid(i);
    }
    m_aStrokeBlendParams[kBlendOpacity] = m_Settings.rOpacity;
    SetupDerivedTool();
    return kErrNone;
}

// Handles one tagged record, changing settings in place and leaving any undoing to
// LoadLocalToolData. An unknown tag is passed over as a success.
int CBitmapBrush::ParseLoadBlock(gCStream& stream, int nTag, long long nLength)
{
    switch (uint32_t(nTag)) {
    case kRecSettingsA: return LoadBlockA(stream, nLength);
    case kRecSettingsB: return LoadBlockB(stream, nLength);
    case kRecErase: {
        int32_t erase = 0;
        const int rc = stream.ReadInt32(erase);
        if (rc == kErrNone)
            m_Settings.fErase = erase != 0 ? 1 : 0;
        return rc;
    }
    case kRecHead: return LoadMapRecord(kHead, stream, nLength);
    case kRecGrain: return LoadMapRecord(kGrain, stream, nLength);
    case kRecLoadMap: return LoadMapRecord(kLoadMap, stream, nLength);
    default: return kErrNone;
    }
}

int CBitmapBrush::LoadBlockA(gCStream& stream, long long nLength)
{
    // The end must be taken before the first read, while the stream still stands at the start of
    // the payload.
    const long long end = stream.GetFilePos() + nLength;
    int32_t mode = 0;
    int rc = stream.ReadInt32(mode);
    if (rc)
        return rc;
    // A blend mode outside the known range falls back to 0 rather than failing the load.
    m_nStrokeBlendMode = mode >= 0 && mode < blendchoice::kModeCount ? mode : 0;
    float smoothing = 0;
    if ((rc = stream.ReadRealClampTo1(smoothing)))
        return rc;
    SetSmoothStroke(smoothing);
    return ReadFields(stream, m_Settings, kBlockA, std::size(kBlockA) - 3, end);
}

int CBitmapBrush::LoadBlockB(gCStream& stream, long long nLength)
{
    const long long end = stream.GetFilePos() + nLength;
    // Seven of the eight fields are required; only the load map flag may be missing.
    return ReadFields(stream, m_Settings, kBlockB, std::size(kBlockB) - 1, end);
}

// A picture of any size is stretched whole into a 400 by 400 bitmap.
int CBitmapBrush::LoadMapRecord(int32_t which, gCStream& stream, long long nLength)
{
    std::unique_ptr<CImage8> picture = ReadChildImage8(stream, nLength);
    auto map = std::make_unique<CImage8>();
    int rc = picture && picture->Width() > 0 && picture->Height() > 0 ? map->SetSize(kMapSide, kMapSide)
                                                                        : int(kErrInvalidFile);
    // A missing or empty picture has already set rc, so the stretch is skipped and the null
    // pointer is not used.
    rc = rc ? rc : CStretcher::StretchBlit(map.get(), picture.get(), 0);
    if (rc != kErrNone) {
        m_nLoadFailure = rc;
        return rc;
    }
    // The bitmap is staged, not installed, so a later record can still fail without harming the
    // brush. A second record of the same kind replaces the first.
    m_apStaged[which] = std::move(map);
    return kErrNone;
}
