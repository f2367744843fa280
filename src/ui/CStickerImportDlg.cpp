// The importer's life and its pictures: opening and closing over the main
// backdrop, the typed counts, pictures loaded into slots and emptied, a
// sheet taken apart and a sheet written.
#include "ui/CStickerImportDlg.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/CAppBase.h"
#include "stickers/CSticker.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerSheet.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>

CStickerImportDlg::CStickerImportDlg() = default;

CStickerImportDlg::~CStickerImportDlg()
{
    // The widgets call back into this window: they go with it.
    if (CWidget* root = Root()) {
        // The root leaves the modal stack before it is destroyed, so the stack is not left holding
        // a dead widget.
        CBackdrop::RemoveModal(root);
        if (CWidget* parent = root->Parent())
            (void)parent->RemoveChild(root, 0);
        else
            delete root;
    }
    ResetFiles();
}

CWidget* CStickerImportDlg::ControlRoot() { return Root(); }

int CStickerImportDlg::ProcessData(int id, const void* data, int64_t, int)
{
    if (id == kDataOpen)
        return DoStickerImportDialog();
    if (uint32_t(id) != CTxEdWidget::kEnterID && uint32_t(id) != CTxEdWidget::kFocusLostID)
        return kErrNone;
    // For these two messages data must point to a CWidget; the dynamic cast then filters out
    // anything that is not an edit field.
    const auto* field = dynamic_cast<const CTxEdWidget*>(static_cast<const CWidget*>(data));
    const uint32_t which = field ? field->ResourceID() : 0;
    // Comparing with the field found under this root rejects a field of another window that
    // happens to have the same ID.
    if (!Root() || (which != kColumns && which != kRows) || Root()->FindByID(which) != field)
        return kErrNone;
    TakeCount(which);
    // The other count is taken too, so that a number typed there but not yet confirmed is in the
    // grid before it is drawn.
    TakeCount(which == kColumns ? kRows : kColumns);
    (void)DrawGrid();
    return kErrNone;
}

int CStickerImportDlg::DoStickerImportDialog()
{
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    CBackdrop* backdrop = ui ? ui->MainBackdrop() : nullptr;
    if (!backdrop)
        return kErrNone;
    // The widgets are built on the first opening and reused afterwards, since Close merely hides
    // them.
    if (!Root())
        if (const int rc = SetupRoot())
            return rc;
    // Forgets the sheet taken apart or written earlier, so its file and identifier do not carry
    // over into the next one written. The pictures in m_Maker are not cleared here.
    m_LoadedFile = gCFRef();
    m_KeptID = CStickerSheetBase::SheetID{};
    (void)m_pRoot->SetVisibility(1, 1);
    m_pRoot->SetMeHighestPriority(1);
    if (CAppBase* app = CAppBase::m_pApp)
        app->DoSystemCursorTemp();
    // Taking the root off the modal stack first keeps it from being stacked twice when the dialog
    // is asked for while already open.
    CBackdrop::RemoveModal(m_pRoot);
    return backdrop->DoModal(m_pRoot);
}

void CStickerImportDlg::Close()
{
    // Balances the DoSystemCursorTemp call made on opening.
    if (CAppBase* app = CAppBase::m_pApp)
        app->EndSystemCursorTemp();
    if (CWidget* root = Root()) {
        CBackdrop::RemoveModal(root);
        (void)root->SetVisibility(0, 1);
    }
}

void CStickerImportDlg::ResetFiles()
{
    for (int slot = 0; slot < kSlots; ++slot)
        m_Maker.DeleteBlockImage(slot);
}

// A typed 0 or negative number becomes 1, and anything above kMaxCount becomes kMaxCount.
int32_t CStickerImportDlg::LimitCount(const gCString& text) { return std::clamp(text.Int32(), 1, kMaxCount); }

gCString CStickerImportDlg::CountText(uint32_t field) const
{
    auto* edit = Root() ? dynamic_cast<CTxEdWidget*>(Root()->FindByID(field)) : nullptr;
    return edit ? edit->String() : gCString();
}

void CStickerImportDlg::ShowCount(uint32_t field, int32_t count)
{
    gCString text;
    (void)text.Format(u"%d", int(count));
    if (auto* edit = Root() ? dynamic_cast<CTxEdWidget*>(Root()->FindByID(field)) : nullptr)
        (void)edit->SetText(text, 0, 1);
}

