#pragma once
#include "base/CPixel.h"
#include "base/gCFRef.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "stickers/CStickerSheetMaker.h"
#include "ui/CPV3UIBaseObject.h"
#include <cstdint>
#include <memory>

class CImWidget;
class CRoRectWidget;
class CShinyWidget;
class CStickerSheet;
class CTxWidget;
class gCStream;

// The sticker importer: a window drawn over the main backdrop, built in
// code, modal while it is up. Like the sheet creator it holds one picture
// of the whole sheet per image slot of a sticker, cuts them along a grid of
// typed counts into stickers and writes a sheet file chosen in a save
// chooser; it can also take a sheet file back apart. The one window lives
// for the rest of the run, so its pictures, counts and place are still
// there at the next opening.
class CStickerImportDlg : public CPV3UIBaseObject {
public:
    static constexpr int kSlots = CStickerSheetMaker::kSlots;
    // The notice that opens the window.
    static constexpr int kDataOpen = int(0xff0010ff);
    // The notice after a sheet is written, so that the sticker browser
    // reads the folder it shows again (value -1: no category named).
    static constexpr int kDataLibraryChanged = int(0xff00110c);
    // Typed counts of columns and rows are kept inside 1 to 30.
    static constexpr int32_t kMaxCount = 30;
    enum EWidget : uint32_t {
        kRoot = 0x73746B49,      // 'stkI'
        kPreview = 0x73697070,   // 'sipp'
        kGrid = 0x73696777,      // 'sigw'
        kPathBox = 0x73697870,   // 'sixp' + slot
        kPathText = 0x73697074,  // 'sipt' + slot
        kLoadButton = 0x73697062, // 'sipb' + slot
        kColumns = 0x73696764,   // 'sigd'
        kRows = 0x73696765,      // 'sige'
        kOK = 0x73694F4B,        // 'siOK'
        kCancel = 0x73694E4F,    // 'siNO'
        kLoadSheet = 0x73694C53, // 'siLS'
    };
    static constexpr uint32_t kImageLocation = 0xff00410c, kSheetLocation = 0xff004105;
    static constexpr uint32_t kStrTitle = 3000000494u, kStrUpper = 3000000504u, kStrBase = 3000000505u,
                              kStrFirstKind = 3000000506u, kStrLoadSheet = 3000000510u, kStrColumns = 3000000511u,
                              kStrRows = 3000000512u, kStrOK = 3000000016u, kStrCancel = 3000000015u,
                              kStrSuffix = 212u, kStrDefaultFile = 219u, kStrImported = 128698u;
    // The failures the window shows.
    static constexpr uint32_t kStrNotOpened = 128694u, kStrNotAnImage = 3000000239u, kStrNotSaved = 128692u,
                              kStrTooSmall = 128697u;

    CStickerImportDlg();
    ~CStickerImportDlg() override;

    // kDataOpen opens the window; Return in a count field or the field
    // losing the keyboard takes both counts. 0, or the opening's failure.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;
    CWidget* ControlRoot() override;

    int DoStickerImportDialog();
    // Builds the widgets once: 0, or 5 (nothing is kept) or the folder's failure.
    int SetupRoot();
    void ResetFiles();
    // Hides the window and hands the pointer and keys back.
    void Close();

    // A picture file into the slot, which is shown, its row naming the
    // file: 0, 17 for no picture, or the decoder's failure (the slot keeps
    // its picture).
    int LoadImage(gCStream& stream, int slot, const gCString& name);
    int DeleteImage(int slot);
    // Fills the window from a sheet read from the file.
    int ImportSticker(const CStickerSheet& sheet, const gCFRef& file);
    // Cuts the pictures and writes the sheet into the file (given the
    // sheet suffix): 0, 2 when the pictures are too small for the grid, or
    // the failure. The library is told of a written sheet.
    int WriteSheet(gCFRef target);
    // A count field's text as a count: its number limited to 1 to 30.
    static int32_t LimitCount(const gCString& text);
    // The alpha of the empty preview at a pixel of a w by h preview: a
    // soft cross along both diagonals.
    static uint8_t BlankAlpha(int32_t x, int32_t y, int32_t w, int32_t h);

    // The button's action, as a release over it runs it (ctrl: held down).
    int ButtonAction(uint32_t id, bool ctrl);
    void Highlight(int slot);

    CWidget* Root() const { return m_RootLife.expired() ? nullptr : m_pRoot; }
    const CStickerSheetMaker& Maker() const { return m_Maker; }
    int Highlighted() const { return m_nHighlighted; }
    gCString PathText(int slot) const;
    gCString CountText(uint32_t field) const;
    const gCRect& PreviewRect() const { return m_rcPreview; }
    const CStickerSheetBase::SheetID& KeptID() const { return m_KeptID; }
    const gCFRef& SheetFile() const { return m_SheetFile; }

private:
    int BuildRows(CWidget& root, float x0, float top);
    int BuildCounts(CWidget& root, float y);
    int BuildButtons(CWidget& root, float rootWidth);
    int BuildFrame(CWidget& root);
    // One shiny button on the place (interface units in the root), looking
    // raised by the depth, with its label and shadow: 0, 5 or the face's failure.
    int SetupShiny(CWidget& root, const gCRect& place, float radius, float depth, uint32_t id, const gCString& label,
                   float fontSize, CPixel colour);
    int UpdatePreview(int slot);
    int SetPreviewBlank(int redraw);
    int DrawGrid();
    void SetPathText(int slot, const gCString& text);
    void ShowCount(uint32_t field, int32_t count);
    // Reads the field, sets its count and shows the limited value.
    void TakeCount(uint32_t field);
    int ChooseAndLoadImage(int slot);
    int ChooseAndLoadSheet();
    int ChooseAndSave();
    void InitialFiles();

    static int DragProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PathClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int ShinyButtonDown(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int FieldMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value);
    void DragWindow();
    // The press feedback of a held button: whether the release was over it.
    bool TrackPress(CShinyWidget& button);

    CWidget* m_pRoot = nullptr; // the backdrop's, while m_RootLife lasts
    std::weak_ptr<int> m_RootLife;
    CStickerSheetMaker m_Maker;
    int m_nHighlighted = -1;
    gCRect m_rcPreview{0, 0, 0, 0}; // interface units, in the root
    gCFRef m_SheetFile;
    gCFRef m_LoadedFile;
    CStickerSheetBase::SheetID m_KeptID{};
};
