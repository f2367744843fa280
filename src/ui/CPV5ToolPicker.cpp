// The floating tool picker.
#include "ui/CPV5ToolPicker.h"
#include "app/AppStrings.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "raster/CImage.h"
#include "raster/gCImageList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Label.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <iterator>

CPV5ToolPicker::CPV5ToolPicker()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPersistencyID;
    // The pane outlives being hidden, so its buttons are built once and PrepareForShow only has to
    // refresh their state.
    m_fDestroyOnHide = 0;
}

CPV5ToolPicker::~CPV5ToolPicker() = default;

namespace {

// The icons of the tool commands from Oil Brush (3001000054) to Custom Brush (3001000077).
constexpr uint32_t kFirstToolCommand = 3001000054u;
// Indexed by command minus kFirstToolCommand, so the order is fixed and a command without an icon
// needs its 0 to hold the place. 120148 stands twice, at indexes 6 and 9.
constexpr uint32_t kToolIcons[] = {
    120145, 120147, 120150, 120157, 120156, 120151, 120148, 120149, 120159, 120148, 120160, 120153,
    120164, 120158, 120155, 120146, 120152, 120162, 0,      0,      120154, 120161, 120163, 120165,
};

} // namespace

uint32_t CPV5ToolPicker::ToolIconForToolCommand(uint32_t command)
{
    // Command 3001000056 gives index 2 and so icon 120150. A smaller command would wrap round to a
    // huge unsigned index; the range tests answer 0 for that and for commands past the table.
    const uint32_t index = command - kFirstToolCommand;
    return command >= kFirstToolCommand && index < std::size(kToolIcons) ? kToolIcons[index] : 0;
}

// Icon 0 is refused at once, or it would match the empty places in the table. Icon 120148 is found
// at index 6 and gives 3001000060, never the command at index 9.
uint32_t CPV5ToolPicker::ToolCommandForToolIcon(uint32_t iconID)
{
    // The first command with the icon: Pastel before Chalk.
    for (uint32_t i = 0; iconID != 0 && i < std::size(kToolIcons); ++i)
        if (kToolIcons[i] == iconID)
            return kFirstToolCommand + i;
    return 0;
}

int CPV5ToolPicker::LocalSetup(int64_t)
{
    m_pPresetLabel = dynamic_cast<CTxWidget*>(m_pContent->FindByID(kPresetLabel));
    if (m_pPresetLabel)
        m_aStyledWidgets.Add(m_pPresetLabel);
    // Without the icon list the pane still opens, but with no tool buttons.
    gCImageList* list = gCImageList::CreateSharedFromRes(int(kIconList), nullptr, nullptr, m_pRoot->UIScale());
    if (!list)
        return kErrNone;
    // Rows of kPerRow buttons, kGap apart; a button that cannot be made takes no place.
    int x = kFirstX, y = kFirstY, inRow = 0;
    for (int j = 0; j < list->GetCount(); ++j) {
        if (list->GetImage(j)->ResourceID() == kMoveToolIcon)
            continue;
        CPV3PushButton* button = AddToolButton(list, j, x, y);
        if (!button)
            continue;
        // A row ends when it is full or when the button of the last image is placed. In the second
        // case y still moves below the part-filled row, so the content height computed from it
        // includes that row.
        if (inRow < kPerRow - 1 && j != list->GetCount() - 1) {
            x += button->Widget()->UIWidth() + kGap;
            ++inRow;
        } else {
            y += button->Widget()->UIHeight() + kGap;
            x = kFirstX;
            inRow = 0;
        }
    }
    const CWidget* labelHolder = m_pPresetLabel ? m_pPresetLabel->Parent() : nullptr;
    return SetContentSize(-1, y + kGap + (labelHolder ? labelHolder->UIHeight() : 0) + 1, 0, 0);
}

