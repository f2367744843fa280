/*
 * Gives the toolbox objects that stand for a layer, a stencil or a reference window their names,
 * previews, click actions, menus and saved form. They work from m_nSourceUID, where 0 means no
 * source, and look the source up again whenever they need it, so one deleted meanwhile is found
 * missing instead of leaving a stale pointer. A layer is saved by its index and turned back into a
 * UID on reading. Stencils and windows are saved by UID and found again through the UID they had
 * when saved. The painting's own layers, stencils and windows must therefore be in place before
 * these objects are read.
 */
#include "toolbox/CPV4ToolboxLayer.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CLayerBase.h"
#include "canvas/CLayerThumbnail.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "raster/CImage.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "text/CTextList.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "toolbox/ToolboxPreview.h"
#include "toolbox/ToolboxRecords.h"
#include <algorithm>

namespace rec = toolboxrecords;
using PU = gCPersistencyUtils;

namespace {

// Callers pass an empty name for a missing source too, so both cases show the same text.
gCString OrUnnamed(const gCString& name)
{
    return name.IsEmpty() ? AppString(CPV4ToolboxObject::kStrUnnamed) : name;
}

// Searches the active document only, so the result can be null for a UID that was valid before;
// callers must test it.
CFrisketWidget* Stencil(uint32_t uid)
{
    CPV3FrisketManager* stencils = CPV3FrisketManager::Current();
    return stencils && uid ? stencils->GetFrisketByUniqueIDForActiveDocument(uid) : nullptr;
}

CPV2Reference* Window(uint32_t uid)
{
    CPV3ReferenceManager* windows = CPV3ReferenceManager::Current();
    return windows && uid ? windows->ReferenceByUID(uid) : nullptr;
}

// Every item of the list appended to the menu: 2, or 0 without the list.
int AppendList(CTextList& menu, int32_t listID)
{
    const CTextList* list = CTextList::CreateSharedFromRes(listID);
    if (!list || list->GetCount() == 0)
        return 0;
    // Items keep their ids from the list, so a choice can be passed on to the source unchanged. If
    // adding fails partway, the items added before it stay in the menu although 0 is returned.
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (menu.Add(list->GetTextByIndex(i), list->ID(i)) != kErrNone)
            return 0;
    return 2;
}

} // namespace

// --- CPV4ToolboxLayer ---

int32_t CPV4ToolboxLayer::LayerIndex() const
{
    // The same struct carries the question and the answer: the UID goes in and the index comes
    // back in m_nValue. The preset -1 means no such layer.
    SLayerProp prop(0, -1);
    prop.m_nUID = m_nSourceUID;
    prop.m_nValue = -1;
    if (!m_nSourceUID || GetBackboneData(kLayerMsgIndexOfUID, &prop, sizeof prop) != kErrNone)
        return -1;
    return prop.m_nValue;
}

// The reverse of LayerIndex, with 0 for a negative index or one without a layer.
uint32_t CPV4ToolboxLayer::LayerUIDAt(int32_t index)
{
    SLayerProp prop(index, 0);
    prop.m_nUID = 0;
    if (index < 0 || GetBackboneData(kLayerMsgUIDOfIndex, &prop, sizeof prop) != kErrNone)
        return 0;
    return prop.m_nUID;
}

CLayerBase* CPV4ToolboxLayer::Layer() const
{
    SLayerProp prop(0, 0);
    prop.m_nUID = m_nSourceUID;
    prop.m_pValue = nullptr;
    // The result can be ignored because m_pValue starts as null, which callers take as a missing
    // layer.
    if (m_nSourceUID)
        (void)GetBackboneData(kLayerMsgByUID, &prop, sizeof prop);
    return static_cast<CLayerBase*>(prop.m_pValue);
}

gCString CPV4ToolboxLayer::LocalObjectName() const
{
    const CLayerBase* layer = Layer();
    return OrUnnamed(layer ? layer->m_sName : gCString());
}

