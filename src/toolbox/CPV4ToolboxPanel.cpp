/*
 * Shows the toolbox as one scrolling list of foldable blocks, one per kind of object plus the
 * document's swatches, and turns clicks, drags and menu choices on the rows into calls on the
 * toolbox or the swatch manager. LocalSetup makes the fixed widgets, and RebuildListContents then
 * lays out the rows afresh whenever the panel is shown or a notice reports a change. Rows carry
 * UIDs in their user data rather than pointers, so handlers look up the target again when they
 * act. A press becomes either a click or a drag, depending on how far the pointer moves.
 */
#include "toolbox/CPV4ToolboxPanel.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/CTimer.h"
#include "framework/CAppBase.h"
#include "gradients/CPV3SwatchManager.h"
#include "text/CTextList.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/CPV4ToolboxLayer.h"
#include "toolbox/CPV4ToolboxObject.h"
#include "toolbox/ToolboxPreview.h"
#include "ui/CModalScope.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3MenuTree.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The layout, in interface units.
constexpr float kMargin = 8, kWidth = 240, kListWidth = kWidth - 2 * kMargin - 14, kBarWidth = 12;
// Rows are placed one unit further apart than these heights: the Add methods return the height
// plus 1, and DragRows counts with the same 41 and 31. A change to one side has to be made on the
// other, or drops land on the wrong row.
constexpr float kListHeight = 320, kTitleHeight = 22, kEntryHeight = 40, kPreviewSide = 36, kSwatchHeight = 30;
constexpr uint32_t kEntryFill = 0xFFFFFFFFu, kTitleFill = 0xFFD8D8D8u, kListFill = 0xFFE6E6E6u;
// Out of 255; a swatch without a name has its label drawn fainter than one the user named.
constexpr uint8_t kUnnamedOpacity = 80, kNamedOpacity = 170;

bool AltHeld()
{
    return CAppBase::m_pApp && CAppBase::m_pApp->IsAltKeyDown();
}

} // namespace

CPV4ToolboxPanel::CPV4ToolboxPanel()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_fTitlebarMenu = 1;
}

uint32_t CPV4ToolboxPanel::TitleForType(int32_t type)
{
    // Indexed by CPV4ToolboxObject::EType, so the order must follow that enum: kLayer is 2 and
    // gets 113001. A type outside the table gives 0.
    static constexpr uint32_t kTitles[] = {112160, 3000000735u, 113001, 124000, 124200, 2011, 3000000535u, 124400};
    return type >= 0 && type < int32_t(std::size(kTitles)) ? kTitles[type] : 0;
}

int32_t CPV4ToolboxPanel::MenuForType(int32_t type)
{
    // The menu's ID comes back with the choice, which lets the object tell its own menu from a
    // submenu's list. Types without a case share the plain entry menu.
    switch (type) {
    case CPV4ToolboxObject::kLayer: return kLayerMenu;
    case CPV4ToolboxObject::kStencil: return kStencilMenu;
    case CPV4ToolboxObject::kReference: return kReferenceMenu;
    default: return kEntryMenu;
    }
}

std::vector<int32_t> CPV4ToolboxPanel::BlocksInOrder(const std::vector<std::pair<int32_t, gCString>>& titles)
{
    std::vector<std::pair<int32_t, gCString>> sorted = titles;
    // Blocks go by their translated titles, ignoring case, with empty titles last. The sort is
    // stable, so blocks with equal or empty titles keep the order they were given in, and the list
    // does not shuffle between rebuilds.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.second.IsEmpty() || b.second.IsEmpty())
            return !a.second.IsEmpty() && b.second.IsEmpty();
        return gCString::CompareStringsNoCase(a.second, b.second) < 0;
    });
    std::vector<int32_t> types;
    for (const auto& entry : sorted)
        types.push_back(entry.first);
    return types;
}

bool CPV4ToolboxPanel::IsDrag(gCPoint from, gCPoint to)
{
    // Each axis is judged by itself, and a move of exactly kDragSlop still counts as a click.
    return std::abs(to.x - from.x) > kDragSlop || std::abs(to.y - from.y) > kDragSlop;
}

// Turns a height within the block into the index the entry has after the move. With rows of 41,
// five entries and the entry at 1, y = 110 gives (110 + 20) / 41 = 3, which becomes 2 once the
// entry is taken out. With y = 100 the gap is 2, which becomes 1, and the entry stays where it
// was.
int CPV4ToolboxPanel::DropIndex(int32_t y, int32_t rowHeight, int count, int from)
{
    if (rowHeight <= 0 || count <= 0)
        return 0;
    // Adding half a row rounds to the nearest gap between rows. Negative heights are caught first,
    // since integer division would round them towards zero.
    int target = y < 0 ? 0 : (y + rowHeight / 2) / rowHeight;
    target = std::clamp(target, 0, count);
    // Taken out first, the entry leaves a gap before the target.
    if (from < target)
        --target;
    return std::clamp(target, 0, count - 1);
}

