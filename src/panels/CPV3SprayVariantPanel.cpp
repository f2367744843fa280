// The spray variant panel: its frame, grid of pips, overlay and captions.
#include "panels/CPV3SprayVariantPanel.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "raster/CCircle.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stickers/CStickerGun.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Label.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include "widgets/CWidgetEffectShadow.h"
#include <algorithm>
#include <memory>

namespace {

// Interface units: a pip's cell, its dial's inset, the room the overlay's
// labels take beside the grid, the options button and the notice.
constexpr float kCell = 16, kDialInset = 1, kOverlayRoom = 62, kButtonSide = 20,
                kNoticeWidth = 260, kNoticeHeight = 60, kCaptionText = 11;
constexpr uint32_t kDark = 0xFF343434u, kSocket = 0xFFD4D4D4u;

// A null parent gives null, so callers can look up a part and test the result once.
CWidget* Part(CWidget* content, uint32_t id) { return content ? content->FindByID(id) : nullptr; }

// A shadow under the widget and a soft light from below between it and its children.
bool Dress(CWidget& label)
{
    auto gloss = std::make_unique<CWidgetEffectGradient>();
    gloss->Gradient() = CGradient(CPixel(0xFF000000u), CPixel(0xFFFFFFFFu));
    (void)gloss->SetOpacity(25, 0);
    auto shadow = std::make_unique<CWidgetEffectShadow>();
    shadow->ShadowRadius(4.0f * label.UIScale(), 0);
    (void)shadow->ShadowOffset(gCPoint{2, 2}, 0);
    (void)shadow->SetOpacity(120, 0);
    // The widget owns an effect once adding it has worked, so the pointer is released just then.
    // On failure the unique_ptr still frees it.
    if (label.AddEffectB(gloss.get(), 1, 0) != kErrNone)
        return false;
    (void)gloss.release();
    if (label.AddEffectU(shadow.get(), 0, 0) != kErrNone)
        return false;
    (void)shadow.release();
    return true;
}

} // namespace

CPV3SprayVariantPanel::CPV3SprayVariantPanel()
{
    // The title string has the same number as the panel.
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
}

CPV3SprayVariantPanel::~CPV3SprayVariantPanel() = default;

int CPV3SprayVariantPanel::LocalSetup(int64_t)
{
    // The order of the steps matters. The grid needs the frame and both lists, the overlay needs
    // the grid's size and the cell size noted by the first pip, and the placing needs the sizes
    // the captions give their holders.
    if (const int rc = BuildFrame())
        return rc;
    m_pRowList = CTextList::CreateSharedFromRes(kRowList);
    m_pColumnList = CTextList::CreateSharedFromRes(kColumnList);
    if (!m_pRowList || !m_pColumnList)
        return kErrOutOfMemory;
    if (CWidget* notice = Part(Content(), kNotice))
        (void)m_aStyledWidgets.Add(notice);
    if (const int rc = BuildGrid())
        return rc;
    if (const int rc = BuildOverlay()) {
        // An overlay without a parent belongs to no widget tree, so it is deleted here. One with a
        // parent is left to its tree, and the member is cleared in both cases.
        if (m_pOverlay && !m_pOverlay->Parent())
            delete m_pOverlay;
        m_pOverlay = nullptr;
        return rc;
    }
    (void)SetupTextBlocks();
    // This must follow the captions, whose widest text sets the column's width and the strip's
    // height, and precede the options button, which reads the holders' positions.
    PlaceParts();
    (void)SetupOptionsButton();
    // The current tool is handed over just when it is a sticker spray; with another tool the
    // controls start with null.
    return SetControls(commands::GetInt(kDataToolType) == kStickerSpray ? CurrentTool() : nullptr, 0);
}

