// Replay of one command event: the data events the manager performs
// itself, the event families by the beginning of their names, and the
// commands of the command table.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptStickerEvents.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <iterator>

using namespace CScriptVarDef;

namespace {

// These codes are too large for a positive int, so each is cast explicitly to suit the int enum;
// they go to SetBackboneData as its first argument.
enum : int {
    kDataAutoClean = int(0xFF000012),
    kDataToolWeight = int(0xFF000029),
    kDataMetallic = int(0xFF001081),
    kDataSetRGB = int(0xFF001193),
    kDataToolProperty = int(0xFF001078),
};

// Commands up to kLastTier1 run without type and value, those up to kLastTier2 with both.
// kNeverReplayed lies inside the second range, so it needs its own test.
constexpr uint32_t kFirstCommand = 3001000001u, kLastTier1 = 3001000376u, kLastTier2 = 3001000500u;
constexpr uint32_t kNeverReplayed = 3001000445u;

// The event families, longest name first where one begins another. Their
// readers belong to the families' own events; until a family is built here
// its events are passed over.
constexpr std::u16string_view kFamilies[] = {
    u"LayerXForm", u"LayerName", u"NavierStokesVector", u"WarpVector", u"PaperChange", u"CanvasXForm",
    u"ToolPreset", u"StickerAdded", u"StickerParam", u"StickerXForm", u"StickerDelete", u"LoadTraceImage",
    u"TracingXForm", u"LoadReferenceImage", u"DeleteReferenceImage", u"ShowReferenceImage",
    u"ReferenceImageXForm", u"CloneSourceChange", u"LayerAdjustment", u"FrisketLoaded", u"ShowFrisket",
    u"DeleteFrisket", u"FrisketXForm", u"SelectionQuad", u"SelectionEllipse", u"SelectionPolygon",
    u"SelectionMagicWand", u"SelectionPan", u"TextLayerAutoAdded", u"TextLayer", u"ExportLayer", u"ImportLayer",
    u"PaintingResize", u"PaintingRotate90", u"PaintingRotate180", u"CurrentGradient", u"CurrentFillTexture",
    u"ToolSettingEffect", u"Perspective", u"CustomGuide", u"LayerEffect", u"SymmetryChange",
};


} // namespace

// The family an event's name begins with, or -1.
int ScriptEventFamily(std::u16string_view name)
{
    // The first match wins, which is why the order of kFamilies matters: a name starting with
    // "TextLayerAutoAdded" must meet that entry before "TextLayer". A name shorter than an entry
    // simply fails to match, and case counts here, unlike for data events.
    for (size_t i = 0; i < std::size(kFamilies); ++i)
        if (name.substr(0, kFamilies[i].size()) == kFamilies[i])
            return int(i);
    return -1;
}

// Returns 1 when the name is one of the data events, with the outcome in rc, even if it failed. 0
// leaves rc alone and tells ProcessEventCommand to try the other kinds.
int CScriptManager::ProcessDataEvent(std::u16string_view name, std::u16string_view type, std::u16string_view value,
                                     int& rc)
{
    struct SEvent {
        std::u16string_view name, type;
    };
    // The branches below choose by position in this table, so entries may not be reordered without
    // changing them.
    static constexpr SEvent kEvents[] = {{u"SetForeColour", u"Pixel"}, {u"AutoCleanTool", u"flag"},
                                         {u"SetMetallicValue", u"real"}, {u"SetToolWeight", u"real"},
                                         {u"SetToolProperty", u"ToolProp"}};
    const auto* event = std::find_if(std::begin(kEvents), std::end(kEvents),
                                     [&](const SEvent& e) { return CScriptFields::EqualNoCase(e.name, name); });
    if (event == std::end(kEvents))
        return 0;
    // A known name with the wrong type still counts as taken, so the error reaches the caller
    // instead of the event being tried as a family or a command.
    if (!CScriptFields::EqualNoCase(event->type, type)) {
        rc = kErrFileReadWrite;
        return 1;
    }
    CScriptFields fields(*this);
    // The flag stays raised while the values are sent. No branch below returns early, so it is
    // lowered again on failure as well.
    m_fReplaySending = 1;
    const int index = int(event - std::begin(kEvents));
    rc = kErrNone;
    if (index == 0) {
        uint32_t pixel = 0;
        if (!(rc = fields.ExtractInt(pixel, value, 0))) {
            // The pixel holds red, green and blue from the high byte down: 0xFF8000 gives 1.0,
            // about 0.502 and 0.0.
            float rgb[3] = {float((pixel >> 16) & 0xFF) / 255.0f, float((pixel >> 8) & 0xFF) / 255.0f,
                            float(pixel & 0xFF) / 255.0f};
            (void)SetBackboneData(kDataSetRGB, rgb, sizeof rgb);
            // The replay's transform keeps the same colour, so it has to be set together with the
            // one just sent.
            m_pEvents->transform.cColour.SetRGB(rgb[0], rgb[1], rgb[2]);
        }
    } else if (index == 1) {
        int32_t flag = 0;
        if (!(rc = fields.ExtractFlag(flag, value, 0)))
            (void)SetBackboneData(kDataAutoClean, &flag, sizeof flag);
    } else if (index == 2 || index == 3) {
        float real = 0;
        if (!(rc = fields.ExtractReal(real, value, 0))) {
            // Both settings, metallic and tool weight, pass through ClampUnit before they are
            // sent.
            real = ClampUnit(real);
            (void)SetBackboneData(index == 2 ? kDataMetallic : kDataToolWeight, &real, sizeof real);
        }
    } else {
        // The value is a setting id and a real separated by a comma. The missing comma has to be
        // caught first, because npos + 1 would wrap to 0 and the real would be read from the start
        // of the text.
        const size_t comma = CScriptFields::SettingComma(value);
        uint32_t id = 0;
        float real = 0;
        if (comma == std::u16string_view::npos)
            rc = kErrBadParam;
        else if (!(rc = fields.ExtractInt(id, value.substr(0, comma), 0)) &&
                 !(rc = fields.ExtractReal(real, value, comma + 1)))
            (void)ProcessToolPropChange(id, real, 1);
    }
    m_fReplaySending = 0;
    return 1;
}