int CPV4ToolboxPanel::LocalSetup(int64_t)
{
    // The toolbox must exist before the panel is set up; without it, setup fails before a widget
    // is placed. The list area and its content are required as well, while the scroll bar may be
    // missing, which is why later code tests m_pScrollBar.
    m_pToolbox = CPV4Toolbox::Current();
    CWidget* content = Content();
    if (!m_pToolbox)
        return kErrBadParam;
    if (!content)
        return kErrCreateObject;
    m_pListArea = PlaceWidget<CWidget>(content, kListArea, kMargin, kMargin, kListWidth, kListHeight);
    // A child of the area, so scrolling is just a change of its top within the area. The height of
    // 1 is provisional until RebuildListContents knows how tall the rows are.
    m_pListContent = m_pListArea ? PlaceWidget<CWidget>(m_pListArea, kListContent, 0, 0, kListWidth, 1) : nullptr;
    CWidget* bar = PlaceWidget<CWidget>(content, kScrollBar, kMargin + kListWidth + 2, kMargin, kBarWidth, kListHeight);
    if (!m_pListArea || !m_pListContent)
        return kErrCreateObject;
    if (bar)
        m_pScrollBar = AddScroller(bar, int32_t(kScrollBar), m_pListArea, m_pListContent, 0);
    // Without its field the panel works on, only without renaming swatches.
    (void)m_NameField.Build(*this, kWidth);
    return SetContentSize(int(kWidth), int(kListHeight + 2 * kMargin), 0, 0);
}

int CPV4ToolboxPanel::PrepareForShow(int, int, int64_t)
{
    // A hidden panel ignores the toolbox's change notices, so its rows may be out of date and are
    // built again at each showing. Clearing the loading flag keeps a load that began earlier from
    // holding back the redraw.
    m_fLoading = 0;
    return RebuildListContents(0);
}

void CPV4ToolboxPanel::Redraw(int redraw)
{
    // While a toolbox is loading, rows may be rebuilt many times but nothing is painted; the
    // notice that ends the load rebuilds once more and redraws.
    if (redraw && !m_fLoading && Visible() && Root())
        Root()->InvalidateTotal(1);
}

// Throws away the rows and lays out the whole list from the toolbox and the swatch manager.
// Widgets and controls of the old rows are gone afterwards, so callers must not keep pointers to
// them. Before setup has made the list it does nothing and reports success.
int CPV4ToolboxPanel::RebuildListContents(int redraw)
{
    if (!m_pListContent || !m_pToolbox)
        return kErrNone;
    // The rows' buttons are owned by m_aControls, together with the panel's lasting controls such
    // as the scroller. They are picked out one by one and dropped before RemoveChildren takes the
    // widgets they belong to.
    for (CPV3Control* control : m_aItemControls)
        std::erase_if(m_aControls, [&](const auto& owned) { return owned.get() == control; });
    m_aItemControls.clear();
    m_aShownObjects.clear();
    m_aShownSwatches.clear();
    (void)m_pListContent->RemoveChildren(0);
    std::vector<std::pair<int32_t, gCString>> titles;
    const CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
    // Without document swatches the block is left out, title and add row included. Holders without
    // objects get no title either.
    if (swatches && swatches->SwatchCount(CPV3SwatchManager::kDocument) > 0)
        titles.emplace_back(CPV4ToolboxObject::kSwatches, AppString(TitleForType(CPV4ToolboxObject::kSwatches)));
    for (const auto& holder : m_pToolbox->Holders())
        if (holder->Count() > 0)
            titles.emplace_back(holder->m_nType, AppString(TitleForType(holder->m_nType)));
    // Runs down the list as the next free height. The Add methods return what they used, or 0 when
    // a row could not be made, so a failed row leaves no hole. A title and two entries end at 23 +
    // 41 + 41 = 105.
    float y = 0;
    for (const int32_t type : BlocksInOrder(titles)) {
        y += AddBlockTitle(type, y);
        // A folded block keeps its title, which is what the user clicks to open it again.
        if (IsFolded(type))
            continue;
        if (type == CPV4ToolboxObject::kSwatches) {
            y += AddSwatchBlock(y);
            continue;
        }
        if (const CPV4ToolboxObjectHolder* holder = m_pToolbox->GetHolderForObjectType(type, 0))
            for (const CPV4ToolboxObject* object : holder->Objects())
                y += AddObjectEntry(*object, y);
    }
    (void)m_pListContent->SetPosition(0, 0, 0);
    (void)m_pListContent->SetSize(m_pListContent->Width(), std::max(int(y), 1), 0);
    // The list was put back to its top and may have a new height, so the scroller is told once
    // both are settled.
    if (m_pScrollBar) {
        m_pScrollBar->SetGripSize(0);
        m_pScrollBar->SetGripPos(0);
    }
    Redraw(redraw);
    return kErrNone;
}