// The frame of the grid, its hosts and the caption holders; they are
// placed once the captions are made.
int CPV3SprayVariantPanel::BuildFrame()
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    // Cells stand 17 units apart with no gap after the last one, so ten of them would take 10 * 17
    // - 1 = 169 units.
    const float gridWidth = float(stickerspray::kTests) * (kCell + 1) - 1,
                gridHeight = float(stickerspray::kParams) * (kCell + 1) - 1;
    // The zero width here and the zero height of the column strip are filled in by AddCaptions
    // once the widest text is known.
    m_pRowCaptions = PlaceWidget<CWidget>(content, kRowCaptions, 0, 0, 0, gridHeight);
    m_pColumnCaptions = PlaceWidget<CWidget>(content, kColumnCaptions, 0, 0, gridWidth, 0);
    m_pGridFrame = PlaceWidget<CWidget>(content, kGridFrame, 0, 0, gridWidth, gridHeight);
    CWidget* host = m_pGridFrame ? PlaceWidget<CWidget>(m_pGridFrame, kGridHost, 0, 0, gridWidth, gridHeight) : nullptr;
    CWidget* overlayHost = host ? PlaceWidget<CWidget>(content, kOverlayHost, 0, 0, 0, 0) : nullptr;
    CTxWidget* notice = overlayHost ? PlaceTextLabel(content, kNotice, AppString(kNotice), 10, 10, kNoticeWidth,
                                                     kNoticeHeight, 13, 1)
                                    : nullptr;
    // Each part from the frame to the notice is made only if the one before it was, so testing the
    // last covers all four. The two caption holders are not part of this chain, and later code
    // tests them for null.
    if (!notice)
        return kErrCreateObject;
    overlayHost->SetActive(0);
    // Frame and host both grow by the overlay's room, so 169 units of pips become 231. The grid
    // and the overlay take their width from this, while the pips keep to the left part.
    for (CWidget* widened : {m_pGridFrame, host}) {
        widened->Positioner().m_rWidth += kOverlayRoom;
        (void)widened->RecalcSizePosition(1);
    }
    return kErrNone;
}

CWidget* CPV3SprayVariantPanel::NewPipWidget(float scale) const
{
    auto* cell = new (std::nothrow) CCoWidget;
    auto* dial = new (std::nothrow) CImWidget;
    auto* image = new (std::nothrow) CImage;
    const CImage8* shade = CPipControl::m_imPip;
    // The shared pip mask must be loaded before this runs, as the dial's image takes its size. The
    // allocations give null instead of throwing, so one test covers them all and the deletes below
    // accept null.
    const bool made = cell && dial && image && shade && image->SetSize(shade->Width(), shade->Height()) == kErrNone;
    if (!made) {
        delete cell;
        delete dial;
        delete image;
        return nullptr;
    }
    cell->SetResourceID(kPip);
    cell->SetVisibility(1, 0);
    cell->SetUIScale(scale, 0);
    cell->SetOpaqueThreshold(1);
    cell->EnableEvent(CWidget::kEventLeftButton | CWidget::kEventRightButton, 0);
    cell->Positioner().m_rWidth = cell->Positioner().m_rHeight = kCell;
    cell->SetClientColour(CPixel(0xFFFFFFFFu), 0);
    dial->SetResourceID(CPipControl::kDialID);
    dial->SetVisibility(1, 0);
    dial->SetUIScale(scale, 0);
    CWidget::SPositioner& at = dial->Positioner();
    at.m_rX = at.m_rY = kDialInset;
    // The inset counts on both sides: 16 - 2 * 1 leaves a dial of 14 units.
    at.m_rWidth = at.m_rHeight = kCell - 2 * kDialInset;
    (void)CCircle::AlphaCircle(image, float(image->Width()) * 0.5f - 0.5f, -1);
    // The dial takes over the image when this works. Otherwise the image is freed here and the pip
    // goes on without one.
    if (dial->SetImage(image, 0, 0) != kErrNone)
        delete image;
    dial->SetActive(0);
    // The empty socket shows where the dial is hidden.
    if (CRoRectWidget* socket = PlaceRoundedBox(cell, 0, kDialInset, kDialInset, kCell - 2 * kDialInset,
                                                kCell - 2 * kDialInset, (kCell - 2 * kDialInset) / 2,
                                                CPixel(0x00FFFFFFu), kSocket))
        socket->SetActive(0);
    // The dial joins after the socket so that it covers it. If it cannot join, it has no parent
    // yet and must be deleted separately from the cell.
    if (cell->AddChild(dial, 0) != kErrNone) {
        delete dial;
        delete cell;
        return nullptr;
    }
    return cell;
}

