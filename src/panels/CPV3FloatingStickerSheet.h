#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "stickers/CStickerManager.h"
#include "ui/CPV5Pane.h"
#include "ui/IStickerSheetPane.h"

class CImage;
class CImWidget;
class CPV4ToggleControl;
class CStickerSheet;

// One sticker sheet in a small floating pane, every sticker at its place on
// the sheet. A click on a sticker places it where the sticker manager
// chooses; a press dragged 4 points or more peels it: it curls up from its
// corner, follows the pointer over the painting and lands where the button
// goes up. Each placed sticker gets a sticker layer of its own. The toggle
// under the sheet says whether placed stickers cast a drop shadow, and the
// title bar's menu sends the sheet to a collaboration contact.
class CPV3FloatingStickerSheet : public CPV5Pane, public IStickerSheetPane {
public:
    static constexpr int32_t kPanelID = 119200;
    enum EWidget : uint32_t { kContainer = 119201, kSticker = 119204, kShadowLine = 119208, kPeeled = 119205 };
    // The title bar's menu and its list of contacts (item ids: contact ids).
    static constexpr uint32_t kTitlebarMenu = 119209, kContactsMenu = 160132, kStrNoContacts = 3000000973u;
    // The shadow toggle's id and label; the failure to place a sticker.
    static constexpr uint32_t kShadowToggle = 3000000143u, kStrPlaceFailed = 3000000232u;
    // UI data: the pane was shown (1) or hidden (0); the pane empties itself.
    static constexpr int kDataShown = int(0xFF001144), kDataEmpty = int(0xFF0010FD);
    // A sheet is shown no larger than this square, in a pane no smaller.
    static constexpr int kFitSide = 600, kLeastSide = 180;
    // The frame below the sheet (the shadow toggle's row) and beside it.
    static constexpr int kExtraHeight = 45, kExtraWidth = 2;
    // How far a press must move to peel, and how long the curl runs.
    static constexpr float kPeelDistance = 4.0f;
    static constexpr uint32_t kCurlMs = 280;
    // The position that lets the sticker manager choose the place.
    static constexpr int32_t kChooseThePlace = -10000;
    // The largest size a peeled sticker is drawn at.
    static constexpr float kLargestPeelSize = 300.0f;

    // The sheet fitted into the square: its shown size, its scale and the
    // pane's content size.
    struct SLayout {
        gCPoint m_szShown{0, 0};
        float m_rScale = 1.0f;
        gCPoint m_szContent{kLeastSide, kLeastSide};
    };
    static SLayout Fit(gCPoint sheetSize);
    // One frame of the curl: the curl image rewritten from the source (the
    // two share their bottom-right corner) with the flap lifted by p pixels.
    static void CurlFrame(CImage& curl, const CImage& source, int p);
    // The colour of the flap's back for a source pixel: red and green moved
    // toward 200 and blue toward 224 (a pixel of exactly that colour stays).
    static CPixel FlapColour(CPixel source);

    CPV3FloatingStickerSheet();
    ~CPV3FloatingStickerSheet() override;

    bool ShowsSheet(const CStickerSheetBase::SheetID& id) const override { return id == m_ID; }
    const gCString& SheetName() const { return m_sName; }
    // The drop shadow placed stickers get: the toggle's state, on without one.
    bool ShadowOn() const;

    // Places sticker `index` at the canvas point, or with kChooseThePlace
    // where the manager chooses, on a new sticker layer. 0: failures are
    // reported to the user.
    int AddStickerToCanvas(int index, gCPoint position);
    // The peel of the sticker under the pressed button: 2 when it placed
    // or tried to place the sticker, 0 when the press ended as a click.
    int PeelSticker(CPV3Control* control);
    // The curl of the sticker's corner over the source, 280 ms long.
    static int DoPageCurl(CImWidget* curl, const CImage* source);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int DoPostHideOperations(int64_t value) override;
    int DoPostShowOperations() override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;

private:
    CStickerSheet* Sheet() const;
    int AddStickerWidget(CWidget* container, const CStickerSheet& sheet, int index, float scale);
    int AddShadowToggle(const CStickerSheet& sheet, int top);
    // The sticker drawn as the peel shows it, or null.
    std::unique_ptr<CImage> RenderPeeled(int index, bool shadow) const;
    // The curl over the sticker's widget, when it is an image widget.
    void Curl(CWidget* widget);
    // The peeled image follows the pointer over the main window until the
    // button goes up: where it went up, in the main window's pixels.
    gCPoint DragOverWindow(const CImage& peeled);

    CStickerSheetBase::SheetID m_ID{};
    gCString m_sName;
    CPV4ToggleControl* m_pShadowToggle = nullptr; // owned by the pane's controls
};