float CPV4ToolboxPanel::AddBlockTitle(int32_t type, float y)
{
    CRoRectWidget* title = Pressable(PlaceRoundedBox(m_pListContent, kBlockTitle, 0, y, kListWidth, kTitleHeight, 3,
                                                     CPixel(kTitleFill), 0));
    if (!title)
        return 0;
    // LocalButtonClicked reads the type back from slot 1 to know which block to fold.
    title->SetUserData(1, uint64_t(type));
    const bool folded = IsFolded(type);
    title->SetUserData(2, folded ? 1 : 0);
    // The arrow points at the entries when they show, and past the title when folded.
    const gCString text = (folded ? u"\u25B8 " : u"\u25BE ") + AppString(TitleForType(type));
    CTxWidget* label = PlaceTextLabel(title, kBlockLabel, text, 6, 0, kListWidth - 12, kTitleHeight, 11);
    if (label)
        label->SetActive(0);
    // Noted in m_aItemControls so the next rebuild can find the button and drop it.
    if (CPV5BorderlessButton* button = AddBorderlessButton(title, int32_t(kBlockTitle), 0, 0, -1))
        m_aItemControls.push_back(reinterpret_cast<CPV3Control*>(button));
    return kTitleHeight + 1;
}

bool CPV4ToolboxPanel::IsFolded(int32_t type) const
{
    return std::find(m_aFolded.begin(), m_aFolded.end(), type) != m_aFolded.end();
}

// The folded types are kept apart from the rows, so the state outlives the rebuild that this call
// ends with.
int CPV4ToolboxPanel::ToggleBlockCollapsed(int32_t type, int redraw)
{
    if (IsFolded(type))
        std::erase(m_aFolded, type);
    else
        m_aFolded.push_back(type);
    return RebuildListContents(redraw);
}

// Folding takes in every holder, even one that is empty now, so a block that appears later starts
// out folded. Unfolding needs no more than the emptied list.
int CPV4ToolboxPanel::FoldAll(bool fold, int redraw)
{
    m_aFolded.clear();
    if (fold && m_pToolbox) {
        m_aFolded.push_back(CPV4ToolboxObject::kSwatches);
        for (const auto& holder : m_pToolbox->Holders())
            m_aFolded.push_back(holder->m_nType);
    }
    return RebuildListContents(redraw);
}

float CPV4ToolboxPanel::AddObjectEntry(const CPV4ToolboxObject& object, float y)
{
    CRoRectWidget* entry = Pressable(PlaceRoundedBox(m_pListContent, kEntry, 0, y, kListWidth, kEntryHeight, 4,
                                                     CPixel(kEntryFill), 0xFFC8C8C8));
    if (!entry)
        return 0;
    entry->EnableEvent(CWidget::kEventRightButton, 1);
    // Slot 0 holds the UID and slot 1 the type. DragRows needs both to find the entry's holder,
    // and RefreshPreviews selects rows by the type.
    entry->SetUserData(0, uint64_t(object.m_nUID));
    entry->SetUserData(1, uint64_t(uint32_t(object.m_nType)));
    auto* preview = PlaceWidget<CImWidget>(entry, kPreview, 2, 2, kPreviewSide, kPreviewSide);
    CTxWidget* name = PlaceTextLabel(entry, kName, object.ShownName(), kPreviewSide + 8, 0,
                                     kListWidth - kPreviewSide - 12, kEntryHeight, 13);
    CPV5BorderlessButton* button = preview && name ? AddBorderlessButton(entry, int32_t(kEntry), 0, 0, -1) : nullptr;
    // A row is kept whole or not at all: when its preview, name or button could not be made, the
    // box is removed again and 0 is returned, so the next row takes its place.
    if (!button) {
        (void)m_pListContent->RemoveChild(entry, 0);
        return 0;
    }
    m_aItemControls.push_back(reinterpret_cast<CPV3Control*>(button));
    preview->SetActive(0);
    name->SetActive(0);
    ShowPreview(*preview, object);
    m_aShownObjects.push_back(object.m_nUID);
    return kEntryHeight + 1;
}

void CPV4ToolboxPanel::ShowPreview(CImWidget& preview, const CPV4ToolboxObject& object)
{
    std::unique_ptr<CImage> image = object.MakePreview(preview.Width());
    // On success the widget owns the image and the pointer is let go; on failure the pointer still
    // owns it and deletes it. When the object makes no preview, the widget is left as it was.
    if (image && preview.SetImage(image.get(), 0, 0) == kErrNone)
        (void)image.release();
}

// Redraws the pictures of one type in place. Rows are not rebuilt, so the scroll position stays,
// which matters because layer notices can come while the user works in the list.
void CPV4ToolboxPanel::RefreshPreviews(int32_t type)
{
    if (!Visible() || !m_pListContent || !m_pToolbox)
        return;
    for (int i = 0; i < m_pListContent->ChildCount(); ++i) {
        CWidget* entry = m_pListContent->Child(i);
        if (entry->ResourceID() != kEntry || int32_t(entry->GetUserData(1)) != type)
            continue;
        // The object may have gone since the row was made; such a row is passed over.
        const CPV4ToolboxObject* object = m_pToolbox->GetUserObjectWithID(uint32_t(entry->GetUserData(0)));
        if (auto* preview = dynamic_cast<CImWidget*>(entry->FindByID(kPreview)); preview && object) {
            ShowPreview(*preview, *object);
            preview->InvalidateTotal(1);
        }
    }
}