void CStickerImportDlg::TakeCount(uint32_t field)
{
    const gCString text = CountText(field);
    const int32_t count = LimitCount(text);
    // The field is rewritten only when the limit changed the number, so acceptable text stays
    // exactly as typed.
    if (text.Int32() != count)
        ShowCount(field, count);
    // The grid is set as a pair, so the axis that was not edited is read back and passed on
    // unchanged.
    const gCPoint grid = m_Maker.Grid();
    m_Maker.SetGrid(field == kColumns ? gCPoint{count, grid.y} : gCPoint{grid.x, count});
}

gCString CStickerImportDlg::PathText(int slot) const
{
    auto* text = Root() ? dynamic_cast<CTxWidget*>(Root()->FindByID(kPathText + uint32_t(slot))) : nullptr;
    return text ? text->String() : gCString();
}

void CStickerImportDlg::SetPathText(int slot, const gCString& text)
{
    if (auto* label = Root() ? dynamic_cast<CTxWidget*>(Root()->FindByID(kPathText + uint32_t(slot))) : nullptr)
        (void)label->SetText(text, 0, 1);
}

int CStickerImportDlg::LoadImage(gCStream& stream, int slot, const gCString& name)
{
    // On a read error the label, highlight and preview are left alone; they change only once the
    // picture is in its slot.
    if (const int rc = m_Maker.ReadBlockImage(stream, slot))
        return rc;
    Highlight(slot);
    SetPathText(slot, name);
    return UpdatePreview(slot);
}

int CStickerImportDlg::DeleteImage(int slot)
{
    // A slot out of range is ignored and counts as success.
    if (slot < 0 || slot >= kSlots)
        return kErrNone;
    m_Maker.DeleteBlockImage(slot);
    Highlight(slot);
    SetPathText(slot, gCString());
    return UpdatePreview(slot);
}

int CStickerImportDlg::ImportSticker(const CStickerSheet& sheet, const gCFRef& file)
{
    // A sheet too large to take apart leaves the pictures as they were.
    if (const int rc = m_Maker.Import(sheet))
        return rc;
    // All labels are emptied first, so paths of pictures loaded earlier do not remain; the slots
    // that hold a picture after the import are labelled further down.
    for (int slot = 0; slot < kSlots; ++slot)
        SetPathText(slot, gCString());
    m_KeptID = sheet.ID();
    m_LoadedFile = file;
    const gCPoint grid = m_Maker.Grid();
    ShowCount(kColumns, grid.x);
    ShowCount(kRows, grid.y);
    // The slot of the last sticker image in sticker order is shown.
    int last = -1;
    // A later sticker overrides an earlier one whatever the slot number: if sticker 0 has images
    // in slots 0 and 2 and sticker 1 only in slot 1, last ends as 1.
    for (int index = 0; index < sheet.StickerCount(); ++index)
        if (const CSticker* sticker = sheet.Sticker(index))
            for (int slot = 0; slot < kSlots; ++slot)
                if (sticker->Image(slot))
                    last = slot;
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_Maker.BlockImage(slot))
            SetPathText(slot, AppString(kStrImported));
    if (last < 0)
        return kErrNone;
    Highlight(last);
    return UpdatePreview(last);
}

// The target is taken by value because its type is changed here; the caller's reference keeps its
// own.
int CStickerImportDlg::WriteSheet(gCFRef target)
{
    CStickerSheet sheet;
    // Converting before the file is opened means that pictures which cannot form a sheet leave the
    // target untouched.
    if (const int rc = m_Maker.Convert(sheet))
        return rc;
    (void)target.SetType(AppString(kStrSuffix), 1, 0);
    // This runs after the suffix is set, so the identifier is chosen against the final file name.
    // The result is kept and passed in again by the next write.
    m_KeptID = CStickerSheetMaker::IdentifierFor(&m_LoadedFile, target, m_KeptID);
    sheet.SetID(m_KeptID);
    gCFile file;
    int rc = file.Open(&target, kOpenWriteNew);
    if (rc == kErrNone)
        rc = sheet.SaveData(file, 1);
    // The file is closed even after a failed save, and an error from closing counts only if
    // nothing failed earlier.
    if (const int closed = file.Close(); rc == kErrNone)
        rc = closed;
    if (rc != kErrNone)
        return rc;
    // Reached only after a complete write. The rescan request goes out before the notice that the
    // library changed, so the notice's receivers are told after the rescan was asked for.
    m_SheetFile = target;
    (void)SetBackboneData(int(CStickerManager::kDataRescan), nullptr, 0);
    (void)SetUIData(kDataLibraryChanged, this, -1);
    return kErrNone;
}