// Sends one tool setting. With apply set, the change notice follows at once; without it, only a
// pending refresh is noted, so several settings can be sent before one refresh.
int CScriptManager::ProcessToolPropChange(uint32_t id, float value, int apply)
{
    // These three settings follow the scale of the replay: at a SizeFactor of 2 a recorded 10 is
    // sent as 20. Other ids go out with the value as recorded.
    if (id == 3000000060u || id == 3000000085u || id == 3000000100u)
        value *= m_pEvents->transform.SizeFactor();
    CToolBase::CSettingRecord record{id, value};
    m_fReplaySending = 1;
    (void)SetBackboneData(kDataToolProperty, &record, sizeof record);
    if (apply) {
        (void)SetBackboneData(kDataToolSettingsChanged, nullptr, 0);
        // The notice just sent also covers settings sent earlier without apply, so nothing remains
        // pending.
        m_pEvents->fToolRefreshPending = 0;
    } else {
        m_pEvents->fToolRefreshPending = 1;
    }
    m_fReplaySending = 0;
    return kErrNone;
}

// Looks the name up in the command table and lets the user interface run it. Commands outside the
// two ranges, and all commands when there is no interface, are skipped and reported as success.
int CScriptManager::ProcessTableCommand(std::u16string_view name, std::u16string_view type, std::u16string_view value)
{
    const gCString command = TextOf(std::u16string(name).c_str());
    const uint32_t id = cidPV3Commands::GetCommandIDForCommandString(command);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui || id == kNeverReplayed || id < kFirstCommand)
        return kErrNone;
    // kNoCommand is let through here only to be turned into kErrNone below, without a call to the
    // interface.
    if (id > kLastTier2 && id != cidPV3Commands::kNoCommand)
        return kErrNone; // stream commands come as binary blocks
    // Only the commands that edit the painting run from a script, each with
    // its value read into the record it takes; any other is passed over.
    const gCString typeText = id <= kLastTier1 ? gCString() : TextOf(std::u16string(type).c_str());
    // First-range commands get empty texts even if the script gives a type or value.
    const gCString valueText = id <= kLastTier1 ? gCString() : TextOf(std::u16string(value).c_str());
    const int rc = id == cidPV3Commands::kNoCommand
                       ? int(kErrNone)
                       : ui->ExecuteEventCommand(ECommandOrigin::kScript, command, typeText, valueText);
    // A command that refuses its parameters or reports itself as handled counts as success for the
    // replay; other codes are passed on.
    return rc == kErrBadParam || rc == kErrHandled ? int(kErrNone) : rc;
}

