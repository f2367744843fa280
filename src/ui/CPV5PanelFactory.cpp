/*
 * Turns a panel id into a pane and, on request, sets it up. NewPanel and NewPanelWithValue both go
 * through MakePane, which gets a bare pane from NewPane and runs SetupRoot on it, so a caller
 * receives either a pane that is set up or null. HasPanel asks the same switch, which keeps one
 * table of ids. NewPane is virtual, so the ids a derived factory adds reach all of these paths.
 */
#include "ui/CPV5PanelFactory.h"
#include "base/ErrorCodes.h"
#include "ui/CMLStringPrompt.h"
#include "ui/CPV2Busy.h"
#include "ui/CPV2Progress.h"
#include "ui/CPV3DropDialog.h"
#include "ui/CPV3FloatingColourPicker.h"
#include "ui/CPV3FloatingPreciseColourPane.h"
#include "ui/CPV3PodColourPicker.h"
#include "ui/CPV3PodToolPicker.h"
#include "ui/CPV3PreciseColourPane.h"
#include "ui/CPV3ShadowEditPane.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV4FontPicker.h"
#include "ui/CPV4PointInputPane.h"
#include "ui/CPV2CustomColour.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/CPV5DocumentsPane.h"
#include "ui/CPV5Pane.h"
#include "ui/CPV5SavePrompt.h"
#include "ui/CPV5ToolPicker.h"
#include "ui/CStringPrompt.h"
#include <memory>
#include <new>

// Null stands for an unknown id and for a failed allocation alike, since new (std::nothrow)
// reports lack of memory that way. Two entries with the same kPanelID would not compile, as case
// labels must differ.
CPV5Pane* CPV5PanelFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV5DocumentsPane::kPanelID:
        return new (std::nothrow) CPV5DocumentsPane;
    case CPV5SavePrompt::kPanelID:
        return new (std::nothrow) CPV5SavePrompt;
    case CPV3PodColourPicker::kPanelID:
        return new (std::nothrow) CPV3PodColourPicker;
    case CPV3PodToolPicker::kPanelID:
        return new (std::nothrow) CPV3PodToolPicker;
    case CPV5ToolPicker::kPanelID:
        return new (std::nothrow) CPV5ToolPicker;
    case CPV3FloatingColourPicker::kPanelID:
        return new (std::nothrow) CPV3FloatingColourPicker;
    case CPV3YesNoDialog::kPanelID:
        return new (std::nothrow) CPV3YesNoDialog;
    case CStringPrompt::kPanelID:
        return new (std::nothrow) CStringPrompt;
    case CMLStringPrompt::kPanelID:
        return new (std::nothrow) CMLStringPrompt;
    case CPV2Busy::kPanelID:
        return new (std::nothrow) CPV2Busy;
    case CPV2Progress::kPanelID:
        return new (std::nothrow) CPV2Progress;
    case CPV4FontPicker::kPanelID:
        return new (std::nothrow) CPV4FontPicker;
    case CPV3DropDialog::kPanelID:
        return new (std::nothrow) CPV3DropDialog;
    case CPV3PreciseColourPane::kPanelID:
        return new (std::nothrow) CPV3PreciseColourPane;
    case CPV3FloatingPreciseColourPane::kPanelID:
        return new (std::nothrow) CPV3FloatingPreciseColourPane;
    case CPV4PointInputPane::kPanelID:
        return new (std::nothrow) CPV4PointInputPane;
    case CPV2CustomColour::kPanelID:
        return new (std::nothrow) CPV2CustomColour;
    case CPV4AddToCategoryDialog::kPanelID:
        return new (std::nothrow) CPV4AddToCategoryDialog;
    case CPV3ShadowEditPane::kPanelID:
        return new (std::nothrow) CPV3ShadowEditPane;
    default:
        return nullptr;
    }
}

CUIPanel* CPV5PanelFactory::NewPanel(int32_t panelID, gCCmdTarget* target, CWidget* parent)
{
    return MakePane(panelID, target, parent, 0);
}

CUIPanel* CPV5PanelFactory::NewPanelWithValue(int32_t panelID, gCCmdTarget* target, int64_t value)
{
    return MakePane(panelID, target, nullptr, value);
}

CUIPanel* CPV5PanelFactory::MakePane(int32_t panelID, gCCmdTarget* target, CWidget* parent, int64_t value)
{
    CPV5Pane* pane = NewPane(panelID);
    if (!pane)
        return nullptr;
    // Any code but kErrNone counts as failure, and the caller sees just null, not the code. The
    // pane belongs to this method until it is returned.
    if (pane->SetupRoot(target, parent, value) != kErrNone) {
        delete pane;
        return nullptr;
    }
    return pane;
}

int CPV5PanelFactory::HasPanel(int32_t panelID)
{
    // A pane really is constructed and destroyed for the answer, so work with outside effects
    // belongs in SetupRoot, not in a pane's constructor. A failed allocation also reads as 0.
    return std::unique_ptr<CPV5Pane>(NewPane(panelID)) ? 1 : 0;
}