// The layer's paint over the board, as the layer list draws it, at the
// painting's proportions.
std::unique_ptr<CImage> CPV4ToolboxLayer::MakePreview(int32_t side) const
{
    CLayerBase* layer = Layer();
    CPaintCellMap* cells = layer ? layer->CellMap() : nullptr;
    if (!cells || side <= 0 || layer->Width() <= 0 || layer->Height() <= 0)
        return nullptr;
    const gCRect fitted =
        gCRect::FitInside(gCRect{0, 0, layer->Width(), layer->Height()}, gCRect{0, 0, side, side});
    // A very long layer can shrink to nothing on its short side: 4000 by 10 at side 64 gives a
    // height of 0.16. The minimum of 1 keeps the thumbnail's size valid.
    const int32_t w = std::max(fitted.right - fitted.left, 1), h = std::max(fitted.bottom - fitted.top, 1);
    CLayerThumbnail thumbnail;
    if (thumbnail.SetSize(w, h) != kErrNone ||
        thumbnail.Update(gCRect{0, 0, w, h}, *cells, gCRPoint{float(layer->Width()), float(layer->Height())}) !=
            kErrNone)
        return nullptr;
    return FittedPreview(thumbnail.Image(), side);
}

// Does nothing, and reports success, when there is no active layer, the layer is gone or it is
// active already.
int CPV4ToolboxLayer::ActivateUserObject()
{
    int32_t active = -1;
    (void)GetBackboneData(kLayerMsgActive, &active, sizeof active);
    const int32_t index = LayerIndex();
    if (active < 0 || index < 0 || index == active)
        return kErrNone;
    // The index travels in the size argument, with no data pointer.
    return SetBackboneData(kLayerMsgActive, nullptr, index);
}

int CPV4ToolboxLayer::AppendRightClickItems(CTextList& menu, std::vector<int32_t>&, std::vector<int32_t>&) const
{
    // A layer that is gone gets no menu.
    return LayerIndex() >= 0 ? AppendList(menu, kLayerRowMenu) : 0;
}

// Fails for a layer that is gone, and the toolbox then leaves the object out of its block.
int CPV4ToolboxLayer::LocalWritePersistencyData(gCStream& stream) const
{
    const int32_t index = LayerIndex();
    return index < 0 ? int(kErrCreateObject) : PU::WritePersistencyData(&stream, int(kTagSource), int(index));
}

int CPV4ToolboxLayer::LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream)
{
    if (tag != kTagSource)
        return kErrNone;
    int32_t index = -1;
    if (const int rc = rec::ReadInt32(stream, length, index))
        return rc;
    // Turned into a UID at once, since an index stops being right when layers are added, removed
    // or moved. An index without a layer fails the read.
    m_nSourceUID = LayerUIDAt(index);
    return m_nSourceUID ? int(kErrNone) : int(kErrCreateObject);
}

// --- CPV4ToolboxStencil ---

gCString CPV4ToolboxStencil::LocalObjectName() const
{
    // Unlike a layer or a window, a missing stencil gives an empty name and not the unnamed text.
    const CFrisketWidget* stencil = Stencil(m_nSourceUID);
    return stencil ? OrUnnamed(stencil->Name()) : gCString();
}

int CPV4ToolboxStencil::ActivateUserObject()
{
    // As the stencil's own menu shows and hides it: masked anew and undoable.
    if (CFrisketWidget* stencil = Stencil(m_nSourceUID))
        (void)stencil->HandlePopupSelection(stencil->MenuID(), CFrisketWidget::kItemHide);
    return kErrNone;
}

// Writes the UID without looking for the stencil, so a missing one does not fail the write here.
int CPV4ToolboxStencil::LocalWritePersistencyData(gCStream& stream) const
{
    return PU::WritePersistencyData(&stream, int(kTagSource), (unsigned int)m_nSourceUID);
}

int CPV4ToolboxStencil::LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream)
{
    int32_t saved = 0;
    if (tag != kTagSource)
        return kErrNone;
    if (const int rc = rec::ReadInt32(stream, length, saved))
        return rc;
    // Cleared first, so a saved UID that matches no stencil leaves the object without a source,
    // yet the read succeeds.
    m_nSourceUID = 0;
    // Compares with the UID each stencil had when it was loaded and takes its present one: saved 7
    // and a stencil loaded as 7 that is now 31 give 31. The cast through uint32_t keeps large UIDs
    // positive, so a stored -1 is compared as 4294967295.
    if (const CPV3FrisketManager* stencils = CPV3FrisketManager::Current())
        for (const CFrisketWidget* stencil : stencils->Friskets())
            if (stencil && stencil->LoadedUniqueID() == int64_t(uint32_t(saved)))
                m_nSourceUID = stencil->UniqueID();
    return kErrNone;
}