// Tries the kinds in a fixed order: data events by their whole name, then families by the
// beginning of the name, and the command table only for what is left.
int CScriptManager::ProcessEventCommand(std::u16string_view name, std::u16string_view type, std::u16string_view value)
{
    int rc = kErrNone;
    if (ProcessDataEvent(name, type, value, rc))
        return rc;
    const int family = ScriptEventFamily(name);
    if (family < 0)
        return ProcessTableCommand(name, type, value);
    // kind is just the family's name from the table, while name still holds the event's whole
    // text, which the readers need for its details.
    const std::u16string_view kind = kFamilies[size_t(family)];
    if (kind == u"SelectionPolygon")
        return ProcessSelectionPolygon(name);
    if (kind == u"LayerAdjustment")
        return ProcessLayerAdjustment(name);
    if (kind == u"LayerEffect")
        return ProcessLayerEffect(name, 0);
    // Comparing seven characters catches all four sticker families at once; kind tells
    // ReplayStickerEvent which one it is.
    if (kind.substr(0, 7) == u"Sticker")
        return ReplayStickerEvent(*this, kind, name);
    if (kind == u"SymmetryChange") {
        CDocument* document = CDocumentManager::RegisteredActive();
        // Without an active document this event fails with kErrBadParam, whereas a table command
        // without an interface is passed over.
        return document ? document->ReplaySymmetryChange(TextOf(std::u16string(name).c_str())) : int(kErrBadParam);
    }
    bool handled = false;
    rc = ProcessFamilyEvent(kind, name, handled);
    return handled ? rc : int(kErrNone);
}

// Finds the reader for a family and returns its code. handled tells a reader's result apart from
// the kErrNone of a family that has no reader.
int CScriptManager::ProcessFamilyEvent(std::u16string_view kind, std::u16string_view text, bool& handled)
{
    using Reader = int (CScriptManager::*)(std::u16string_view);
    struct SFamily {
        std::u16string_view kind;
        Reader read;
    };
    // kind is compared whole, so unlike in kFamilies the order is free here. Some families share a
    // reader, such as the three that change a reference image; the reader gets the full text and
    // can tell them apart by it.
    static constexpr SFamily kReaders[] = {
        {u"ToolPreset", &CScriptManager::ProcessToolPreset},
        {u"ToolSettingEffect", &CScriptManager::ProcessToolSettingEffect},
        {u"CloneSourceChange", &CScriptManager::ProcessCloneSourceChange},
        {u"LayerXForm", &CScriptManager::ProcessLayerXForm},
        {u"LayerName", &CScriptManager::ProcessLayerName},
        {u"PaperChange", &CScriptManager::ProcessPaperChange},
        {u"CanvasXForm", &CScriptManager::ProcessCanvasXForm},
        {u"PaintingResize", &CScriptManager::ProcessPaintingResize},
        {u"PaintingRotate90", &CScriptManager::ProcessPaintingRotate90},
        {u"CurrentGradient", &CScriptManager::ProcessGradient},
        {u"CurrentFillTexture", &CScriptManager::ProcessFillTexture},
        {u"NavierStokesVector", &CScriptManager::ProcessNavierStokesVector},
        {u"WarpVector", &CScriptManager::ProcessWarpVector},
        {u"TextLayerAutoAdded", &CScriptManager::ProcessTextLayerAutoAdded},
        {u"TextLayer", &CScriptManager::ProcessTextLayer},
        {u"ImportLayer", &CScriptManager::ProcessLayerImport},
        {u"SelectionQuad", &CScriptManager::ProcessSelectionQuad},
        {u"SelectionEllipse", &CScriptManager::ProcessSelectionEllipse},
        {u"SelectionMagicWand", &CScriptManager::ProcessSelectionWand},
        {u"SelectionPan", &CScriptManager::ProcessSelectionPan},
        {u"CustomGuide", &CScriptManager::ProcessGuideChange},
        {u"LoadReferenceImage", &CScriptManager::ProcessRefImageLoad},
        {u"DeleteReferenceImage", &CScriptManager::ProcessRefImageChange},
        {u"ShowReferenceImage", &CScriptManager::ProcessRefImageChange},
        {u"ReferenceImageXForm", &CScriptManager::ProcessRefImageChange},
        {u"Perspective", &CScriptManager::ProcessPerspectiveChange},
        {u"LoadTraceImage", &CScriptManager::ProcessTracingImageLoaded},
        {u"TracingXForm", &CScriptManager::ProcessTracingImageXForm},
        {u"FrisketLoaded", &CScriptManager::ProcessFrisketLoaded},
        {u"ShowFrisket", &CScriptManager::ProcessFrisketChange},
        {u"DeleteFrisket", &CScriptManager::ProcessFrisketChange},
        {u"FrisketXForm", &CScriptManager::ProcessFrisketChange},
    };
    handled = true;
    // Its method takes no text and so does not fit the Reader type, which keeps it out of the
    // table.
    if (kind == u"PaintingRotate180")
        return ProcessPaintingRotate180();
    if (kind == u"ExportLayer")
        return kErrNone; // recognised, and nothing to do
    for (const SFamily& family : kReaders)
        if (family.kind == kind)
            return (this->*family.read)(text);
    // Each family now in kFamilies has a reader or a branch of its own, so this is reached only by
    // one added there without either; ProcessEventCommand then passes the event over.
    handled = false;
    return kErrNone;
}
