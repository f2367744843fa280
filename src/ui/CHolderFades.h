#pragma once
#include "base/CTimeStep.h"
#include "widgets/CWidget.h"
#include <memory>
#include <utility>
#include <vector>

// The buttons of holder widgets in a pane's list that fade in while the
// pointer is over them and out once it has left, each holder with a fade of
// its own. A button whose user data at the keep slot is 1 is left at the
// opacity it was given (a marker that must stay in sight).
class CHolderFades {
public:
    // How the pointer counts as over a holder: inside the holder itself, or
    // anywhere in the entry (the holder's parent) that it belongs to.
    enum EHover : int32_t { kOverHolder, kOverEntry };

    CHolderFades(int32_t keepSlot, EHover hover) : m_nKeepSlot(keepSlot), m_eHover(hover) {}

    // Gives the holder a fade standing at 0 and the heartbeat `heart` (with
    // `user`), which is to call Step for it.
    void Start(CWidget* holder, CWidget::HeartbeatProc heart, void* user);
    // Forgets every holder (the list is being built again).
    void Clear() { m_aFades.clear(); }
    CTimeStep* Of(const CWidget* holder) const;
    // One heartbeat of the holder: its fade aims at 255 while the pointer is
    // over it and at 0 otherwise; its value becomes the opacity of each shown
    // button of the holder not kept, the holder redrawn when one changed.
    int Step(CWidget* holder) const;

private:
    int32_t m_nKeepSlot;
    EHover m_eHover;
    std::vector<std::pair<const CWidget*, std::unique_ptr<CTimeStep>>> m_aFades;
};
