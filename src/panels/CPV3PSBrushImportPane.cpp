/*
 * Lists the brushes of a brush file as rows with a tip picture and a name, and turns the selected
 * ones into sticker spray presets or hands their tips to a target. Showing the pane loads the
 * set-up data and fills m_aBrushes, from which the rows are built. Closing it with OK picks one of
 * the two outcomes by the set-up's mode. Rows and selection refer to brushes by their index in
 * m_aBrushes, so that list must not be reordered while rows stand.
 */
#include "panels/CPV3PSBrushImportPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ResourcePane.h"
#include "collections/CPV3ToolPreset.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav.h"
#include "raster/CStretcher.h"
#include "stickers/CStickerGun.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <memory>

namespace {

// The layout, in interface units.
constexpr float kRowHeight = 52, kTipSide = 44;
constexpr float kNameSize = 13;

// The tip dark on light, as the rows and the presets' icons show it.
std::unique_ptr<CImage> TipPicture(const CImage8& tip, int32_t w, int32_t h)
{
    // The tip is scaled to the asked size. Null comes back when the picture cannot be made, and
    // the callers then go on without it.
    auto picture = std::make_unique<CImage>(w, h);
    if (!picture->IsValid() ||
        CStretcher::StretchBlit(picture.get(), const_cast<CImage8*>(&tip), 1) != kErrNone)
        return nullptr;
    CImNav nav(picture.get());
    for (int32_t y = 0; y < h; ++y) {
        // The exclusive-or inverts the three colour bytes and leaves the top byte alone:
        // 0xFF202020 becomes 0xFFDFDFDF.
        CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < w; ++x)
            row[x].m_nValue ^= 0x00FFFFFFu;
    }
    return picture;
}

// These characters are cut from the ends of a name only. The backslash is not among them because
// PresetFileName strips it in a pass of its own.
bool IsTrimmed(uint16_t unit)
{
    return unit == '/' || unit == '?' || unit == '.' || unit == '%' || unit == '|' || unit == '<' || unit == '>' ||
           unit == ':' || unit == '"';
}

gCString TrimEnds(const gCString& text, bool (*cut)(uint16_t))
{
    const uint16_t* units = text.Units();
    int64_t first = 0, last = text.Length();
    // The range from first up to, but not including, last shrinks from both sides. A text made
    // wholly of cut characters ends with first equal to last and gives an empty result.
    while (first < last && cut(units[first]))
        ++first;
    while (last > first && cut(units[last - 1]))
        --last;
    return text.GetMid(first, last - first);
}

} // namespace

CPV3PSBrushImportPane::CPV3PSBrushImportPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
}

CPV3PSBrushImportPane::~CPV3PSBrushImportPane() = default;

gCString CPV3PSBrushImportPane::PresetFileName(const gCString& brushName, const gCString& suffix)
{
    // Backslashes go first, then the other characters: \.Soft: becomes .Soft: and then Soft. If
    // nothing is left, the result is the suffix alone.
    const gCString trimmed = TrimEnds(TrimEnds(brushName, [](uint16_t u) { return u == '\\'; }), &IsTrimmed);
    // A name from a file never names another folder: separators and
    // control characters inside it become plain characters.
    return (trimmed.IsEmpty() ? trimmed : CPV4AddToCategoryDialog::SafeName(trimmed)) + suffix;
}

// Finds a name that is free at this moment but does not create the file. The caller has to write
// it before asking for the next one, or two brushes of the same name would get the same file.
int CPV3PSBrushImportPane::FreeFileFor(const gCFolderRef& folder, const gCString& fileName, gCFRef& file)
{
    if (const int rc = CPV4AddToCategoryDialog::FileInFolder(folder, fileName, file))
        return rc;
    if (!file.Exists())
        return kErrNone;
    // A dot at the very start does not count as the beginning of a suffix; such a name is numbered
    // at its end.
    const long long dot = fileName.FindFromEnd(TextOf(u"."));
    const gCString stem = dot > 0 ? fileName.GetLeft(dot) : fileName;
    const gCString suffix = dot > 0 ? fileName.GetMid(dot, fileName.Length() - dot) : gCString();
    // If Soft.abc is taken, Soft 1.abc and Soft 2.abc are tried, and so on up to kMaxNameCounter.
    // When all are taken, the result is kErrFileExists and file still holds the last name tried.
    for (int32_t n = 1; n <= kMaxNameCounter; ++n) {
        const gCString numbered = stem + TextOf(u" ") + gCString((long long)n) + suffix;
        if (const int rc = CPV4AddToCategoryDialog::FileInFolder(folder, numbered, file))
            return rc;
        if (!file.Exists())
            return kErrNone;
    }
    return kErrFileExists;
}