// Makes both the swatch rows and the row that adds a colour, told apart by id. Swatch rows alone
// answer the right button and are listed in m_aShownSwatches, so the add row has no menu and does
// not count as a place to drop on.
float CPV4ToolboxPanel::AddSwatchEntry(uint32_t uid, CPixel colour, const gCString& name, float y, uint32_t id)
{
    CRoRectWidget* entry = Pressable(PlaceRoundedBox(m_pListContent, id, 0, y, kListWidth, kSwatchHeight, 0,
                                                     CPixel(kListFill), 0));
    if (!entry)
        return 0;
    if (id == kSwatchEntry)
        entry->EnableEvent(CWidget::kEventRightButton, 1);
    entry->SetUserData(0, uint64_t(uid));
    // The chip is drawn opaque whatever the colour's alpha: 0x00FFFFFF shows as 0xFFFFFFFF, white.
    CRoRectWidget* chip = PlaceRoundedBox(entry, kSwatchChip, 5, 4, kSwatchHeight - 8, kSwatchHeight - 8, 3,
                                          CPixel(colour.m_nValue | 0xFF000000u), 0xFF808080);
    const bool unnamed = CPV3SwatchInfo::IsUnnamed(name);
    CTxWidget* label = PlaceTextLabel(entry, kSwatchName, unnamed ? AppString(kStrUnnamedSwatch) : name,
                                      kSwatchHeight + 4, 0, kListWidth - kSwatchHeight - 8, kSwatchHeight, 12);
    CPV5BorderlessButton* button = chip && label ? AddBorderlessButton(entry, int32_t(id), 0, 0, -1) : nullptr;
    if (!button) {
        (void)m_pListContent->RemoveChild(entry, 0);
        return 0;
    }
    m_aItemControls.push_back(reinterpret_cast<CPV3Control*>(button));
    chip->SetActive(0);
    label->SetActive(0);
    label->SetOpacity(unnamed ? kUnnamedOpacity : kNamedOpacity, 0);
    if (id == kSwatchEntry)
        m_aShownSwatches.push_back(uid);
    return kSwatchHeight + 1;
}

float CPV4ToolboxPanel::AddSwatchBlock(float y)
{
    const CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
    const CPV3SwatchManager::SwatchSet* set = swatches ? swatches->SwatchArray(CPV3SwatchManager::kDocument) : nullptr;
    float height = 0;
    for (int i = 0; set && i < set->GetSize(); ++i)
        height += AddSwatchEntry(uint32_t((*set)[i].m_nUID), (*set)[i].m_Colour, (*set)[i].m_Name, y + height,
                                 kSwatchEntry);
    // The add row follows the last swatch, and stands alone in the block when there is no set.
    return height + AddSwatchEntry(0, CPixel(0xFFAAAAAAu), AppString(kStrAddColour), y + height, kAddSwatch);
}

// Answers the notices sent round the program. The size argument often carries a value instead of a
// length: a swatch's UID when one is to be named, or zero for the start of a load and non-zero for
// its end.
int CPV4ToolboxPanel::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case CPV2Control::kDataKey:
        return m_NameField.TakeKey(data, uint32_t(size)) ? int(kErrHandled) : int(kErrNone);
    case CPV3SwatchManager::kDataNameNewSwatch:
        // The name field opens here for a swatch that was added through this panel or the main
        // interface; requests made for others are left alone.
        if (data == this || data == ZER3AVAzoride::Current())
            (void)ShowEditForSwatch(uint32_t(size), 1);
        return kErrNone;
    case CPV4Toolbox::kDataLoading:
        m_fLoading = size == 0 ? 1 : 0;
        if (!m_fLoading && Visible())
            (void)RebuildListContents(1);
        return kErrNone;
    // These change which rows there are, or their order or text, so the list is rebuilt. A hidden
    // panel skips this, as PrepareForShow rebuilds anyway.
    case CPV4Toolbox::kDataObjectAdded:
    case CPV4Toolbox::kDataObjectRemoved:
    case CPV4Toolbox::kDataReplaced:
    case CPV4Toolbox::kDataCleared:
    case CPV4Toolbox::kDataLayerObjectChanged:
    case CPV4Toolbox::kDataSwatchChanged:
    case CPV4Toolbox::kDataSwatchRemoved:
        return Visible() ? RebuildListContents(1) : int(kErrNone);
    case CPV4Toolbox::kDataSwatchSetChanged:
        return Visible() && (size == 1 || size == 3) ? RebuildListContents(1) : int(kErrNone);
    // Painting on a layer changes its picture but not the rows, so the previews alone are made
    // again.
    case kDataLayerContent:
    case kDataLayerEdited:
    case kDataLayerCleared:
    case kDataActiveLayer:
    case kDataLayerThumbs:
    case kDataLayerThumbsToo:
        return RefreshPreviews(CPV4ToolboxObject::kLayer), int(kErrNone);
    case kDataReferenceChanged:
        return RefreshPreviews(CPV4ToolboxObject::kReference), int(kErrNone);
    default:
        return kErrNone;
    }
}

