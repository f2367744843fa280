/*
 * Keeps the widget tree together: children enter, leave and change place in a front-to-back list,
 * while searches, focus marks and scale changes travel along its links. Additions meet in
 * InsertChild, single removals in RemoveAtIndex and reorderings in MoveChild, which also see to
 * the dirty area. A link has two halves, the parent's m_aChildren and the child's m_pParent, and
 * they are updated separately: taking a child out without deleting it leaves its parent pointer,
 * which ReparentWidget and DetachFromParentNoDelete then clear. A widget deletes its remaining
 * children, effects and user objects along with itself.
 */
#include "widgets/CWidget.h"

#include <new>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidgetEffectBase.h"

CWidget* CWidget::m_wgMouseGestureCaptureWidget = nullptr;
CWidget* CWidget::s_pGestureTarget = nullptr;

CWidget::CWidget() : gCResourceObject(gFourCC("wdgt")) {}

// Every pointer that names this widget outside its owner is cleared, so that
// a widget deleted while it holds the focus, the rollover, a gesture or a
// modal place leaves nothing behind.
CWidget::~CWidget()
{
    m_pSavedPositioner.reset();
    if (m_wgMouseGestureCaptureWidget == this)
        m_wgMouseGestureCaptureWidget = nullptr;
    if (s_pGestureTarget == this)
        s_pGestureTarget = nullptr;
    CBackdrop::ForgetWidget(this);
    // Derived parts are already gone here, so this and the following virtual calls run CWidget's
    // own versions, not overrides.
    EffectParentMoved(this, m_rRect);
    DestroyChildren();
    DestroyEffects();
    DestroyUserObjects();
}

uint32_t CWidget::TypeID() const
{
    return gFourCC("wdgt");
}

int CWidget::IntegerScale() const
{
    // 1.75 gives 1; 0.5 truncates to 0 and is raised to 1, because UIWidth and UIHeight divide by
    // the result.
    const int32_t n = TruncToInt(m_rUIScale);
    return n > 0 ? n : 1;
}

uint32_t CWidget::ScaleOpacity(uint32_t incoming, uint32_t opacity)
{
    // Adding 1 lets a plain shift replace a division by 255 and makes 255 neutral: 200 * 256 >> 8
    // is 200. An opacity of 128 turns 255 into 255 * 129 >> 8 = 128, and 0 turns any incoming
    // value up to 255 into 0.
    return (incoming * ((opacity < 255 ? opacity : 255) + 1)) >> 8;
}

// --- Children ---

int CWidget::AddChild(CWidget* child, int redraw)
{
    return InsertChild(child, 0, redraw);
}

int CWidget::InsertChildAt(CWidget* child, int index, int redraw)
{
    const int count = m_aChildren.GetSize();
    return InsertChild(child, index < 0 ? 0 : (index > count ? count : index), redraw);
}

