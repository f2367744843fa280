/*
 * Lays out the advanced preferences, fills their controls from the program's settings and writes
 * the user's choices back. LocalSetup stacks the widgets from top to bottom and adds the controls,
 * PrepareForShow loads the current values, and ApplyChanges stores them. LocalSetup has to come
 * first, because it also records the y position that SetFolderText puts the folder label back to.
 * The folder buttons change only m_pStoredFolder and m_fFolderChanged; the backbone learns of a
 * new folder in ApplyChanges.
 */
#include "menus/CPV4PrefAdvancedEntry.h"
#include "menus/CPV3PreferencesPane.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "framework/CAppBase.h"
#include "platform/PlatformFiles.h"
#include "text/CTxWidget.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Label.h"
#include "ui/UIUnits.h"
#include "widgets/CCoWidget.h"
#include <cmath>
#include <new>

namespace {

constexpr int kLabelGap = 4, kRowGap = 10, kGroupPadding = 11, kToggleGap = 4, kFolderMargin = 30;
constexpr CPixel kDarkPanel{0xFF303030u};

CHFMApp* App()
{
    return dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
}

void SetHeight(CWidget* widget, int height)
{
    widget->Positioner().m_rHeight = float(height);
    widget->RecalcSizePosition(0);
}

int Bottom(const CWidget* widget)
{
    return int(widget->Positioner().m_rY) + UIUnits::Height(widget);
}

// The group's height ends below its control; the group goes to y: its bottom.
int PlaceGroup(CWidget* content, uint32_t groupID, const CWidget* control, int y)
{
    // A group that the layout lacks takes no room: y comes back unchanged and the next group moves
    // up.
    CWidget* group = content->FindByID(groupID);
    if (!group)
        return y;
    // Without a control the group keeps the height it has.
    if (control)
        SetHeight(group, Bottom(control) + kGroupPadding);
    group->Positioner().m_rY = float(y);
    group->RecalcSizePosition(0);
    return Bottom(group);
}

} // namespace

CPV4PrefAdvancedEntry::~CPV4PrefAdvancedEntry() = default;

// Picks the longest mount point that is a leading part of the path. With "/" and "/media/disk"
// mounted, "/media/disk/undo" gives "/media/disk", while "/home/undo" gives "/".
gCString CPV4PrefAdvancedEntry::VolumeOf(const gCString& path)
{
    const std::string text = path.Utf8();
    std::string best = "/";
    for (const std::string& mount : platform::MountPoints()) {
        // The mount must end at a path boundary, or "/media/disk" would claim "/media/disk2/undo".
        // The size is compared before the character after the mount is read, and a mount that ends
        // in a slash, such as "/", is its own boundary.
        const bool inside = text.compare(0, mount.size(), mount) == 0 &&
                            (text.size() == mount.size() || text[mount.size()] == '/' || mount.back() == '/');
        if (inside && mount.size() > best.size())
            best = mount;
    }
    gCString volume;
    volume.CopyStringUtf8(best);
    return volume;
}

int CPV4PrefAdvancedEntry::LocalSetup(int light)
{
    CWidget* content = m_pContent;
    auto* groupLabel = dynamic_cast<CTxWidget*>(content->FindByID(kFolderGroupLabel));
    if (groupLabel)
        CPV5Label::UpdateForLightingMode(groupLabel, light ? 0 : 1, 0);
    // y is the running position of the layout: each step places a widget there and moves y below
    // it, so the order of the calls is the order on screen.
    int y = groupLabel ? Bottom(groupLabel) + kLabelGap : kRowGap;
    MoveWidget(kFolderBackground, y);
    if (auto* panel = dynamic_cast<CCoWidget*>(content->FindByID(kFolderBackground)); panel && !light)
        panel->SetClientColour(kDarkPanel, 0);
    if (auto* text = dynamic_cast<CTxWidget*>(content->FindByID(kFolderText))) {
        CPV5Label::UpdateForLightingMode(text, light ? 0 : 1, 0);
        y = MoveWidget(kFolderText, y) + kRowGap;
        // Keeps the label's y for SetFolderText, which goes back to it before each fitting of the
        // text.
        text->SetUserData(0, uint64_t(int(text->Positioner().m_rY)));
    }
    // Both buttons get the same y, since this call's result is dropped and only the next one moves
    // y on.
    MoveWidget(kChooseButton, y);
    y = MoveWidget(kClearButton, y) + kGroupPadding;
    AddPushButton(kChooseButton, kStrChoose);
    // Its caption is its own string: the revert caption would mislead.
    AddPushButton(kClearButton);
    if (CWidget* group = content->FindByID(kFolderGroup))
        SetHeight(group, y);

    CWidget* threads = content->FindByID(kThreadsGroup);
    // With one processor the group is hidden and shrunk to a height of 1, and y stays put so that
    // the quality group closes the gap. No toggle is added here, which is why ApplyChanges asks
    // for the control before it writes the setting.
    if (threads && CAppBase::m_nProcessorCount < 2) {
        threads->SetVisibility(0, 0);
        SetHeight(threads, 1);
    } else if (threads) {
        const CWidget* label = threads->FindByID(kThreadsLabel);
        if (auto* text = dynamic_cast<CTxWidget*>(threads->FindByID(kThreadsLabel)))
            CPV5Label::UpdateForLightingMode(text, light ? 0 : 1, 0);
        MoveWidget(kThreadsToggle, label ? Bottom(label) + kToggleGap : 0);
        const CPV4ToggleControl* toggle = AddToggle(kThreadsToggle, AppString(kThreadsToggle));
        // If the toggle could not be made, the null control leaves the group's height alone but
        // the group is still placed.
        y = PlaceGroup(content, kThreadsGroup, toggle ? toggle->Widget() : nullptr, y);
    }

    CPV4SliderCreator quality(-1, 1, 1, 0.0f, 1.0f);
    const CPV4Slider* qualitySlider = AddSlider(kQualitySlider, quality);
    y = PlaceGroup(content, kQualityGroup, qualitySlider ? qualitySlider->Widget() : nullptr, y);
    CPV4SliderCreator generations(-1, 0, 1, 0.0f, float(kMaxGenerations));
    generations.m_sUnit = TextOf(u"_");
    const CPV4Slider* generationsSlider = AddSlider(kGenerationsSlider, generations);
    y = PlaceGroup(content, kGenerationsGroup, generationsSlider ? generationsSlider->Widget() : nullptr, y);

    y += kRowGap;
    y = MoveWidget(kWholePixelToggle, y) + kRowGap;
    AddToggle(kWholePixelToggle, AppString(kWholePixelToggle));
    y = MoveWidget(kLivePaintingToggle, y) + kRowGap;
    AddToggle(kLivePaintingToggle, AppString(kLivePaintingToggle));
    y = MoveWidget(kTurnKeyToggle, y) + kRowGap;
    AddToggle(kTurnKeyToggle, AppString(kTurnKeyToggle));
    // The content ends below the last toggle, with one row gap to spare.
    SetHeight(content, y);
    return kErrNone;
}