// Says how many lines to scroll at this moment, 0 while the pointer is inside. Outside, the speed
// grows by 0.2 every kSpeedUpMs up to 5, and lround(speed + 1) turns it into lines: 1 at first, 2
// after three steps (1.6), at most 6. Coming back inside resets speed and clock, so the next
// scroll starts slowly again.
int CPV4ToolboxPanel::AutoscrollLines(double& speed, uint64_t& grown, uint64_t now, bool outside)
{
    if (!outside) {
        speed = 0;
        grown = now;
        return 0;
    }
    if (now - grown >= kSpeedUpMs) {
        speed = std::min(speed + 0.2, 5.0);
        grown = now;
    }
    return int(std::lround(speed + 1));
}

// What a drag shows while it lasts: a floating copy of the entry's picture
// under the pointer, a marker where it will land and the entry faded; the
// list scrolls while the pointer is above or below it.
class CPV4ToolboxPanel::CEntryDrag {
public:
    // Each piece is optional: if the floating picture or the marker cannot be made, the drag goes
    // on without it. Object rows float a copy of their preview, and swatch rows, which have no
    // preview, float a chip of the same colour.
    CEntryDrag(CPV4ToolboxPanel& panel, CWidget& entry) : m_Panel(panel), m_Entry(entry)
    {
        CWidget* content = panel.Content();
        auto* preview = dynamic_cast<CImWidget*>(entry.FindByID(kPreview));
        CImage* picture = preview ? preview->Image() : nullptr;
        auto* chip = dynamic_cast<CRoRectWidget*>(entry.FindByID(kSwatchChip));
        if (picture && picture->Width() > 0 && picture->Height() > 0) {
            auto* image = PlaceWidget<CImWidget>(content, kPreview, 0, 0, float(picture->Width()),
                                                 float(picture->Height()));
            // The row keeps its own image, so the floating widget gets a copy. Using the longer
            // side as the limit leaves the picture at its size.
            std::unique_ptr<CImage> copy = FittedPreview(*picture, std::max(picture->Width(), picture->Height()));
            if (image && copy && image->SetImage(copy.get(), 0, 0) == kErrNone)
                (void)copy.release();
            m_pFloating = image;
        } else if (chip) {
            m_pFloating = PlaceRoundedBox(content, kSwatchChip, 0, 0, float(chip->Width()), float(chip->Height()), 3,
                                          chip->GetClientColour(), 0xFF000000u);
        }
        if (m_pFloating)
            m_pFloating->SetActive(0);
        // The marker is a child of the list, so it scrolls with the rows and shares their
        // coordinates.
        m_pMarker = PlaceRoundedBox(panel.m_pListContent, kInsertMarker, 0, 0, kListWidth, 2, 0, CPixel(0xFF000000u), 0);
        if (m_pMarker)
            m_pMarker->SetActive(0);
        (void)entry.SetOpacity(kDraggedOpacity, 0);
    }
    CEntryDrag(const CEntryDrag&) = delete;
    CEntryDrag& operator=(const CEntryDrag&) = delete;

    // The floating picture and the marker go; the entry, when it is still
    // there (alive), shows again in full.
    void End(bool alive)
    {
        if (m_pFloating)
            (void)m_Panel.Content()->RemoveChild(m_pFloating, 0);
        // A rebuild during the drag removes the list's children, the marker among them, so its
        // pointer may be used only while the entry lives. The floating picture belongs to the
        // panel's content, which a rebuild does not touch.
        if (alive && m_pMarker)
            (void)m_Panel.m_pListContent->RemoveChild(m_pMarker, 0);
        if (alive)
            (void)m_Entry.SetOpacity(255, 0);
    }

    // The pointer at the desktop point: the picture under it, the marker
    // over the row the entry would land before.
    void Follow(gCPoint desktop, const SRows& rows)
    {
        // Scrolling comes first, since it changes where the desktop point falls in the list.
        Scroll(desktop);
        gCPoint in = desktop;
        m_Panel.m_pListContent->DesktopToLocal(in);
        // Held within the block, so an entry cannot be shown landing among another type's rows.
        // With the first row at 23, rows of 41 and the pointer at 110, y is 87, (87 + 20) / 41 is
        // 2 and the marker belongs at 23 + 82 = 105.
        const int32_t y = std::clamp(in.y - rows.nFirst, 0, rows.nCount * rows.nHeight);
        const int32_t markerY = rows.nFirst + (y + rows.nHeight / 2) / rows.nHeight * rows.nHeight;
        if (m_pFloating) {
            gCPoint at = desktop;
            m_Panel.Content()->DesktopToLocal(at);
            (void)m_pFloating->SetPosition(at.x - m_pFloating->Width() / 2, at.y - m_pFloating->Height() / 2, 0);
        }
        if (m_pMarker)
            (void)m_pMarker->SetPosition(0, std::max(markerY - 2, 0), 0);
        m_Panel.Redraw(1);
    }

private:
    void Scroll(gCPoint desktop)
    {
        CWidget* area = m_Panel.m_pListArea;
        CWidget* list = m_Panel.m_pListContent;
        gCPoint at = desktop;
        area->DesktopToLocal(at);
        const bool above = at.y <= 0, below = at.y >= area->Height();
        const int lines = AutoscrollLines(m_rSpeed, m_nGrown, CTimer::MilliSeconds(), above || below);
        // The highest the list may be pushed up. An area of 320 with a list of 500 allows tops
        // from -180 to 0; a list shorter than its area gives 0 and does not move.
        const int32_t lowest = std::min(area->Height() - list->Height(), 0);
        const int32_t top = std::clamp(list->Rect().top + (above ? 1 : -1) * lines * kScrollLine, lowest, 0);
        if (lines && top != list->Rect().top)
            (void)list->SetPosition(0, top, 0);
    }