// A widget that is this one or one of its ancestors would make the tree a loop.
int CWidget::InsertChild(CWidget* child, int index, int redraw)
{
    // IsInHierarchy starts at the parent, so this widget itself needs its own test. A child still
    // listed under another parent is not taken out there; ReparentWidget does that first.
    if (!child || child == this || IsInHierarchy(child))
        return kErrBadParam;
    // A changed scale may already lay the child out here, but against its previous parent; the
    // RecalcSizePosition below gives the rectangle that counts.
    child->SetUIScale(m_rUIScale, 1);
    if (const int rc = m_aChildren.InsertAt(index, child))
        return rc;
    // The parent must be set before the layout, which computes the rectangle against it, and the
    // layout must precede the invalidation, which uses that rectangle.
    child->SetParent(this);
    if (const int rc = child->RecalcSizePosition(0))
        return rc;
    if (child->Visible())
        child->InvalidateByType(0);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

// A container invalidates only what lies in it; other widgets their total area.
void CWidget::InvalidateByType(int redraw)
{
    if (TypeID() == gFourCC("wdgt"))
        InvalidateContainerChildren(redraw);
    else if (m_pParent)
        m_pParent->PassInvalidatedAreaToParent(m_rTotalArea, redraw);
}

int CWidget::RemoveAtIndex(int index, int redraw, bool destroy)
{
    // A failed lookup arrives here as -1, so removing an unknown child, name or ID counts as
    // success and still honours the redraw flag.
    if (index < 0 || index >= m_aChildren.GetSize()) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    CWidget* child = m_aChildren[index];
    // Area and visibility are copied now because the child may be deleted before they are used.
    // The area is in the child's parent's pixels, which are this widget's local pixels.
    const gCRect area = child->m_rTotalArea;
    const int visible = child->Visible();
    // The child leaves the list before it is deleted, so the list never holds a pointer to a
    // widget under destruction.
    m_aChildren.RemoveAt(index, 1);
    ForgetChild(child);
    if (destroy)
        delete child;
    if (visible)
        PassInvalidatedAreaToParent(area, redraw);
    else if (redraw)
        PassRedraw();
    return kErrNone;
}

// The focus path must not lead through a child that left the list.
void CWidget::ForgetChild(CWidget* child)
{
    // Only this link is cut. Links in the ancestors may still lead here, and the walk in
    // IsFocusInHierarchy then ends at this widget.
    if (m_pChildWithFocus == child)
        m_pChildWithFocus = nullptr;
}

int CWidget::RemoveChild(int index, int redraw)
{
    return RemoveAtIndex(index, redraw, true);
}

int CWidget::RemoveChild(CWidget* child, int redraw)
{
    return RemoveAtIndex(GetChildIndex(child), redraw, true);
}

int CWidget::RemoveChildByName(const gCString& name, int redraw)
{
    int index = -1;
    // Looks at direct children only and stops at the first match; further children of the same
    // name stay.
    for (int i = 0; i < m_aChildren.GetSize() && index < 0; ++i)
        if (m_aChildren[i]->ResourceName() == name)
            index = i;
    return RemoveAtIndex(index, redraw, true);
}

int CWidget::RemoveChildByID(uint32_t id, int redraw)
{
    int index = -1;
    for (int i = 0; i < m_aChildren.GetSize() && index < 0; ++i)
        if (m_aChildren[i]->ResourceID() == id)
            index = i;
    return RemoveAtIndex(index, redraw, true);
}

int CWidget::RemoveChildren(int redraw)
{
    // Going from the last index down keeps the remaining indices valid as the list shrinks. Each
    // removal gets redraw 0, so one redraw at the end shows them all; after a failure the children
    // not yet reached stay.
    for (int i = m_aChildren.GetSize() - 1; i >= 0; --i)
        if (const int rc = RemoveChild(i, 0))
            return rc;
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CWidget::RemoveChildNoDelete(int index, int redraw)
{
    return RemoveAtIndex(index, redraw, false);
}

int CWidget::RemoveChildNoDelete(CWidget* child, int redraw)
{
    return RemoveAtIndex(GetChildIndex(child), redraw, false);
}

void CWidget::DestroyChildren()
{
    m_pChildWithFocus = nullptr;
    // The size is read anew on each turn, and each child is unlinked before its destructor runs.
    while (m_aChildren.GetSize() > 0) {
        CWidget* child = m_aChildren[0];
        m_aChildren.RemoveAt(0, 1);
        delete child;
    }
    m_aChildren.RemoveAll();
}

int CWidget::GetChildIndex(const CWidget* child) const
{
    for (int i = 0; i < m_aChildren.GetSize(); ++i)
        if (m_aChildren[i] == child)
            return i;
    return -1;
}

int CWidget::WidgetTotal() const
{
    int total = 1;
    for (int i = 0; i < m_aChildren.GetSize(); ++i)
        total += m_aChildren[i]->WidgetTotal();
    return total;
}

int CWidget::ReparentWidget(CWidget* newParent, int redraw)
{
    // FindByPointer covers the whole subtree: moving a widget under its own descendant would cut
    // both off from the tree and close a loop.
    if (!newParent || newParent == this || FindByPointer(newParent))
        return kErrBadParam;
    if (m_pParent)
        if (const int rc = m_pParent->RemoveChildNoDelete(this, 0))
            return rc;
    // RemoveChildNoDelete leaves this pointer set. Once it is cleared, a failure to insert leaves
    // the widget in no list and without a parent, so it is the caller's to keep or delete.
    m_pParent = nullptr;
    return newParent->AddChild(this, redraw);
}

int CWidget::DetachFromParentNoDelete(int redraw)
{
    if (!m_pParent)
        return kErrNone;
    const int rc = m_pParent->RemoveChildNoDelete(this, redraw);
    // On failure the widget may still be in the parent's list, so the pointer is kept.
    if (rc == kErrNone)
        m_pParent = nullptr;
    return rc;
}

// --- Search ---

CWidget* CWidget::FindByName(const gCString& name)
{
    if (ResourceName() == name)
        return this;
    for (int i = 0; i < m_aChildren.GetSize(); ++i)
        if (CWidget* found = m_aChildren[i]->FindByName(name))
            return found;
    return nullptr;
}

CWidget* CWidget::FindByID(uint32_t id)
{
    if (ResourceID() == id)
        return this;
    for (int i = 0; i < m_aChildren.GetSize(); ++i)
        if (CWidget* found = m_aChildren[i]->FindByID(id))
            return found;
    return nullptr;
}

int CWidget::FindByPointer(const CWidget* widget) const
{
    // Only addresses are compared and the argument is never dereferenced; null finds nothing.
    if (widget == this)
        return 1;
    for (int i = 0; i < m_aChildren.GetSize(); ++i)
        if (m_aChildren[i]->FindByPointer(widget))
            return 1;
    return 0;
}

int CWidget::IsInHierarchy(const gCString& name) const
{
    return FindInHierarchy(name) != nullptr;
}

int CWidget::IsInHierarchy(uint32_t id) const
{
    return FindInHierarchy(id) != nullptr;
}

int CWidget::IsInHierarchy(const CWidget* widget) const
{
    for (const CWidget* w = m_pParent; w; w = w->m_pParent)
        if (w == widget)
            return 1;
    return 0;
}

CWidget* CWidget::FindInHierarchy(const gCString& name) const
{
    for (CWidget* w = m_pParent; w; w = w->m_pParent)
        if (w->ResourceName() == name)
            return w;
    return nullptr;
}

CWidget* CWidget::FindInHierarchy(uint32_t id) const
{
    for (CWidget* w = m_pParent; w; w = w->m_pParent)
        if (w->ResourceID() == id)
            return w;
    return nullptr;
}

CBackdrop* CWidget::Backdrop()
{
    if (m_pParent)
        return m_pParent->Backdrop();
    return dynamic_cast<CBackdrop*>(this); // the splash is a backdrop of a type of its own
}

// --- Z-order ---

void CWidget::MoveChild(int from, int to, int redraw)
{
    // The caller must have checked from. The target index counts in the list after the removal: in
    // A B C D, moving index 0 to 2 gives B C A D.
    CWidget* child = m_aChildren[from];
    m_aChildren.RemoveAt(from, 1);
    if (m_aChildren.InsertAt(to, child) != kErrNone)
        m_aChildren.Add(child); // the list only shrank: the place is there
    AfterMove(child, redraw);
}

void CWidget::AfterMove(CWidget* child, int redraw)
{
    if (child->Visible())
        child->InvalidateByType(0);
    if (redraw)
        PassRedraw();
}

void CWidget::SetHighestPriority(int index, int redraw)
{
    if (index >= 0 && index < m_aChildren.GetSize())
        MoveChild(index, 0, redraw);
}

void CWidget::SetLowestPriority(int index, int redraw)
{
    if (index >= 0 && index < m_aChildren.GetSize())
        MoveChild(index, m_aChildren.GetSize() - 1, redraw);
}

void CWidget::MoveAbove(CWidget* child, CWidget* reference, int redraw)
{
    const int from = GetChildIndex(child), at = GetChildIndex(reference);
    if (!child || !reference || child == reference || from < 0 || at < 0)
        return;
    // Taking out a child in front of the reference shifts the reference down by one. In A B C D, A
    // above C goes to 2 - 1 = 1, giving B A C D; D above B goes to 1, giving A D B C.
    MoveChild(from, from < at ? at - 1 : at, redraw);
}

void CWidget::MoveBelow(CWidget* child, CWidget* reference, int redraw)
{
    const int from = GetChildIndex(child), at = GetChildIndex(reference);
    if (!child || !reference || child == reference || from < 0 || at < 0)
        return;
    // The same shift makes the place behind the reference at itself when the child came from in
    // front. In A B C D, A below C goes to 2, giving B C A D; D below B goes to 1 + 1 = 2, giving
    // A B D C.
    MoveChild(from, from < at ? at : at + 1, redraw);
}

void CWidget::SetMeHighestPriority(int redraw)
{
    // A widget that was removed but kept its parent pointer has index -1 there, which the parent
    // ignores.
    if (m_pParent)
        m_pParent->SetHighestPriority(m_pParent->GetChildIndex(this), redraw);
}

void CWidget::SetMeLowestPriority(int redraw)
{
    if (m_pParent)
        m_pParent->SetLowestPriority(m_pParent->GetChildIndex(this), redraw);
}

void CWidget::MoveMeAbove(CWidget* reference, int redraw)
{
    if (m_pParent)
        m_pParent->MoveAbove(this, reference, redraw);
}

void CWidget::MoveMeBelow(CWidget* reference, int redraw)
{
    if (m_pParent)
        m_pParent->MoveBelow(this, reference, redraw);
}

// --- Focus ---

void CWidget::SetFocus(int redraw)
{
    if (m_fVisible && m_fActive)
        PropagateSetFocus(this, this, redraw);
}

void CWidget::PropagateSetFocus(CWidget* child, CWidget* focused, int redraw)
{
    // A hidden or inactive ancestor stops the climb: links below it are already changed, while its
    // own and those above keep their old path.
    if (!m_fVisible || !m_fActive)
        return;
    m_pChildWithFocus = child;
    if (m_pParent)
        m_pParent->PropagateSetFocus(this, focused, redraw);
}

int CWidget::IsFocusInHierarchy()
{
    // Follows the focus links down from the root, so the focused widget and every ancestor on the
    // path answer 1. Without a backdrop at the root the answer is 0.
    CWidget* w = Backdrop();
    while (w) {
        if (w == this)
            return 1;
        CWidget* next = w->m_pChildWithFocus;
        // The focused widget links to itself; without this test the walk would never end.
        if (next == w)
            return 0;
        w = next;
    }
    return 0;
}

// --- User data and objects ---

int CWidget::SetUserData(int index, uint64_t value)
{
    // Here 0 means refused and 1 stored, the reverse of the error codes used by the tree
    // operations.
    if (index < 0 || index > 7)
        return 0;
    m_anUserData[index] = value;
    return 1;
}

uint64_t CWidget::GetUserData(int index) const
{
    return (index < 0 || index > 7) ? 0 : m_anUserData[index];
}

int CWidget::SetUserObject(int index, gCResourceObject* object)
{
    if (index < 0 || index > 7)
        return 0;
    // Whatever is still in a slot is deleted with the widget, so the same object must not stand in
    // two slots or be deleted elsewhere while it is here.
    m_apUserObjects[index] = object;
    return 1;
}

gCResourceObject* CWidget::GetUserObject(int index) const
{
    return (index < 0 || index > 7) ? nullptr : m_apUserObjects[index];
}

int CWidget::DestroyUserObjectAt(int index)
{
    if (index < 0 || index > 7)
        return kErrBadParam;
    if (!m_apUserObjects[index])
        return kErrHandled;
    delete m_apUserObjects[index];
    // Clearing the slot makes a second call find it empty instead of deleting the object again.
    m_apUserObjects[index] = nullptr;
    return kErrNone;
}

void CWidget::DestroyUserObjects()
{
    for (int i = 0; i < 8; ++i)
        DestroyUserObjectAt(i);
}

// --- Settings ---

void CWidget::SetPropagateOpacity(int propagate, int redraw)
{
    m_fPropagateOpacity = propagate;
    InvalidateClient(redraw);
}

// --- Interface scale ---

void CWidget::SetUIScale(float scale, int recalc)
{
    const float old = m_rUIScale;
    m_rUIScale = scale;
    if (scale != old) {
        // The new scale is already stored, so the layout uses it; the old one survives only as the
        // argument, for overrides that need the ratio.
        AdjustForScaleChange(old, recalc);
        for (CWidgetEffectBase** slots : {m_apEffectsO, m_apEffectsB, m_apEffectsU})
            for (int i = 0; i < 4; ++i)
                if (slots[i])
                    slots[i]->SetUIScale(scale);
    }
    // Runs even when the scale here did not change, so a child with a different scale is brought
    // into line. Parents are laid out before their children, whose rectangles depend on them.
    for (int i = 0; i < m_aChildren.GetSize(); ++i)
        m_aChildren[i]->SetUIScale(m_rUIScale, recalc);
}

int CWidget::AdjustForScaleChange(float oldScale, int recalc)
{
    return recalc ? RecalcSizePosition(0) : kErrNone;
}

// The layout values are scaled from the copy saved on the first call, so
// repeated scalings never compound; fractions stay as they are.
int CWidget::AdjustWidgetScale(float scale, int recalc, int redraw)
{
    if (scale == m_rLayoutScale)
        return kErrNone;
    if (!m_pSavedPositioner) {
        m_pSavedPositioner.reset(new (std::nothrow) SPositioner(m_Positioner));
        // Returning before m_rLayoutScale is set lets a later call with the same scale try again.
        if (!m_pSavedPositioner)
            return kErrOutOfMemory;
    }
    m_rLayoutScale = scale;
    const SPositioner& saved = *m_pSavedPositioner;
    // A plain fraction follows the parent's size and must not be scaled, but an amount taken off
    // the parent's width is a length and must: 20 less becomes 30 less at 1.5. Scaling starts from
    // the saved value, so a width of 100 set to 2 and then 1.5 ends at 150, not 300.
    if (!saved.m_fWidthFraction || saved.m_fWidthLess)
        m_Positioner.m_rWidth = saved.m_rWidth * scale;
    if (!saved.m_fHeightFraction || saved.m_fHeightLess)
        m_Positioner.m_rHeight = saved.m_rHeight * scale;
    if (!saved.m_fXFraction)
        m_Positioner.m_rX = saved.m_rX * scale;
    if (!saved.m_fYFraction)
        m_Positioner.m_rY = saved.m_rY * scale;
    // Derived values are scaled before the layout so that it can take them into account.
    if (const int rc = AdjustDerivedWidgetScale(scale, recalc))
        return rc;
    return recalc ? RecalcSizePosition(redraw) : kErrNone;
}