std::unique_ptr<CImage> CPV4ToolboxStencil::MakePreview(int32_t side) const
{
    CFrisketWidget* stencil = Stencil(m_nSourceUID);
    CImage* image = stencil ? stencil->Image() : nullptr;
    // The image must be decompressed before its pixels are scaled; if that fails there is no
    // preview.
    if (!image || stencil->DecompressImage() != kErrNone)
        return nullptr;
    return FittedPreview(*image, side);
}

int CPV4ToolboxStencil::AppendRightClickItems(CTextList& menu, std::vector<int32_t>& checked,
                                              std::vector<int32_t>& disabled) const
{
    const CFrisketWidget* stencil = Stencil(m_nSourceUID);
    if (!stencil || !AppendList(menu, stencil->MenuID()))
        return 0;
    // Fills in the stencil's own states first; the items that make no sense from the toolbox are
    // then added to the disabled ones.
    stencil->MenuStates(checked, disabled);
    // It is in the toolbox already; it is sent to a friend from its own menu.
    disabled.push_back(int32_t(CFrisketWidget::kItemAddToToolbox));
    disabled.push_back(int32_t(CPV3MenuManager::kOnlineFriendsMenu));
    return 2;
}

int CPV4ToolboxStencil::HandleRightClickChoice(int32_t menuID, uint32_t itemID)
{
    CFrisketWidget* stencil = Stencil(m_nSourceUID);
    if (!stencil)
        return kErrHandled;
    // The entry's menu stands for the stencil's own; its units submenus keep their ids.
    const bool units = menuID == CFrisketWidget::kMenuUnitsA || menuID == CFrisketWidget::kMenuUnitsB;
    const int rc = stencil->HandlePopupSelection(units ? menuID : stencil->MenuID(), itemID);
    // Success is turned into kErrHandled, the same answer as for a missing stencil, while a real
    // failure is passed on.
    return rc ? rc : int(kErrHandled);
}

// --- CPV4ToolboxRef ---

gCString CPV4ToolboxRef::LocalObjectName() const
{
    const CPV2Reference* window = Window(m_nSourceUID);
    return OrUnnamed(window ? window->Name() : gCString());
}

std::unique_ptr<CImage> CPV4ToolboxRef::MakePreview(int32_t side) const
{
    CPV2Reference* window = Window(m_nSourceUID);
    CImage thumbnail(side, side);
    if (!window || window->GetThumbnail(thumbnail) != kErrNone)
        return nullptr;
    return FittedPreview(thumbnail, side);
}

int CPV4ToolboxRef::ActivateUserObject()
{
    CPV2Reference* window = Window(m_nSourceUID);
    // Each click flips the window between shown and hidden; a missing window counts as success.
    return window ? window->SetRefVisibility(!window->Shown(), 1) : int(kErrNone);
}

int CPV4ToolboxRef::AppendRightClickItems(CTextList& menu, std::vector<int32_t>& checked,
                                          std::vector<int32_t>&) const
{
    const CPV2Reference* window = Window(m_nSourceUID);
    if (!window || !AppendList(menu, CPV2Reference::kMenuID))
        return 0;
    // The mark on this item stands for a hidden window, not a shown one.
    if (!window->Shown())
        checked.push_back(int32_t(CPV2Reference::kItemShowHide));
    return 2;
}

// The window gets its own menu id in place of the one passed in, and its result is ignored, so the
// choice counts as handled even when the window is gone.
int CPV4ToolboxRef::HandleRightClickChoice(int32_t, uint32_t itemID)
{
    if (CPV2Reference* window = Window(m_nSourceUID))
        (void)window->PopupMenuItemSelected(uint32_t(CPV2Reference::kMenuID), itemID);
    return kErrHandled;
}

int CPV4ToolboxRef::LocalWritePersistencyData(gCStream& stream) const
{
    return PU::WritePersistencyData(&stream, int(kTagSource), (unsigned int)m_nSourceUID);
}

int CPV4ToolboxRef::LocalParsePersistencyBlock(uint32_t tag, int64_t length, gCStream& stream)
{
    int32_t saved = 0;
    if (tag != kTagSource)
        return kErrNone;
    if (const int rc = rec::ReadInt32(stream, length, saved))
        return rc;
    // Looks the window up by the UID it had when saved, then stores its present UID. Without a
    // match the source becomes 0 and the read still succeeds.
    CPV3ReferenceManager* windows = CPV3ReferenceManager::Current();
    const CPV2Reference* window = windows ? windows->ReferenceByLastUID(uint32_t(saved)) : nullptr;
    m_nSourceUID = window ? window->UID() : 0;
    return kErrNone;
}