int CPV3SprayVariantPanel::BuildGrid()
{
    CWidget* host = Part(m_pGridFrame, kGridHost);
    // The grid fills the widened host, so it also spans the room kept for the overlay's labels.
    m_pGrid = host ? PlaceWidget<CWidget>(host, 0, 0, 0, float(host->UIWidth()), float(host->UIHeight())) : nullptr;
    if (!m_pGrid)
        return kErrCreateObject;
    m_pGrid->EnableEvent(0x17C, 1);
    m_pGrid->SetHeartbeat(&GridHeart, this);
    // The mask is static and shared by the pips. It is loaded at the frame's scale before the
    // first AddPip, because NewPipWidget fails without it, and each panel that builds its grid
    // replaces it.
    CPipControl::m_imPip = CImage8::CreateSharedFromRes(kMask, nullptr, nullptr, m_pGridFrame->UIScale());
    if (!CPipControl::m_imPip)
        return kErrCreateObject;
    gCPoint at{0, 0};
    // Pips are made row by row. AddPip moves the point to the right, and the end of a row sets x
    // back to 0 and y 17 units down, so the third row starts at y 34.
    for (int32_t row = 0; row < m_pRowList->GetCount(); ++row) {
        for (int32_t column = 0; column < m_pColumnList->GetCount(); ++column)
            if (const int rc = AddPip(row, column, at))
                return rc;
        at = gCPoint{0, at.y + int32_t(kCell) + 1};
    }
    return kErrNone;
}

// A pip at the point (interface units), which moves on to the right; a
// pip that cannot join the grid is left out.
int CPV3SprayVariantPanel::AddPip(int32_t row, int32_t column, gCPoint& at)
{
    CWidget* widget = NewPipWidget(m_pGrid->UIScale());
    if (!widget)
        return kErrCreateObject;
    widget->Positioner().m_rX = float(at.x);
    widget->Positioner().m_rY = float(at.y);
    // The point moves on before the pip joins the grid, so a pip that is left out leaves a gap and
    // the rest of the row stays in its columns.
    at.x += int32_t(kCell) + 1;
    if (m_pGrid->AddChild(widget, 0) != kErrNone) {
        delete widget;
        return kErrNone;
    }
    auto pip = std::make_unique<CPipControl>();
    // The unique_ptr keeps the control until its set-up has worked; then the widget holds it as
    // user object 1.
    if (const int rc = pip->SetupRoot(widget, this, 0, int32_t(kPip))) {
        (void)m_pGrid->RemoveChild(widget, 0);
        return rc;
    }
    // The control keeps the indexes into the two lists, while the widget's user data 0 and 1 hold
    // the IDs found at those indexes.
    pip->m_nRow = row;
    pip->m_nColumn = column;
    (void)widget->SetUserObject(1, pip.release());
    (void)widget->SetUserData(0, uint64_t(int64_t(m_pRowList->ID(row))));
    (void)widget->SetUserData(1, uint64_t(int64_t(m_pColumnList->ID(column))));
    // The first pip that is set up gives the cell size for the whole panel; BuildOverlay takes the
    // ring's size from it.
    if (m_nCellWidth == 0) {
        m_nCellWidth = widget->UIWidth();
        m_nCellHeight = widget->UIHeight();
    }
    return kErrNone;
}

int CPV3SprayVariantPanel::BuildOverlay()
{
    // As tall as the grid: the labels stack up to 2.5 label heights above the
    // ring's middle, and the overlay clips what stands outside it.
    CWidget* host = Part(Content(), kOverlayHost);
    // The host is still 0 by 0 here, so the size comes from the grid. PlaceParts gives the host
    // its own size later.
    m_pOverlay =
        host ? PlaceWidget<CWidget>(host, 0, 0, 0, float(m_pGrid->UIWidth()), float(m_pGrid->UIHeight())) : nullptr;
    if (!m_pOverlay)
        return kErrCreateObject;
    m_pOverlay->SetActive(0);
    // The ring is 4 units larger than a cell, and a corner radius of half its side makes it a
    // circle: a cell of 16 gives a side of 20 and a radius of 10. It starts in the middle of the
    // overlay.
    const float side = float(m_nCellHeight + 4);
    CRoRectWidget* ring =
        PlaceRoundedBox(m_pOverlay, kRing, (m_pOverlay->Positioner().m_rWidth - side) / 2,
                        (m_pOverlay->Positioner().m_rHeight - side) / 2, side, side, side / 2, CPixel(0x00000000u));
    if (!ring)
        return kErrCreateObject;
    ring->SetBorderWidth(2.0f, 0, 0);
    ring->SetBorderColour(CPixel(kDark), 1, 0);
    ring->SetActive(0);
    (void)ring->SetUserData(0, uint64_t(m_nCellHeight));
    m_nLabelSide = 1;
    // The labels are 20 units high and start 32 apart, which leaves 12 units between them.
    const std::pair<uint32_t, float> labels[] = {{kRowLabel, 0}, {kColumnLabel, 32}, {kValueLabel, 64}};
    // A failure here leaves the overlay member set; LocalSetup then decides who frees it and
    // clears it.
    for (const auto& [id, y] : labels)
        if (!NewOverlayLabel(id, y))
            return kErrOutOfMemory;
    return kErrNone;
}

