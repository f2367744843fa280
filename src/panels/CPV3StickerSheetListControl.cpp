/*
 * Shows the name of a sticker sheet in a push button and lets the user choose another from a popup
 * of the sticker collection. A press runs through LocalButtonClick and HandleClick to
 * PopUpLibrary; the choice comes back through PopupMenuItemSelected, or as a kDataMenuChoice
 * message, to HandlePopupSelection, which finds the sheet, rewrites the label and notifies the
 * owner. A value set from outside goes through ProcessLocalData straight to UpdateValue, which
 * changes the label without notifying. The class adds no field for the index, so the label is
 * rebuilt from whatever index or name is passed in.
 */
#include "panels/CPV3StickerSheetListControl.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gRound.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CStickerCollection.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "stickers/CStickerGun.h"
#include "stickers/CStickerManager.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV5Label.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CRoRectWidget.h"
#include <cmath>

namespace {

// A sheet is shown by its file name (as the browser shows it, without its
// suffix), or by its title when it has none.
gCString DisplayName(const CStickerSheet& sheet)
{
    return sheet.FileName().IsEmpty() ? sheet.Title() : gCFRef(sheet.FileName()).FileName();
}

gCString SheetName(int32_t index)
{
    CStickerManager* manager = CStickerManager::Current();
    if (!manager)
        return gCString();
    // This sheet is asked for through the backbone and not from the library, so it must be dealt
    // with before the range check below, which turns -1 away.
    if (index == CPV3StickerSheetListControl::kBitmapSheet) {
        CStickerSheet* bitmap = nullptr;
        (void)gCCmdTarget::GetBackboneData(int(CStickerGun::kDataBitmapSheet), &bitmap, 0);
        return bitmap ? DisplayName(*bitmap) : gCString();
    }
    CStickerSheet* sheet = index >= 0 && index < manager->LibraryCount() ? manager->LibrarySheet(index) : nullptr;
    return sheet ? DisplayName(*sheet) : gCString();
}

} // namespace

CPV3StickerSheetListControl::CPV3StickerSheetListControl() : CPV3PushButton(kType) { m_fTintFirstChild = 0; }

CPV3StickerSheetListControl::~CPV3StickerSheetListControl() = default;

int CPV3StickerSheetListControl::LocalSetup(int64_t data)
{
    if (const int rc = CPV3PushButton::LocalSetup(data))
        return rc;
    // The control passes itself as the user pointer, which LocalButtonClick casts back; the two
    // must agree on the type.
    m_pRoot->SetButtonDownL(&LocalButtonClick, this);
    // The sheet's name has its own text widget, kLabelID, so the button's caption is hidden.
    if (CTxWidget* caption = Caption())
        caption->SetVisibility(0, 0);
    return kErrNone;
}

CTxWidget* CPV3StickerSheetListControl::Label() const
{
    return m_pRoot ? dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kLabelID)) : nullptr;
}

CPV3ResourceCollection* CPV3StickerSheetListControl::Collection()
{
    return CStickerCollection::Shared();
}

int CPV3StickerSheetListControl::LocalButtonClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    (void)static_cast<CPV3StickerSheetListControl*>(user)->HandleClick(point);
    return kErrNone;
}

// The owner may take the press; a press released off the control is no click.
int CPV3StickerSheetListControl::HandleClick(gCPoint point)
{
    // The release is looked at only if AnnouncePress returns non-zero.
    if (!AnnouncePress(kDataPress, point) || !ReleasedOver(ETrackPump::kHeartbeat))
        return kErrNone;
    return PopUpLibrary();
}

int CPV3StickerSheetListControl::PopUpLibrary()
{
    CPV3ResourceCollection* collection = CStickerManager::Current() ? Collection() : nullptr;
    // The list is a shared one, so it is cleared before each use to drop entries from an earlier
    // popup.
    CTextList* list = collection ? CTextList::CreateSharedFromRes(kMenuList) : nullptr;
    if (!list)
        return kErrNone;
    (void)list->Clear();
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(kMenuList);
    // With no submenus there is nothing to choose, so no popup opens.
    if (collection->GenerateCollectionMenu(info) != kErrNone || info.m_aSubmenus.empty())
        return kErrNone;
    info.m_ptAt = CAppBase::m_pApp ? CAppBase::m_pApp->EventCursorLoc() : gCPoint{-1, -1};
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV3StickerSheetListControl::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    (void)HandlePopupSelection(int64_t(menuID), int64_t(int32_t(itemID)));
    return kErrHandled;
}

