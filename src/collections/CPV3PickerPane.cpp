/*
 * Turns clicks on library tiles into one picked file and settles who uses it when the pane closes.
 * m_Clicks judges each tile click, and the lit state of the page's tiles follows from its answer.
 * On closing with OK, a pick that a target asked for goes through the base class; otherwise the
 * subclass's ApplyPick gets it first.
 */
#include "collections/CPV3PickerPane.h"

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "text/CTextList.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/CPV3Control.h"
#include "widgets/CCoWidget.h"

bool CPV3PickerPane::ShowsPick(const gCFRef& item)
{
    const gCFRef* picked = ModalDataObject();
    return picked && picked->Reference() == item.Reference();
}

void CPV3PickerPane::SetTileLitState(CWidget* tile, int lit, int redraw)
{
    if (auto* coloured = dynamic_cast<CCoWidget*>(tile))
        coloured->SetClientColour(CPixel(lit ? kLitTileColour : kTileColour), redraw);
}

void CPV3PickerPane::LightTile(CWidget* tile)
{
    CWidget* page = PageContent();
    // Sets every tile on the page, so the one lit before goes dark without having to be
    // remembered.
    for (int i = 0; page && i < page->ChildCount(); ++i)
        if (CWidget* child = page->Child(i); child->ResourceID() == m_nTileID)
            SetTileLitState(child, child == tile ? 1 : 0, 1);
    if (m_pRoot)
        m_pRoot->PassRedraw();
}

int CPV3PickerPane::HandleLocalButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    if (widget->ResourceID() != m_nTileID)
        return HandleOtherButton(widget);
    // A negative answer leaves the click unhandled. Zero lights the tile, and a positive one is
    // handled without relighting.
    const int clicked = m_Clicks.Click(*this, widget, m_nTileID);
    if (clicked < 0)
        return kErrNone;
    if (clicked == 0)
        LightTile(widget);
    return kErrHandled;
}

int CPV3PickerPane::HandleLocalRButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (widget && widget->ResourceID() == m_nTileID)
        return DoEditMenuForObject(int(widget->GetUserData(0)));
    return kErrNone;
}

bool CPV3PickerPane::Asked() const
{
    return Target() && Target() != static_cast<gCCmdTarget*>(UIManager());
}

int CPV3PickerPane::PrepareForHide(int animate, int redraw, int64_t value)
{
    const gCFRef* picked = ModalDataObject();
    if (Asked() || value != kResultOK || !picked || !picked->IsValid())
        return CPV3ResourcePane::PrepareForHide(animate, redraw, value);
    // A copy: applying may rebuild the page that holds the pick.
    const gCFRef pick(*picked);
    // kErrHandled means the subclass did not use the pick, so the base takes over as if someone
    // had asked.
    if (ApplyPick(pick) == kErrHandled)
        return CPV3ResourcePane::PrepareForHide(animate, redraw, value);
    return kErrNone;
}

int CPV3PickerPane::AppendListItems(CTextList& list, int32_t listID)
{
    CTextList* own = CTextList::CreateSharedFromRes(listID);
    if (!own)
        return kErrBadParam;
    for (int32_t i = 0; i < own->GetCount(); ++i)
        (void)list.Add(own->Text(i), own->ID(i));
    return kErrNone;
}