int CPV4PrefAdvancedEntry::PrepareForShow()
{
    gCFolderRef folder;
    // Drops a folder chosen in an earlier showing, along with its changed flag, so that it cannot
    // be applied later by mistake.
    m_pStoredFolder.reset();
    m_fFolderChanged = 0;
    // A reference of one character, such as "/", counts as no folder, and so does one that fails
    // Verify. In both cases the flag stays 0, so ApplyChanges leaves the backbone's folder as it
    // is although the label shows none.
    if (GetBackboneData(kDataScratchFolder, &folder, sizeof folder) == kErrNone && folder.Reference().Length() > 1 &&
        gCFileIO::Verify(folder))
        SetStoredFolder(&folder, 0);
    else
        SetFolderText(AppString(kStrNoFolder), 0);
    // The results of these reads are ignored: the value set beforehand is what the control shows
    // if the call leaves it untouched.
    int32_t whole = 1;
    (void)GetBackboneData(kDataWholePixels, &whole, sizeof whole);
    SetControlValue(kWholePixelToggle, whole ? 1.0f : 0.0f);
    SetControlValue(kThreadsToggle, CAppBase::m_fMultiThreadEnabled ? 1.0f : 0.0f);
    int32_t turnKey = kKeyAlt;
    (void)GetUIData(kDataStencilTurnKey, &turnKey, sizeof turnKey);
    SetControlValue(kTurnKeyToggle, turnKey == kKeyR ? 1.0f : 0.0f);
    SetControlValue(kLivePaintingToggle, CHFMApp::PaintLinkChosen() ? 1.0f : 0.0f);
    const CHFMApp* app = App();
    // Rounds to whole hundredths, so 0.874 shows as 0.87.
    SetControlValue(kQualitySlider, app ? std::round(app->ExportQuality() * 100.0f) / 100.0f : 0.0f);
    int32_t generations = 0;
    (void)GetBackboneData(kDataGenerations, &generations, sizeof generations);
    // The control's value is a fraction of kMaxGenerations: 13 versions put the slider at 0.5.
    // ApplyChanges multiplies by the same constant.
    SetControlValue(kGenerationsSlider, float(generations) / float(kMaxGenerations));
    return kErrNone;
}

int CPV4PrefAdvancedEntry::HandleLocalButton(CPV2Control* control, int64_t)
{
    const int32_t id = control ? control->ControlID() : -1;
    if (id == int32_t(kClearButton)) {
        // An empty pointer with the flag set means "cleared by the user", as opposed to "nothing
        // changed".
        m_pStoredFolder.reset();
        m_fFolderChanged = 1;
        SetFolderText(AppString(kStrNoFolder), 1);
    } else if (id == int32_t(kChooseButton)) {
        // The choice starts from the folder shown now. If InitFolderRef fails, the stored folder,
        // the label and the flag stay as they were.
        gCFolderRef chosen;
        if (m_pStoredFolder)
            chosen.SetFolderReference(m_pStoredFolder->Reference());
        if (gCFileIO::InitFolderRef(chosen) == kErrNone && SetStoredFolder(&chosen, 1) == kErrNone)
            m_fFolderChanged = 1;
    }
    return kErrNone;
}