    CPV4ToolboxPanel& m_Panel;
    CWidget& m_Entry;
    CWidget* m_pFloating = nullptr;
    CWidget* m_pMarker = nullptr;
    double m_rSpeed = 0;
    // Starts at the beginning of the drag, so the first wait for more speed is a full one.
    uint64_t m_nGrown = CTimer::MilliSeconds();
};

// Follows the button from press to release and decides between click and drag. TrackLeftButton
// returns when the button is up, and says whether the row's widget still exists; after a false
// answer neither the widget nor the control may be touched.
int CPV4ToolboxPanel::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    CAppBase* app = CAppBase::m_pApp;
    const uint32_t id = control ? uint32_t(control->ControlID()) : 0;
    SRows rows;
    // Only object and swatch rows can be dragged. Titles and the add row fall through to the
    // ordinary click.
    if (!widget || !app || (id != kEntry && id != kSwatchEntry) || !m_pListContent || !m_pListArea ||
        !DragRows(*widget, rows))
        return kErrNone;
    const auto local = [&](gCPoint at) {
        m_pListContent->DesktopToLocal(at);
        return at;
    };
    const gCPoint from = local(app->EventCursorLoc());
    gCPoint last = from;
    std::unique_ptr<CEntryDrag> drag;
    // The heartbeat runs the step while the pointer rests too, so a list held at its edge keeps
    // scrolling.
    const bool alive = TrackLeftButton(widget, ETrackPump::kHeartbeat, [&] {
        const gCPoint desktop = app->EventCursorLoc();
        // Once the drag has begun, the distance is no longer asked, so moving back to the start
        // does not turn it into a click.
        if (!drag && !IsDrag(from, local(desktop)))
            return;
        if (!drag)
            drag = std::make_unique<CEntryDrag>(*this, *widget);
        drag->Follow(desktop, rows);
        // Taken after Follow, which may have scrolled the list, so that the point matches the rows
        // as they now lie.
        last = local(desktop);
    });
    const bool dragged = drag != nullptr;
    if (drag)
        drag->End(alive);
    // A release before the pointer went past the slop is the click.
    if (!dragged)
        return kErrNone;
    if (!alive)
        return kErrHandled;
    // Rows may have scrolled under the pointer: counted again from the entry.
    (void)DragRows(*widget, rows);
    const int target = DropIndex(last.y - rows.nFirst, rows.nHeight, rows.nCount, rows.nFrom);
    return id == kEntry ? DoItemDrag(*widget, target) : DoSwatchDrag(*widget, target);
}

// Finds the entry's index, the number of rows in its block and where the block begins. Swatches
// are counted by the list as shown, objects by their holder. False means the entry is no longer in
// its block, and the rows must then not be used.
bool CPV4ToolboxPanel::DragRows(const CWidget& entry, SRows& rows) const
{
    const uint32_t uid = uint32_t(entry.GetUserData(0));
    if (entry.ResourceID() == kSwatchEntry) {
        const auto at = std::find(m_aShownSwatches.begin(), m_aShownSwatches.end(), uid);
        rows.nFrom = at == m_aShownSwatches.end() ? -1 : int(at - m_aShownSwatches.begin());
        rows.nCount = int(m_aShownSwatches.size());
        rows.nHeight = int32_t(kSwatchHeight + 1);
    } else {
        const CPV4ToolboxObjectHolder* holder =
            m_pToolbox ? m_pToolbox->GetHolderForObjectType(int32_t(entry.GetUserData(1)), 0) : nullptr;
        rows.nFrom = holder ? holder->GetIndexForObjectWithID(uid) : -1;
        rows.nCount = holder ? holder->Count() : 0;
        rows.nHeight = int32_t(kEntryHeight + 1);
    }
    // Rows of the block counted from its first entry.
    rows.nFirst = entry.Rect().top - rows.nFrom * rows.nHeight;
    return rows.nFrom >= 0;
}

int CPV4ToolboxPanel::DoItemDrag(const CWidget& entry, int target)
{
    const uint32_t uid = uint32_t(entry.GetUserData(0));
    CPV4ToolboxObjectHolder* holder =
        m_pToolbox ? m_pToolbox->GetHolderForObjectType(int32_t(entry.GetUserData(1)), 0) : nullptr;
    // The rebuild also repaints. A refused move still needs a redraw, because CEntryDrag::End
    // removed the marker and the floating picture without one.
    if (holder && holder->MoveObject(uid, target) == kErrNone)
        (void)RebuildListContents(1);
    else
        Redraw(1);
    return kErrHandled;
}