int CPV3PSBrushImportPane::PrepareForShow(int, int, int64_t value)
{
    // The set-up data arrives as an address in the integer argument. Load copies its fields, so
    // the structure itself need not outlive the call.
    return Load(reinterpret_cast<const CPV6PSBrushImportPaneSetupData*>(intptr_t(value)));
}

int CPV3PSBrushImportPane::Load(const CPV6PSBrushImportPaneSetupData* setup)
{
    // The list is emptied before the null test, so even a failed load leaves no brushes from an
    // earlier file.
    m_aBrushes.clear();
    if (!setup)
        return kErrBadParam;
    m_Setup.m_nMode = setup->m_nMode;
    // Only the pointer is kept, so the target has to live until the pane has closed.
    m_Setup.m_pTarget = setup->m_pTarget;
    m_Setup.m_File = setup->m_File;
    // A file that does not exist is no error here: the pane then shows an empty list.
    if (m_Setup.m_File.Exists())
        if (const int rc = ReadBrushFile())
            return rc;
    return UpdateListContents(m_aBrushes.size());
}

// A file read only in part shows what was read after telling the user.
int CPV3PSBrushImportPane::ReadBrushFile()
{
    gCFile file;
    int rc = file.Open(&m_Setup.m_File, kOpenReadOnly);
    if (rc == kErrNone)
        rc = CPSBrushImport::GetBrushList(file, m_aBrushes);
    // The read error is reported but not returned. With no brushes read, the method still succeeds
    // and the pane opens empty.
    if (rc != kErrNone)
        ReportError(rc, AppString(kStrNotRead));
    if (!m_aBrushes.empty())
        return CPSBrushImport::FixDefaultNames(m_aBrushes, m_Setup.m_File.FileName());
    return kErrNone;
}

// Returns the height the row takes up, or -1 when the row cannot be made.
float CPV3PSBrushImportPane::AddRow(size_t index, float y)
{
    const CPSBrushImport::CPSBrushStruct& brush = m_aBrushes[index];
    CRoRectWidget* row = NewRow(kRow, y, kRowHeight);
    if (!row)
        return -1;
    // A missing or unusable tip does not fail the row, which then has just its name. The tip is
    // scaled to the picture's real pixel size, which may differ from the 44 units of the layout.
    if (auto* picture = PlaceWidget<CImWidget>(row, kRowPicture, 4, 4, kTipSide, kTipSide);
        picture && brush.m_pImage && brush.m_pImage->IsValid() && picture->Image())
        if (std::unique_ptr<CImage> tip = TipPicture(*brush.m_pImage, picture->Image()->Width(),
                                                     picture->Image()->Height()))
            (void)CStretcher::StretchBlit(picture->Image(), tip.get(), 0);
    (void)PlaceTextLabel(row, kRowName, brush.m_sName, kTipSide + 12, 0, kListWidth - kTipSide - 16, kRowHeight,
                         kNameSize);
    return FinishRow(row, index) == kErrNone ? kRowHeight : -1;
}

int CPV3PSBrushImportPane::LocalCloseModalPane(int result)
{
    // Any close other than OK, and an empty list, makes nothing. The results of the two outcomes
    // are dropped, so a failure there does not come back as an error of closing.
    if (result != kResultOK || !HasRows())
        return kErrNone;
    if (m_Setup.m_nMode == CPV6PSBrushImportPaneSetupData::kTipsToTarget)
        (void)CreateBitmapArray();
    else if (m_Setup.m_nMode == CPV6PSBrushImportPaneSetupData::kSprayPresets)
        (void)CreateStickerSprayPresets();
    return kErrNone;
}

