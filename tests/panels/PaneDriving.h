#pragma once
// What the headless pane tests do as a user or the program would: choose a
// tool, show a pane, and report a control's change to its pane.
#include "app/BackboneRecords.h"
#include "framework/gCCmdTarget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5Pane.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>

// The backbone's tool of a type, made when there is none yet, becomes the
// current tool, as a tool command selects it.
inline void SelectTool(int32_t type)
{
    SToolRequest made{type, 1, nullptr};
    gCCmdTarget::GetBackboneData(int(0xFF001117), &made, sizeof made);
    gCCmdTarget::SetBackboneData(int(0xFF000039), &type, sizeof type);
}

// The current tool's type.
inline int32_t CurrentToolType()
{
    int32_t type = 0;
    gCCmdTarget::GetBackboneData(int(0xFF00003B), &type, sizeof type);
    return type;
}

// A new pane of the kind, set up and shown on its own (a pane that refuses
// to show stays hidden).
template <class TPane>
TPane& ShowNewPane(std::unique_ptr<TPane>& pane)
{
    pane = std::make_unique<TPane>();
    EXPECT_EQ(pane->SetupRoot(nullptr, nullptr, 0), kErrNone);
    EXPECT_EQ(pane->Show(0, 0, 0, nullptr), kErrNone);
    return *pane;
}

// The control's report of a new value, as a slider or a switch sends it.
inline void ReportValue(CPV5Pane& pane, uint32_t id, float value)
{
    CPV3Control* control = pane.GetControl(int32_t(id));
    ASSERT_NE(control, nullptr) << id;
    pane.ProcessData(CPV2Control::kDataValueChanged, control, int64_t(intptr_t(&value)), 1);
}