// The swatch moves within the painting's set, whose notice lays the list out again.
int CPV4ToolboxPanel::DoSwatchDrag(const CWidget& entry, int target)
{
    CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
    if (!swatches || swatches->MoveSwatch(int(entry.GetUserData(0)), target, CPV3SwatchManager::kDocument) != kErrNone)
        Redraw(1);
    return kErrHandled;
}

// The UID is read before acting, because removing an entry or folding a block can rebuild the list
// and destroy the clicked row. Nothing of the widget or control is used after those calls.
int CPV4ToolboxPanel::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget || !m_pToolbox)
        return kErrNone;
    const uint32_t uid = uint32_t(widget->GetUserData(0));
    switch (uint32_t(control->ControlID())) {
    case kEntry:
        if (AltHeld())
            return m_pToolbox->RemoveUserObject(uid, 1), int(kErrHandled);
        return m_pToolbox->ActivateObject(uid), int(kErrHandled);
    case kSwatchEntry: {
        CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
        const CPV3SwatchInfo* swatch = swatches ? swatches->SwatchByUID(int(uid)) : nullptr;
        if (!swatch)
            return kErrHandled;
        // Tested before the colour, so a swatch without one can still be removed with Alt.
        if (AltHeld())
            return swatches->RemoveSwatch(int(uid), -1, 1), int(kErrHandled);
        // A swatch without a colour gives none.
        if (swatch->m_Colour.m_nValue == 0x00FFFFFFu)
            return kErrHandled;
        // The receiver gets channels from 0 to 1 as floats: a byte of 128 becomes about 0.502.
        const float rgb[3] = {float(swatch->m_Colour.Red()) / 255.0f, float(swatch->m_Colour.Green()) / 255.0f,
                              float(swatch->m_Colour.Blue()) / 255.0f};
        return SetBackboneData(kDataCurrentRGB, rgb, sizeof rgb), int(kErrHandled);
    }
    case kAddSwatch:
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            (void)ui->ExecuteCommand(kCmdAddLocalSwatch, 0, this, ECommandOrigin::kUser);
        return kErrHandled;
    case kBlockTitle:
        return ToggleBlockCollapsed(int32_t(widget->GetUserData(1)), 1), int(kErrHandled);
    default:
        return kErrNone;
    }
}

int CPV4ToolboxPanel::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    std::vector<int32_t> disabled;
    if (m_pToolbox && !m_pToolbox->HasContent())
        disabled = {int32_t(CPV4Toolbox::kCmdSave), int32_t(CPV4Toolbox::kCmdClear)};
    // An empty list has no titles, so there is nothing to fold or unfold.
    if (m_pListContent && m_pListContent->ChildCount() == 0) {
        disabled.push_back(int32_t(kItemExpandAll));
        disabled.push_back(int32_t(kItemCollapseAll));
    }
    return PopTitlebarMenu(control, kMenuID, disabled);
}

int CPV4ToolboxPanel::LocalButtonRightClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    switch (uint32_t(control->ControlID())) {
    case kEntry: return ShowEntryMenu(widget), int(kErrHandled);
    case kSwatchEntry: return ShowSwatchMenu(widget), int(kErrHandled);
    default: return kErrNone;
    }
}