CWidget* CPV3SprayVariantPanel::NewOverlayLabel(uint32_t id, float y)
{
    CRoRectWidget* label = PlaceRoundedBox(m_pOverlay, id, 20, y, 75, 20, 10, CPixel(kDark));
    // The text is inset by 7 units at both ends, 75 - 2 * 7 = 61. A label that could not be made
    // or dressed gets no text, and the caller receives null.
    auto* text = label && Dress(*label) ? PlaceWidget<CTxWidget>(label, kOverlayLabelText, 7, 0, 61, 20) : nullptr;
    if (!text)
        return nullptr;
    label->SetActive(0);
    label->SetBorderColour(CPixel(kDark), 1, 0);
    text->SetActive(0);
    text->SetAutoSizeImage(1);
    text->SetFontPixelHeight(12, 0, 0);
    text->SetCentreSingleLineVertically(1, 0, 0);
    text->SetClientColour(CPixel(0xFFFFFFFFu), 0);
    (void)text->SetOpacity(255, 0);
    text->SetText(TextOf(u"Wibble"), 1, 0);
    return label;
}

// --- Captions -------------------------------------------------------------------

int CPV3SprayVariantPanel::SetupTextBlocks()
{
    // Without one of these parts the panel simply has no captions; this does not count as an
    // error.
    if (!m_pGridFrame || !m_pRowList || !m_pColumnList || !m_pRowCaptions || !m_pColumnCaptions)
        return kErrNone;
    // The holders take the frame's length along the grid. Their other side is set in AddCaptions.
    m_pRowCaptions->Positioner().m_rHeight = float(m_pGridFrame->UIHeight());
    m_pColumnCaptions->Positioner().m_rWidth = float(m_pGridFrame->UIWidth());
    (void)AddCaptions(true);
    return AddCaptions(false);
}

// One pass: the rows' captions stacked down the caption column, or the
// columns' side by side along the strip, turned to read upwards. The
// holder then fits the widest caption.
int CPV3SprayVariantPanel::AddCaptions(bool rows)
{
    CWidget* holder = rows ? m_pRowCaptions : m_pColumnCaptions;
    CTextList* list = rows ? m_pRowList : m_pColumnList;
    std::vector<CPV5BorderlessButton*>& buttons = rows ? m_aRowButtons : m_aColumnButtons;
    const uint32_t textID = rows ? kRowCaptionText : kColumnCaptionText;
    // Captions follow the pitch of the pips from an offset of 1, so with none left out the third
    // starts at 1 + 2 * 17 = 35.
    float p = 1, widest = 0;
    for (int32_t k = 0; k < list->GetCount(); ++k) {
        // The side along the text starts at 1 unit, as its real length is known only after the
        // text has been set.
        const float w = rows ? 1 : kCell, h = rows ? kCell : 1;
        CWidget* caption = PlaceWidget<CWidget>(holder, rows ? kRowCaption : kColumnCaption, rows ? 0 : p,
                                                rows ? p : 0, w, h);
        auto* text = caption ? PlaceWidget<CTxWidget>(caption, textID, 0, 0, w, h) : nullptr;
        if (!text) {
            // A null entry keeps the button's index equal to the index in the list, so users of
            // these vectors must expect null.
            buttons.push_back(nullptr);
            continue;
        }
        p += kCell + 1;
        (void)text->SetUserData(0, uint64_t(rows ? kRowList : kColumnList));
        (void)text->SetUserData(1, uint64_t(int64_t(list->ID(k))));
        text->SetAutoSizeImage(1);
        text->SetFontPointHeight(kCaptionText, 0, 0);
        text->SetClientColour(CPixel(0xFF000000u), 0);
        text->SetText(list->Text(k), 1, 1);
        // Measured before a column's text is turned, while its width is still the length of the
        // text.
        widest = std::max(widest, float(text->UIWidth()));
        if (!rows)
            (void)text->SetOrientation(1, 1, 1);
        buttons.push_back(AddBorderlessButton(Pressable(text), int32_t(textID), 0, 0, -1));
    }
    // A second pass is needed because the widest text is known only after all captions exist.
    for (CPV5BorderlessButton* button : buttons)
        if (CWidget* caption = button ? button->Widget()->Parent() : nullptr) {
            // All captions get the same length: a widest text of 60 units gives captions of 65 and
            // a holder of 70.
            caption->Positioner().m_rWidth = rows ? widest + 5 : kCell;
            caption->Positioner().m_rHeight = rows ? kCell : widest + 5;
            (void)caption->RecalcSizePosition(0);
        }
    (rows ? holder->Positioner().m_rWidth : holder->Positioner().m_rHeight) = widest + 10;
    return holder->RecalcSizePosition(0);
}