CPV3PushButton* CPV5ToolPicker::AddToolButton(gCImageList* list, int index, int x, int y)
{
    CRoRectWidget* widget = CRoRectWidget::CreateFromRes(int(kButtonRecord), nullptr, nullptr, m_pContent->UIScale());
    if (!widget)
        return nullptr;
    if (m_pContent->AddChild(widget, 0) != kErrNone) {
        m_pContent->RemoveChild(widget, 0);
        return nullptr;
    }
    // The icon is expected as the first child of the button's record. If it is missing or of
    // another type, the button is made without a picture.
    if (auto* icon = widget->ChildCount() > 0 ? dynamic_cast<CImWidget*>(widget->Child(0)) : nullptr) {
        icon->SetImageList(list);
        icon->SetImage(index, 1, 0);
    }
    // An image that belongs to no tool command gets -1, so its button carries no command.
    const uint32_t command = ToolCommandForToolIcon(list->GetImage(index)->ResourceID());
    (void)CPV3PushButton::AddHighlight(widget);
    CPV3PushButton* button = AddPushButton(widget, -1, 0, 1, command ? int32_t(command) : -1);
    if (!button)
        return nullptr;
    widget->Positioner().m_rX = float(x);
    widget->Positioner().m_rY = float(y);
    widget->RecalcSizePosition(0);
    m_aToolButtons.push_back(button);
    return button;
}

int CPV5ToolPicker::UpdatePresetName(int redraw)
{
    if (!m_pPresetLabel)
        return kErrNone;
    // The pointer is only tested, never followed. It stays null if the call delivers nothing, and
    // the label's holder is then dimmed to 80 and made inactive.
    const void* tool = nullptr;
    (void)GetBackboneData(int(0xFF001113), &tool, sizeof tool);
    if (CWidget* holder = m_pPresetLabel->Parent()) {
        holder->SetOpacity(tool ? 255 : 80, 0);
        holder->SetActive(tool ? 1 : 0);
    }
    // The size goes back to full first, because the fitting of an earlier text may have made it
    // smaller.
    m_pPresetLabel->SetFontPointHeight(kPresetPoints, 0, 0);
    m_pPresetLabel->SetText(AppString(kStrNoPreset), 0, 0);
    CPV5Label::FitTextToWidget(m_pPresetLabel, kPresetPoints, kSmallestPresetPoints, 0);
    if (redraw)
        m_pPresetLabel->InvalidateTotal(1);
    return kErrNone;
}

int CPV5ToolPicker::UpdateToolButtons(int64_t command, int redraw)
{
    // A command of -1 means the tool now in use, asked of the backbone. If that tool has no
    // command, the buttons keep their state.
    if (command == -1) {
        int32_t tool = -1;
        (void)GetBackboneData(CPV3ToolPod::kDataToolType, &tool, sizeof tool);
        command = int64_t(cidPV3Commands::GetToolCommandFromToolID(tool));
        if (command == int64_t(cidPV3Commands::kNoCommand))
            return kErrNone;
    }
    // Locks the buttons of the command and releases the others, so a command with no button
    // releases them all. Both sides are cut to 32 bits because a button holds 3001000054 as
    // -1293967242, which would not equal the 64-bit value.
    for (CPV3PushButton* button : m_aToolButtons) {
        // Command ids are kept as 32-bit patterns.
        if (uint32_t(button->CommandID()) == uint32_t(command))
            button->LockState(1, 1, 1);
        else
            button->UnlockState();
    }
    if (redraw && m_pContent)
        m_pContent->InvalidateTotal(1);
    return kErrNone;
}

int CPV5ToolPicker::PrepareForShow(int, int, int64_t)
{
    UpdatePresetName(0);
    return UpdateToolButtons(-1, 0);
}

int CPV5ToolPicker::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case ZER3AVAzoride::kDataToolSelected: {
        // As the workbench's popup the picker has done its work.
        if (m_fPopupDisplay)
            return Hide(1, 1, 0);
        // A hidden picker skips the name, since PrepareForShow sets it at the next showing. The
        // buttons are updated even while hidden.
        if (Visible())
            UpdatePresetName(0);
        int32_t tool = -1;
        CHFMBackbone::SArg{data, size}.Read(tool);
        // The comma drops the update's own result, and kErrNone is returned whatever it was.
        return UpdateToolButtons(int64_t(cidPV3Commands::GetToolCommandFromToolID(tool)), 1), kErrNone;
    }
    case int(0xFF001128):
    case kDataFileLoaded:
        return Visible() ? UpdatePresetName(1) : int(kErrNone);
    default:
        return kErrNone;
    }
}