int CPV3StickerSheetListControl::HandlePopupSelection(int64_t menuID, int64_t itemID)
{
    CStickerManager* manager = CStickerManager::Current();
    // Sheets are chosen in the submenus; a choice that carries the main list's own ID names no
    // category and is ignored.
    CPV3ResourceCollection* collection = manager && menuID != kMenuList ? Collection() : nullptr;
    if (!collection)
        return kErrNone;
    const int32_t category = collection->CategoryUIDForMenu(uint32_t(menuID));
    // Item IDs in a submenu start at kFirstItemID, so kFirstItemID + 2 looks up item 2 of the
    // category.
    const gCFRef* file = category >= 0 ? collection->ItemByUID(category, int(itemID - CPV3ResourceCollection::kFirstItemID))
                                       : nullptr;
    int32_t index = -1;
    CStickerSheet* sheet = file ? manager->StickerSheetByFile(*file, &index) : nullptr;
    // A file may be in the collection while the manager has no sheet for it. The user is told, the
    // label and the owner's value stay as they are, and the caller still gets kErrNone.
    if (!sheet || index < 0) {
        ReportError(kErrBadParam, AppString(kStrNotInLibrary));
        return kErrNone;
    }
    (void)UpdateValue(0, 1, DisplayName(*sheet));
    // Values reach owners as floats, as every control reports them.
    float value = float(index);
    // The owner receives the address of a local variable, valid only until Notify returns, so it
    // has to copy the number during the call.
    return Notify(kDataValueChanged, int64_t(reinterpret_cast<intptr_t>(&value)));
}

int CPV3StickerSheetListControl::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    // In this message the data pointer holds the menu ID itself and the value holds the item ID;
    // neither is an address.
    if (id == kDataMenuChoice) {
        (void)HandlePopupSelection(int64_t(intptr_t(data)), value);
        return kErrHandled;
    }
    const auto* number = reinterpret_cast<const float*>(intptr_t(value));
    // Here the value is the address of a float. Infinite, NaN and huge numbers are refused before
    // rounding; below 1e9 the result fits an int32_t.
    if (id == kDataValue && set && number && std::isfinite(*number) && std::fabs(*number) < 1e9f)
        (void)UpdateValue(RoundHalfAway(*number), 0, gCString());
    return kErrNone;
}

int CPV3StickerSheetListControl::UpdateValue(int32_t index, int redraw, const gCString& name)
{
    CTxWidget* label = Label();
    // A name that is given wins, and the index is looked up only when the name is empty. That is
    // why a popup choice can pass 0 as its index.
    if (!label || !CStickerManager::Current())
        return kErrNone;
    (void)label->SetText(AppString(kStrSheet) + TextOf(u": ") + (name.IsEmpty() ? SheetName(index) : name), 0, 0);
    (void)CPV5Label::FitTextToWidget(label, kLabelSize, kLeastLabelSize, 0);
    if (redraw)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV3StickerSheetListControl::LocalUpdateControlForLightingStyle(int style)
{
    (void)CPV3PushButton::LocalUpdateControlForLightingStyle(style);
    const CPixel text(style == 0 ? 0xFF000000u : 0xFFFFFFFFu);
    // Only direct children are recoloured, black for style 0 and white for any other; children
    // that are neither text nor mask keep their colour.
    for (int i = 0; i < m_pRoot->ChildCount(); ++i) {
        CWidget* child = m_pRoot->Child(i);
        if (auto* label = dynamic_cast<CTxWidget*>(child))
            (void)label->SetClientColour(text, 0);
        else if (auto* mask = dynamic_cast<CMaskWidget*>(child))
            (void)mask->SetClientColour(text, 0);
    }
    return kErrNone;
}