// The caption column left of the grid, the strip above it, the overlay's
// host over all, and the content as large as the three.
void CPV3SprayVariantPanel::PlaceParts()
{
    const float left = m_pRowCaptions ? m_pRowCaptions->Positioner().m_rWidth : 0;
    const float top = m_pColumnCaptions ? m_pColumnCaptions->Positioner().m_rHeight : 0;
    // A part that was not made is skipped. A new position takes effect through RecalcSizePosition,
    // not by writing the positioner alone.
    const auto place = [](CWidget* widget, float x, float y) {
        if (!widget)
            return;
        widget->Positioner().m_rX = x;
        widget->Positioner().m_rY = y;
        (void)widget->RecalcSizePosition(0);
    };
    place(m_pRowCaptions, 0, top);
    place(m_pColumnCaptions, left, 0);
    place(m_pGridFrame, left, top);
    // The frame is used without a test because BuildFrame fails the set-up without it. A frame of
    // 231 units beside a caption column of 70 gives a width of 301; the height gets 9 units more
    // below the grid.
    const float width = float(m_pGridFrame->UIWidth()) + left, height = float(m_pGridFrame->UIHeight()) + 9 + top;
    if (CWidget* host = Part(Content(), kOverlayHost)) {
        host->Positioner().m_rWidth = width;
        host->Positioner().m_rHeight = height;
        (void)host->RecalcSizePosition(0);
        host->SetMeHighestPriority(0);
    }
    // Centred over the whole content, captions included: a width of 301 puts the notice at (301 -
    // 260) / 2 = 20.5.
    place(Part(Content(), kNotice), (width - kNoticeWidth) / 2, (height - kNoticeHeight) / 2);
    (void)SetContentSize(int(width), int(height), 0, 0);
}

// In the corner where the caption column and the strip meet.
int CPV3SprayVariantPanel::SetupOptionsButton()
{
    // Reads the positions PlaceParts has set. A strip starting at x 70 puts the button at 70 - 10
    // - 20 = 40; one at 25 would give -5, which is raised to 0 below.
    const float x = (m_pColumnCaptions ? m_pColumnCaptions->Positioner().m_rX : 0) - 10 - kButtonSide;
    const float y = (m_pRowCaptions ? m_pRowCaptions->Positioner().m_rY : 0) - 10 - kButtonSide;
    CRoRectWidget* button =
        PlaceButton(Content(), kOptionsButton, std::max(0.0f, x), std::max(0.0f, y), kButtonSide, kButtonSide, 5,
                    CPixel(0xFFFFFFFFu));
    // The panel works without this button, so failing to make it is not reported.
    if (!button)
        return kErrNone;
    button->SetBorderWidth(1.0f, 0, 0);
    button->SetBorderColour(CPixel(0xFF787878u), 1, 0);
    // If the box cannot be made a push button, it is hidden so that no dead button shows.
    if (!AddPushButton(button, int32_t(kOptionsButton), kOptionsCaption, 1, -1))
        (void)button->SetVisibility(0, 0);
    return kErrNone;
}