// The current group of the preset pane when it shows one, else the spray
// presets' own folder.
bool CPV3PSBrushImportPane::SpraySheetFolder(gCFolderRef& folder)
{
    CPV3PresetManager* presets = CPV3PresetManager::Current();
    CPV3ResourceCollection* collection = presets ? presets->GetCollectionForTool(kCmdStickerSpray, 1) : nullptr;
    if (!collection)
        return false;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (auto* pane = ui ? dynamic_cast<CPV3ResourcePane*>(ui->GetPanel(int32_t(kPresetPane), nullptr, 0, nullptr))
                        : nullptr) {
        // If the current group has no existing folder, the search falls through and the
        // collection's user folder overwrites this value.
        pane->FolderForCurrentGroup(&folder);
        if (folder.Exists())
            return true;
    }
    if (!collection->UserFolder() || !collection->UserFolder()->Exists())
        return false;
    folder = *collection->UserFolder();
    return true;
}

int CPV3PSBrushImportPane::CreateStickerSprayPresets()
{
    gCFolderRef folder;
    if (!SpraySheetFolder(folder))
        return kErrNone;
    // However many presets fail, the user gets one message.
    if (WriteSprayPresets(folder) > 0)
        ReportError(kErrCreateObject, AppString(kStrNotRead));
    CPV3PresetManager* presets = CPV3PresetManager::Current();
    // The rescan comes after the writing and also runs after failures, so that the presets that
    // were written are found.
    if (CPV3ResourceCollection* collection = presets ? presets->GetCollectionForTool(kCmdStickerSpray, 0) : nullptr)
        (void)collection->RescanCollection();
    return kErrNone;
}

int32_t CPV3PSBrushImportPane::WriteSprayPresets(const gCFolderRef& folder)
{
    // One spray object serves all the brushes, and SetStickerSpray loads it anew for each before
    // its preset is written.
    CStickerGun spray;
    const gCString suffix = AppString(CPV3PresetManager::kStrSuffix);
    int32_t failures = 0;
    for (const size_t i : SelectedItems()) {
        // An index beyond the list is passed over without counting as a failure.
        if (i >= m_aBrushes.size())
            continue;
        const CPSBrushImport::CPSBrushStruct& brush = m_aBrushes[i];
        // A brush without a usable tip makes no preset: it would paint nothing.
        CPV3ToolPreset preset;
        gCFRef file;
        gCMemFile bytes;
        // The spray is set up before a file name is looked for. The icon code below reads
        // brush.m_pImage without testing it, so it relies on a brush without an image having been
        // turned away here.
        if (CPSBrushImport::SetStickerSpray(spray, brush) != kErrNone ||
            FreeFileFor(folder, PresetFileName(brush.m_sName, suffix), file) != kErrNone) {
            ++failures;
            continue;
        }
        // The icon keeps the tip's own size. It is optional: without it the preset is still
        // written.
        if (std::unique_ptr<CImage> icon = TipPicture(*brush.m_pImage, brush.m_pImage->Width(),
                                                      brush.m_pImage->Height()))
            (void)preset.SetIcon(icon.get());
        // The preset is built in memory first, so a preset that cannot be written never reaches
        // the disk as a partial file.
        if (preset.WritePreset(&bytes, &spray) != kErrNone || gCFileIO::SaveMemFile(&bytes, &file) != kErrNone)
            ++failures;
    }
    return failures;
}

int CPV3PSBrushImportPane::CreateBitmapArray()
{
    if (!m_Setup.m_pTarget)
        return kErrBadParam;
    // The target reads the tips while it is told; the copies stay the pane's.
    CPSBrushImport::BrushList tips;
    for (const size_t i : SelectedItems()) {
        if (i >= m_aBrushes.size() || !m_aBrushes[i].m_pImage)
            continue;
        // The name, the spacing and a duplicate of the image are taken over; the other fields of
        // the copy keep their defaults.
        CPSBrushImport::CPSBrushStruct tip;
        tip.m_sName = m_aBrushes[i].m_sName;
        tip.m_nSpacing = m_aBrushes[i].m_nSpacing;
        tip.m_pImage = m_aBrushes[i].m_pImage->Duplicate();
        // A tip whose image could not be duplicated is left out, so the target may get fewer tips
        // than were selected, or an empty list.
        if (tip.m_pImage && tip.m_pImage->IsValid())
            tips.push_back(std::move(tip));
    }
    (void)m_Setup.m_pTarget->ProcessData(kDataTips, static_cast<gCCmdTarget*>(this), int64_t(intptr_t(&tips)), 1);
    return kErrNone;
}
