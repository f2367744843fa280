// The creator's layout and its showing: the entries on the left, the
// preview with its grid and the sheet's settings on the right.
#include "panels/CPV3StickerCreatorDialog.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CStickerCollection.h"
#include "stickers/CSticker.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CFrameWidget.h"
#include "widgets/CImWidget.h"

namespace {

// The layout, in interface units.
constexpr float kMargin = 12, kEntryWidth = 250, kEntryHeight = 44, kEntryGap = 4, kGroupHeight = 20;
constexpr float kThumbSide = 40, kPreviewSide = 240, kRowHeight = 26, kRowGap = 8, kTextSize = 13;
constexpr float kSliderLabelWidth = 70;

// The kind of map each slot holds, upper layer first.
constexpr uint32_t kKindText[] = {3000000506u, 3000000507u, 3000000508u, 3000000509u};

} // namespace

CPV3StickerCreatorDialog::CPV3StickerCreatorDialog()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
    m_fCloseButton = 0;
}

// An ordinary close has already left the hub in DoPostHideOperations; leaving again here covers a
// dialog destroyed without being hidden.
CPV3StickerCreatorDialog::~CPV3StickerCreatorDialog() { dialogs::LeaveHub(this); }

// Entry ids run on from kFirstEntry in slot order, so 128663 gives slot 3. The ids of an entry's
// own children lie below kFirstEntry and give -1, as do ids past the last slot.
int CPV3StickerCreatorDialog::SlotOf(int32_t entryID)
{
    const int slot = int(entryID - int32_t(kFirstEntry));
    return slot >= 0 && slot < kSlots ? slot : -1;
}

CPV3ResourceCollection* CPV3StickerCreatorDialog::Collection()
{
    return CStickerCollection::Shared();
}

CTxEdWidget* CPV3StickerCreatorDialog::NameEdit() const
{
    auto* field = dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(kNameField)));
    return field ? field->TextEdit() : nullptr;
}

CPV3PopupListControl* CPV3StickerCreatorDialog::CategoryPopup() const
{
    return dynamic_cast<CPV3PopupListControl*>(GetControl(int32_t(kCategoryPopup)));
}

// The widgets inside an entry carry the same ids in every entry, so they must be looked up from
// the entry returned here, not from the content. Null before the content exists or for a slot out
// of range, -1 included.
CWidget* CPV3StickerCreatorDialog::Entry(int slot) const
{
    return Content() && slot >= 0 && slot < kSlots ? Content()->FindByID(kFirstEntry + uint32_t(slot)) : nullptr;
}

int CPV3StickerCreatorDialog::LocalSetup(int64_t)
{
    if (!Content())
        return kErrCreateObject;
    if (const int rc = BuildEntries())
        return rc;
    const float x = 2 * kMargin + kEntryWidth;
    if (const int rc = BuildPreview(x))
        return rc;
    if (const int rc = BuildFields(x, kMargin + kPreviewSide + kRowGap))
        return rc;
    // The picture a drag between entries carries, over everything else.
    CImWidget* drag = PlaceWidget<CImWidget>(Content(), kDragImage, 0, 0, kThumbSide - 4, kThumbSide - 4);
    if (!drag)
        return kErrCreateObject;
    drag->SetActive(0);
    (void)drag->SetVisibility(0, 0);
    // The width is 274 + 240 + 12 = 526. With eight slots the height is 12 + 40 + 384 + 12 = 448;
    // a change to the steps in BuildEntries has to be made here as well.
    return SetContentSize(int(x + kPreviewSide + kMargin),
                          int(kMargin + 2 * kGroupHeight + kSlots * (kEntryHeight + kEntryGap) + kMargin), 0, 0);
}

int CPV3StickerCreatorDialog::BuildEntries()
{
    float y = kMargin;
    for (int slot = 0; slot < kSlots; ++slot) {
        // A heading goes before slot 0 (upper layer) and slot 4 (base layer), so slot 0 starts at
        // y 32 and slot 4 at 32 + 4 * 48 + 20 = 244.
        if (slot % 4 == 0) {
            if (CTxWidget* group = PlaceTextLabel(Content(), 0, AppString(slot ? kStrBase : kStrUpper), kMargin, y,
                                                  kEntryWidth, kGroupHeight, kTextSize))
                (void)m_aStyledWidgets.Add(group);
            y += kGroupHeight;
        }
        if (const int rc = BuildEntry(slot, y))
            return rc;
        y += kEntryHeight + kEntryGap;
    }
    return kErrNone;
}

