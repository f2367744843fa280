#pragma once
#include "base/gCFRef.h"
#include "base/gCGeometry.h"
#include "stickers/CStickerSheet.h"
#include "stickers/CStickerSheetMaker.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CFrameWidget;
class CImWidget;
class CPV3PopupListControl;
class CPV3ResourceCategory;
class CPV3ResourceCollection;
class CTxEdWidget;
class gCStream;

// The sticker sheet creator: a modal dialog with one entry per image slot
// of a sticker (the colour, height, gloss and metal maps of the upper and
// the base layer). Into each entry the user loads a picture of the whole
// sheet for that slot; a grid of columns and rows cuts the pictures into
// stickers. OK writes the sheet, under the typed name, into the user's part
// of the chosen category (asking before it replaces a file or stands in for
// an installed sheet) and tells the sticker library and the browser. A
// sheet loaded back and written over its own file keeps its identifier, so
// stickers placed from it stay valid.
class CPV3StickerCreatorDialog : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 128600;
    enum EWidget : uint32_t {
        kSheetFlag = 128601, kDragImage = 128612, kCategoryPopup = 128614, kNameLabel = 128617, kNameField = 128618,
        kPreview = 128620, kGridOverlay = 128621, kColumnsSlider = 128630, kRowsSlider = 128631,
        kKindLabel = 128641, kThumbnailButton = 128642, kThumbnail = 128643, kMarker = 128644, kLoadButton = 128645,
        kDeleteButton = 128646, kFirstEntry = 128660,
    };
    static constexpr int32_t kCategoryList = 128616, kTitlebarMenu = 100038;
    static constexpr int32_t kItemLoadSheet = 3000000510, kItemAddCategory = 3001000231;
    // The questions before a file is replaced or an installed sheet has a
    // user copy made in its place.
    static constexpr int32_t kQuestionReplace = 3000000472, kQuestionUserCopy = 3000000492;
    static constexpr uint32_t kStrTitle = 3000000494u, kStrDefaultName = 3000000499u, kStrColumns = 3000000511u,
                              kStrRows = 3000000512u, kStrUpper = 3000000504u, kStrBase = 3000000505u,
                              kStrColour = 3000000506u, kStrSheetFlag = 3000000143u, kStrNameEmpty = 3000000252u,
                              kStrReplaceText = 3000000502u, kStrReplace = 3000000471u, kStrUserCopyText = 3000000493u,
                              kStrOK = 3000000016u, kStrCancel = 3000000015u, kStrNoCategories = 3000000278u,
                              kStrNotAnImage = 3000000239u, kStrDelete = 3000000287u, kStrLoad = 128690u,
                              kStrNotSaved = 128692u, kStrNoCategory = 128693u, kStrNotOpened = 128694u,
                              kStrName = 128695u, kStrSuffix = 212u,
                              kStrNotCopied = 3000000250u;
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u;
    static constexpr uint32_t kImageLocation = 0xff004112u;
    // The notices after a sheet is written: the browser shows the category
    // (value: its UID), a floating sheet of the identifier shows it again.
    static constexpr int kDataCategoryFilled = int(0xff00110c), kDataSheetRewritten = int(0xff001111);
    static constexpr int kSlots = CStickerSheetMaker::kSlots;

    CPV3StickerCreatorDialog();
    ~CPV3StickerCreatorDialog() override;

    // The image slot of an entry id, or -1.
    static int SlotOf(int32_t entryID);

    // Reads a picture into the slot's entry and selects it: 0, 17 when the
    // stream is no picture, or the decoder's error (the entry keeps its
    // picture).
    int AssignImageToEntry(gCStream& stream, int slot, int select);
    // Empties the slot's entry; the selection falls back when it was selected.
    void DeleteBlockImage(int slot);
    void SelectBlock(int slot, int redraw);
    int SelectedBlock() const { return m_nSelected; }
    // A copy of one entry's picture becomes another's, which is selected.
    int CopyBlockImage(int source, int target);
    // The columns or rows slider moved to the position.
    void SetCount(int32_t sliderID, float position);
    // Fills the dialog from a sheet (its pictures, grid and identifier).
    int ImportSticker(const CStickerSheet& sheet, const gCFRef* file);
    // The checks OK, Return and Enter run: kErrHandled keeps the dialog up
    // (a question is asked, or the category has no user folder); otherwise
    // it closes, with a sheet to make when Approved().
    int CheckDataBeforeApply();
    int Approved() const { return m_fApproved; }
    const gCFRef& SheetFile() const { return m_Target; }
    // Converts and writes the sheet to the target: 0 or the failure, which
    // the user has been shown.
    int CreateStickerSheet();

    const CStickerSheetMaker& Maker() const { return m_Maker; }
    CTxEdWidget* NameEdit() const;
    CPV3PopupListControl* CategoryPopup() const;
    CPV3ResourceCollection* Collection();
    // The grid lines over the preview, in the overlay's interface units.
    const std::vector<gCRect>& GridLines() const { return m_aGridLines; }
    const gCRect& PreviewRect() const { return m_rcPreview; }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;
    int DoPostHideOperations(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    int BuildEntries();
    int BuildEntry(int slot, float y);
    int BuildPreview(float x);
    int BuildFields(float x, float y);
    CWidget* Entry(int slot) const;
    void UpdateEntry(int slot);
    int EntryAt(gCPoint desktop) const;
    CImWidget* ShowDragImage(CImWidget& picture);
    void UpdatePreview();
    void DrawGrid();
    // The collection's categories in the popup, the one of the UID chosen.
    int UpdateCategoryList(int32_t uid);
    int LoadImageForEntry(int slot);
    int LoadSheet();
    int AddCategory(const gCString& name);
    int Ask(int32_t title, const gCString& message, uint32_t yes);
    CPV3ResourceCategory* ChosenCategory();
    // The file of the name in the category's user folder, kept inside it.
    int UserFileFor(CPV3ResourceCategory& category, const gCString& name, gCFRef& file);
    void Refuse(int code, uint32_t text);
    void Announce(const CStickerSheet::SheetID& id);

    CStickerSheetMaker m_Maker;
    int m_nSelected = -1;
    CImWidget* m_pPreview = nullptr;   // the pane's
    CFrameWidget* m_pGrid = nullptr;   // the pane's
    gCRect m_rcPreview{0, 0, 0, 0};    // interface units, in the preview
    std::vector<gCRect> m_aGridLines;  // interface units, in the overlay
    gCFRef m_Target;
    std::unique_ptr<gCFRef> m_pKeptFile;
    CStickerSheet::SheetID m_KeptID{};
    int32_t m_nCategoryUID = -1;
    int32_t m_fApproved = 0;
    int32_t m_fSheetFlag = 1;
};