int CPV4PrefAdvancedEntry::SetStoredFolder(const gCFolderRef* folder, int redraw)
{
    if (!folder)
        return kErrBadParam;
    if (!m_pStoredFolder)
        m_pStoredFolder.reset(new (std::nothrow) gCFolderRef);
    if (!m_pStoredFolder)
        return kErrOutOfMemory;
    // The entry fills a reference object of its own, as callers pass a local one that is gone
    // after the call.
    m_pStoredFolder->SetFolderReference(folder->Reference());
    return SetFolderText(m_pStoredFolder->Reference(), redraw);
}

int CPV4PrefAdvancedEntry::SetFolderText(const gCString& text, int redraw)
{
    auto* label = m_pContent ? dynamic_cast<CTxWidget*>(m_pContent->FindByID(kFolderText)) : nullptr;
    // A missing label is no error, so a folder can be stored without being shown.
    if (!label)
        return kErrNone;
    // A scale of zero or less counts as 1. The limit is in scaled units: a content width of 330 at
    // scale 2 gives (330 - 30) * 2 = 600.
    const float scale = label->UIScale() > 0 ? label->UIScale() : 1.0f;
    const int limit = int(float(UIUnits::Width(m_pContent) - kFolderMargin) * scale);
    gCString shown = text;
    // The first pass tries the whole path, the second the shortened one. Each starts again at the
    // largest size, so a short form that fits is not left in small type. After the second pass the
    // text is shown even if it is still too wide.
    for (int attempt = 0; attempt < 2; ++attempt) {
        label->SetFontPointHeight(kLargestPoints, 0, 0);
        label->Positioner().m_rY = float(int64_t(label->GetUserData(0)));
        label->RecalcSizePosition(0);
        // The test against kSmallestPoints + 1 comes before the step down, so the last step goes
        // from 11 to 10 and no further.
        while (label->TextRenderer().CalcTextWidth(shown) > limit && label->FontPointHeight() >= kSmallestPoints + 1)
            label->SetFontPointHeight(label->FontPointHeight() - 1, 0, 0);
        if (label->TextRenderer().CalcTextWidth(shown) <= limit || attempt == 1)
            break;
        // Built from the original text rather than from the shown one, as the volume and the name
        // both come from the full path.
        gCFolderRef folder;
        folder.SetFolderReference(text);
        shown = VolumeOf(text) + TextOf(u"\\...\\") + folder.Name();
    }
    return label->SetText(shown, 0, redraw);
}

int CPV4PrefAdvancedEntry::ApplyChanges()
{
    gCFolderRef current;
    // If the current folder cannot be read, nothing is written.
    if (m_fFolderChanged && GetBackboneData(kDataScratchFolder, &current, sizeof current) == kErrNone) {
        gCFolderRef wanted;
        // After a clear, wanted stays a default reference, and that is what replaces the
        // backbone's folder.
        if (m_pStoredFolder)
            wanted.SetFolderReference(m_pStoredFolder->Reference());
        // Writes only a path that differs, letter case aside, so choosing the same folder again
        // causes no change.
        if (gCString::CompareStringsNoCase(wanted.Reference(), current.Reference()) != 0)
            (void)SetBackboneData(kDataScratchFolder, &wanted, sizeof wanted);
    }
    int32_t whole = ControlValue(kWholePixelToggle) > 0.0f ? 1 : 0;
    (void)SetBackboneData(kDataWholePixels, &whole, sizeof whole);
    const int32_t turnKey = ControlValue(kTurnKeyToggle) > 0.0f ? kKeyR : kKeyAlt;
    (void)SetUIData(kDataStencilTurnKey, &turnKey, sizeof turnKey);
    // The running program keeps the live painting it started with.
    const int32_t livePainting = ControlValue(kLivePaintingToggle) > 0.0f ? 1 : 0;
    if (GetControl(int32_t(kLivePaintingToggle)) && livePainting != CHFMApp::PaintLinkChosen()) {
        CHFMApp::ChoosePaintLink(livePainting);
        // Compared with the state the program runs in, not with the previous choice: switching
        // back to the running state before a restart needs no notice.
        if (m_pPane && livePainting != CHFMApp::PaintLinkEnabled())
            m_pPane->SetRestartNotice();
    }
    if (GetControl(int32_t(kThreadsToggle)))
        if (const int32_t threads = ControlValue(kThreadsToggle) != 0.0f ? 1 : 0; threads != CAppBase::m_fMultiThreadEnabled)
            CAppBase::m_fMultiThreadEnabled = threads;
    if (CHFMApp* app = App(); app && GetControl(int32_t(kQualitySlider)))
        app->SetExportQuality(ControlValue(kQualitySlider));
    if (GetControl(int32_t(kGenerationsSlider))) {
        // Rounds to the nearest whole number, as the fraction may come back slightly off: 12.9999
        // must give 13, where a plain cast would give 12.
        int32_t generations = int32_t(std::lround(ControlValue(kGenerationsSlider) * float(kMaxGenerations)));
        (void)SetBackboneData(kDataGenerations, &generations, sizeof generations);
    }
    return kErrNone;
}