// Remove from the toolbox, then what the object adds of its own; a layer's
// commands, a stencil's and a window's items act on the entry's target.
int CPV4ToolboxPanel::ShowEntryMenu(CWidget* entry)
{
    CPV4ToolboxObject* object = m_pToolbox ? m_pToolbox->GetUserObjectWithID(uint32_t(entry->GetUserData(0))) : nullptr;
    const CTextList* head = CTextList::CreateSharedFromRes(kEntryMenu);
    if (!object || !head)
        return kErrNone;
    // The list from the resource is shared, so it is only read, and the menu is put together in a
    // list of its own under the ID for the object's type.
    CTextList items;
    items.SetResourceID(uint32_t(MenuForType(object->m_nType)));
    for (int32_t i = 0; i < head->GetCount(); ++i)
        (void)items.Add(head->GetTextByIndex(i), head->ID(i));
    CPV3MenuInfo info;
    CTextList own;
    // The object writes its ticked and greyed items straight into info, which is why info exists
    // before the tree is built from it. The separator is added only when there are items to follow
    // it.
    if (object->AppendRightClickItems(own, info.m_aTicked, info.m_aDisabled) && own.GetCount() > 0) {
        (void)items.Add(TextOf(u"-"), int32_t(kItemSeparator));
        for (int32_t i = 0; i < own.GetCount(); ++i)
            (void)items.Add(own.GetTextByIndex(i), own.ID(i));
    }
    CPV3MenuTree tree;
    if (!tree.Build(&items, info))
        return kErrNone;
    info.m_aDisabled.push_back(int32_t(CPV4Toolbox::kCmdAddLayer));
    // LocalPopupMenuItemSelected gets the entry back through this key. A UID is passed instead of
    // the pointer, since the object may go while the menu is open.
    info.m_aCustomData.push_back({kKeyEntry, int64_t(object->m_nUID)});
    // Layer commands take their target from this key. The index is worked out as the menu opens,
    // because layers move in the stack, and it is -1 when the layer has gone.
    if (const auto* layer = object->m_nType == CPV4ToolboxObject::kLayer ? static_cast<const CPV4ToolboxLayer*>(object)
                                                                          : nullptr)
        info.m_aCustomData.push_back({CPV3MenuManager::kKeyMenuLayer, int64_t(layer->LayerIndex())});
    info.m_ptAt = MenuPointAt(entry, gCPoint{entry->Width(), 0});
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV4ToolboxPanel::ShowSwatchMenu(CWidget* entry)
{
    CTextList* list = CTextList::CreateSharedFromRes(kSwatchMenu);
    if (!list)
        return kErrNone;
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(kSwatchMenu);
    info.m_aCustomData.push_back({kKeyEntry, int64_t(entry->GetUserData(0))});
    info.m_ptAt = MenuPointAt(entry, gCPoint{entry->Width(), 0});
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV4ToolboxPanel::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    // Handled before the entry data is asked for, as the title bar's menu belongs to no row and
    // carries none.
    if (menuID == int(kMenuID) && (uint32_t(itemID) == kItemExpandAll || uint32_t(itemID) == kItemCollapseAll))
        return FoldAll(uint32_t(itemID) == kItemCollapseAll, 1), int(kErrCompleted);
    const CPV3MenuCustomData* data = CPV3MenuManager::GetCustomData(kKeyEntry);
    if (!data || !m_pToolbox)
        return kErrNone;
    const uint32_t uid = uint32_t(data->m_nValue);
    // Swatch and object UIDs are numbered apart and may be equal, so the menu's ID decides which
    // kind is meant before an object is looked up.
    if (menuID == kSwatchMenu) {
        CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
        if (swatches && uint32_t(itemID) == kItemDeleteSwatch)
            (void)swatches->RemoveSwatch(int(uid), -1, 1);
        else if (uint32_t(itemID) == kItemRenameSwatch)
            (void)ShowEditForSwatch(uid, 1);
        return kErrCompleted;
    }
    CPV4ToolboxObject* object = m_pToolbox->GetUserObjectWithID(uid);
    if (!object)
        return kErrNone;
    if (uint32_t(itemID) == kItemRemoveEntry)
        return m_pToolbox->RemoveUserObject(uid, 1), int(kErrCompleted);
    // What the object answers is passed on: 0 leaves the choice to the menu manager, which runs
    // commands.
    return object->HandleRightClickChoice(menuID, uint32_t(itemID));
}

// Null when the swatch has no row, for example because its block is folded. The add row carries
// UID 0 as well, but its resource ID keeps it from being taken for a swatch.
CWidget* CPV4ToolboxPanel::SwatchEntry(uint32_t uid) const
{
    for (int i = 0; m_pListContent && i < m_pListContent->ChildCount(); ++i) {
        CWidget* entry = m_pListContent->Child(i);
        if (entry->ResourceID() == kSwatchEntry && uint32_t(entry->GetUserData(0)) == uid)
            return entry;
    }
    return nullptr;
}

// The list moved so that the entry shows whole inside its area.
void CPV4ToolboxPanel::ScrollIntoView(CWidget* entry)
{
    if (!m_pListArea || !m_pListContent)
        return;
    // Rows are measured in the list and shifted by its top. With an area of 320 and a row from 400
    // to 430 in an unscrolled list, the new top is 320 - 430 = -110, which puts the row at 290 to
    // 320, just inside. A row that already shows whole leaves the list still.
    const int32_t top = entry->Rect().top, bottom = top + entry->Height(), shown = m_pListArea->Height();
    int32_t offset = m_pListContent->Rect().top;
    if (top + offset < 0)
        offset = -top;
    else if (bottom + offset > shown)
        offset = shown - bottom;
    else
        return;
    (void)m_pListContent->SetPosition(0, offset, 0);
    if (m_pScrollBar)
        m_pScrollBar->SetGripPos(0);
}

// Scrolls before opening the field, which is given the row to work on. In a hidden panel, or for a
// swatch without a row, no field opens and the result is still success.
int CPV4ToolboxPanel::ShowEditForSwatch(uint32_t uid, int redraw)
{
    CWidget* entry = Visible() ? SwatchEntry(uid) : nullptr;
    if (entry)
        ScrollIntoView(entry);
    const int rc = entry ? m_NameField.Show(int32_t(uid), entry) : int(kErrNone);
    Redraw(redraw);
    return rc;
}

int CPV4ToolboxPanel::HideNameEdit(int commit, int redraw)
{
    const int rc = m_NameField.Hide(commit);
    Redraw(redraw);
    return rc;
}

int CPV4ToolboxPanel::DoPostHideOperations(int64_t)
{
    // A panel put away keeps what was typed, and gives the menus back.
    return HideNameEdit(1, 0);
}