// Each placement is tried only if the one before it succeeded, so a failure anywhere leaves the
// later pointers null and the single test of the last one covers the whole chain.
int CPV3StickerCreatorDialog::BuildEntry(int slot, float y)
{
    CRoRectWidget* entry = PlaceRoundedBox(Content(), kFirstEntry + uint32_t(slot), kMargin, y, kEntryWidth,
                                           kEntryHeight, 6, CPixel(0xFFF4F4F4), 0xFFC0C0C0);
    CRoRectWidget* marker = entry ? PlaceRoundedBox(entry, kMarker, 3, 6, 4, kEntryHeight - 12, 2, CPixel(0xFF3070E0))
                                  : nullptr;
    CTxWidget* kind = marker ? PlaceTextLabel(entry, kKindLabel, AppString(kKindText[slot % 4]), 12, 0, 64,
                                              kEntryHeight, kTextSize)
                             : nullptr;
    CRoRectWidget* thumb = kind ? Pressable(PlaceRoundedBox(entry, kThumbnailButton, 80, 2, kThumbSide, kThumbSide, 4,
                                                            CPixel(0xFFFFFFFF), 0xFFA0A0A0))
                                : nullptr;
    CImWidget* picture = thumb ? PlaceWidget<CImWidget>(thumb, kThumbnail, 2, 2, kThumbSide - 4, kThumbSide - 4)
                               : nullptr;
    CRoRectWidget* load = picture ? PlaceButton(entry, kLoadButton, 128, 9, 56, kRowHeight, 6, CPixel(0xFFFFFFFF))
                                  : nullptr;
    CRoRectWidget* remove = load ? PlaceButton(entry, kDeleteButton, 188, 9, 56, kRowHeight, 6, CPixel(0xFFFFFFFF))
                                 : nullptr;
    if (!remove)
        return kErrCreateObject;
    // A new entry shows neither marker nor Delete: SelectBlock turns the marker on, and
    // UpdateEntry shows Delete once the slot holds a picture.
    marker->SetVisibility(0, 0);
    picture->SetActive(0);
    remove->SetVisibility(0, 0);
    if (!AddBorderlessButton(thumb, -1, 0, 0, -1) || !AddPushButton(load, -1, int64_t(kStrLoad), 0, -1) ||
        !AddPushButton(remove, -1, int64_t(kStrDelete), 0, -1))
        return kErrCreateObject;
    return kErrNone;
}

int CPV3StickerCreatorDialog::BuildPreview(float x)
{
    // Overlay and grid are nested in the preview at 0, 0 and at its full size, so a position in
    // the preview is the same position in the grid. DrawGrid relies on this when it lays lines
    // over m_rcPreview.
    m_pPreview = PlaceWidget<CImWidget>(Content(), kPreview, x, kMargin, kPreviewSide, kPreviewSide);
    CWidget* overlay = m_pPreview ? PlaceWidget<CWidget>(m_pPreview, kGridOverlay, 0, 0, kPreviewSide, kPreviewSide)
                                  : nullptr;
    m_pGrid = overlay ? PlaceWidget<CFrameWidget>(overlay, 0, 0, 0, kPreviewSide, kPreviewSide) : nullptr;
    if (!m_pGrid)
        return kErrCreateObject;
    m_pPreview->SetActive(0);
    overlay->SetActive(0);
    m_pGrid->SetActive(0);
    m_pGrid->SetClientColour(CPixel(0), 0);
    (void)m_pGrid->SetRegionColour(CPixel(0xFFA8A8A8), 0);
    m_pGrid->SetAutoClearOnSize(0);
    return kErrNone;
}

// Each row moves y on by 26 + 8 = 34. From 260 the rows fall at 260, 294, 328, 362 and 396, the
// last ending at 422, above the bottom margin.
int CPV3StickerCreatorDialog::BuildFields(float x, float y)
{
    for (const auto& [id, text] : {std::pair{kColumnsSlider, kStrColumns}, std::pair{kRowsSlider, kStrRows}}) {
        CPV4SliderCreator creator(-1, 0, 1, 1.0f, float(CStickerSheetMaker::kMaxGrid), 1);
        creator.m_sLabel = AppString(text);
        creator.m_sUnit = TextOf(u"_"); // a count, shown as a plain number
        CWidget* row = PlaceWidget<CWidget>(Content(), id, x, y, kPreviewSide, kRowHeight);
        if (!row || CPV4Slider::BuildWidgets(row, kSliderLabelWidth) != kErrNone || !AddSlider(row, int32_t(id), &creator, 0))
            return kErrCreateObject;
        y += kRowHeight + kRowGap;
    }
    auto* columns = dynamic_cast<CPV4Slider*>(GetControl(int32_t(kColumnsSlider)));
    auto* rows = dynamic_cast<CPV4Slider*>(GetControl(int32_t(kRowsSlider)));
    if (!columns || !rows)
        return kErrCreateObject;
    // With only two controls in the ring, next and previous are the same neighbour, so a step
    // either way goes between columns and rows.
    columns->m_pNextControl = columns->m_pPrevControl = rows;
    rows->m_pNextControl = rows->m_pPrevControl = columns;

    CTxWidget* label = PlaceTextLabel(Content(), kNameLabel, AppString(kStrName), x, y, 50, kRowHeight, kTextSize);
    // The field fills what the label leaves up to the preview's right edge: a 50-unit label puts
    // it at x + 54 with 186 units. A missing label only widens the field.
    const float fieldX = x + float(label ? label->UIWidth() : 0) + 4;
    CWidget* field = PlaceTextField(Content(), kNameField, fieldX, y, x + kPreviewSide - fieldX, kRowHeight, kTextSize);
    auto edit = std::make_unique<CPV3TextEdit>();
    // Return in the field reaches the dialog, which takes it for OK.
    edit->m_fSendKeys = 1;
    // SetupRoot must succeed before Adopt takes ownership; until then the unique_ptr frees the
    // control on an early return. After the move, edit is empty and NameEdit is the way to the
    // field.
    if (!field || edit->SetupRoot(field, this, 0, int32_t(kNameField)) != kErrNone || !Adopt(std::move(edit)))
        return kErrCreateObject;
    if (label)
        (void)m_aStyledWidgets.Add(label);
    y += kRowHeight + kRowGap;

    CRoRectWidget* box = PlaceRoundedBox(Content(), kCategoryPopup, x, y, kPreviewSide, kRowHeight, 6,
                                         CPixel(0xFFFFFFFF), 0xFF787878);
    if (!box || !PlaceTextLabel(box, CPV3PopupListControl::kLabelID, gCString(), 8, 0, kPreviewSide - 16, kRowHeight,
                                kTextSize))
        return kErrCreateObject;
    auto popup = std::make_unique<CPV3PopupListControl>();
    if (popup->SetupRoot(box, this, kCategoryList, int32_t(kCategoryPopup)) != kErrNone || !Adopt(std::move(popup)))
        return kErrCreateObject;
    y += kRowHeight + kRowGap;

    CWidget* line = CPV4ToggleControl::PlaceRow(Content(), kSheetFlag, AppString(kStrSheetFlag), x, y, kPreviewSide,
                                                kRowHeight, kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    // The control's id is the string id kStrSheetFlag, not the row's widget id kSheetFlag.
    // GetControl must be asked for the string id, as PrepareForShow and CheckDataBeforeApply do.
    if (!line || toggle->SetupRoot(line, this, 0, int32_t(kStrSheetFlag)) != kErrNone)
        return kErrCreateObject;
    toggle->SetString(AppString(kStrSheetFlag), 0, 0);
    return Adopt(std::move(toggle)) ? int(kErrNone) : int(kErrCreateObject);
}

// Resets grid, name, category and flag for a new showing, but not one already under way. A
// non-zero value is the UID of the category to choose; for 0, or a UID not in the list,
// UpdateCategoryList settles on the first entry.
int CPV3StickerCreatorDialog::PrepareForShow(int, int, int64_t value)
{
    if (m_fShowing)
        return kErrHandled;
    // The grid and the sliders hold their values separately and must be reset together; position 0
    // goes with a count of 1.
    m_Maker.SetGrid(gCPoint{1, 1});
    for (int32_t id : {int32_t(kColumnsSlider), int32_t(kRowsSlider)}) {
        float position = 0;
        // The final 1 writes the value; CheckDataBeforeApply passes 0 to read one back. The float
        // travels by its address in the integer argument.
        if (CPV2Control* slider = GetControl(id))
            (void)slider->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&position)), 1);
    }
    if (CTxEdWidget* edit = NameEdit())
        (void)edit->SetText(AppString(kStrDefaultName), 0, 0);
    for (int slot = 0; slot < kSlots; ++slot)
        UpdateEntry(slot);
    SelectBlock(-1, 0);
    (void)UpdateCategoryList(value ? int32_t(value) : -1);
    float on = 1.0f;
    if (CPV2Control* toggle = GetControl(int32_t(kStrSheetFlag)))
        (void)toggle->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&on)), 1);
    dialogs::JoinHub(this);
    return kErrNone;
}

int CPV3StickerCreatorDialog::DoPostShowOperations()
{
    // Focus goes to the name once the dialog is up, with its text selected, so that the default
    // name can be typed over at once.
    if (CTxEdWidget* edit = NameEdit()) {
        edit->SetFocus(0);
        (void)edit->SelectText(0);
    }
    return kErrNone;
}
