/*
 * Fills a row picker with the gradients read from a file and hands the selected ones to the target
 * on OK. Showing the pane runs Load, which keeps a copy of the setup, refills m_aGradients and
 * passes its size on as the number of rows. Row i draws m_aGradients[i], and the same index picks
 * the gradient again at delivery, so the array must keep its order and contents while its rows are
 * listed. The mode in the kept setup decides how a click changes the selection.
 */
#include "gradients/CPV4PSGradientImportPane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "gradients/CGradientParts.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/RowSelection.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"

namespace {

// The layout, in interface units: a row is the preview strip with the name
// under it, or the strip alone for a gradient without a name.
constexpr float kPreviewX = 10, kPreviewY = 6, kPreviewWidth = 300, kPreviewHeight = 24;
constexpr float kNameHeight = 18, kNameSize = 13;

void DrawPreview(CImWidget* preview, const CGradientManager::CPVGradient& gradient)
{
    CImage* image = preview ? preview->Image() : nullptr;
    // A compressed image is decompressed before its pixels are locked. A null widget, an invalid
    // image or a failed decompression leaves the strip undrawn, and the row still appears.
    if (!image || !image->IsValid() || (image->IsCompressed() && image->Decompress() != kErrNone))
        return;
    CImNav nav(image);
    if (nav.m_fLocked)
        (void)gradient.RenderProxy(nav, 0, 1, 0);
    (void)preview->AlphaChanged(0);
}

} // namespace

CPV4PSGradientImportPane::CPV4PSGradientImportPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
}

CPV4PSGradientImportPane::~CPV4PSGradientImportPane() = default;

void CPV4PSGradientImportPane::ClickRowInMode(std::vector<bool>& selected, int32_t c, int32_t mode, bool ctrl,
                                              bool shift)
{
    if (c < 0 || c >= int32_t(selected.size()))
        return;
    if (mode == CPV4PSGradientImportSetup::kOneGradient)
        ClickListRow(selected, c, false, false);
    else if (ctrl || shift)
        ClickListRow(selected, c, ctrl, shift);
    else
        selected[size_t(c)] = !selected[size_t(c)];
}

void CPV4PSGradientImportPane::ClickRow(std::vector<bool>& selected, int32_t c, bool ctrl, bool shift) const
{
    ClickRowInMode(selected, c, m_Setup.m_nMode, ctrl, shift);
}

gCString CPV4PSGradientImportPane::ShownName(const gCString& name)
{
    // The name "$$$" alone already counts as a key, while "$$" is shown as it is.
    return name.Length() > 2 && name.GetLeft(3) == TextOf(u"$$$") ? gCString() : name;
}

int CPV4PSGradientImportPane::PrepareForShow(int, int, int64_t value)
{
    return Load(reinterpret_cast<const CPV4PSGradientImportSetup*>(intptr_t(value)));
}

// Every showing reads the file again. What the reader could read of a
// damaged file is shown after the manager has told the user.
int CPV4PSGradientImportPane::Load(const CPV4PSGradientImportSetup* setup)
{
    if (!setup)
        return kErrBadParam;
    m_Setup = *setup;
    // Emptied before the file is looked for, so a missing file gives an empty list and not the
    // rows of the showing before.
    m_aGradients.RemoveAll();
    CGradientManager* manager = CGradientParts::Gradients();
    if (!m_Setup.m_File.Exists())
        ReportError(kErrFileReadWrite, AppString(kStrNotRead));
    else if (manager)
        (void)manager->ImportGradient(&m_Setup.m_File, &m_aGradients);
    return UpdateListContents(size_t(m_aGradients.GetSize()));
}

float CPV4PSGradientImportPane::AddRow(size_t item, float y)
{
    const CGradientManager::CPVGradient& gradient = m_aGradients[int(item)];
    const gCString name = ShownName(gradient.m_Name);
    // With a name the height is 6 + 24 + 18 + 4 = 52; without one it is 6 + 24 + 14 = 44.
    const float height = kPreviewY + kPreviewHeight + (name.IsEmpty() ? 20 - kPreviewY : kNameHeight + 4);
    CRoRectWidget* row = NewRow(kRow, y, height);
    if (!row)
        return -1;
    DrawPreview(PlaceWidget<CImWidget>(row, kRowPreview, kPreviewX, kPreviewY, kPreviewWidth, kPreviewHeight),
                gradient);
    if (!name.IsEmpty())
        (void)PlaceTextLabel(row, kRowName, name, kPreviewX, kPreviewY + kPreviewHeight + 2, kPreviewWidth, kNameHeight,
                             kNameSize);
    return FinishRow(row, item) == kErrNone ? height : -1;
}

int CPV4PSGradientImportPane::LocalCloseModalPane(int result)
{
    // With no rows the target is not called at all; with rows but none selected it gets an empty
    // array.
    if (result == kResultOK && HasRows())
        (void)DeliverSelection();
    return kErrNone;
}

// The selected rows' gradients in row order, possibly none; the target
// copies what it keeps.
int CPV4PSGradientImportPane::DeliverSelection()
{
    if (!m_pTarget)
        return kErrBadParam;
    // Holds pointers into m_aGradients, not copies, so that array must not change until the call
    // below returns.
    gCArray<CGradientManager::CPVGradient*> chosen;
    for (const size_t i : SelectedItems())
        if (int(i) < m_aGradients.GetSize())
            if (const int rc = chosen.Add(&m_aGradients[int(i)]))
                return rc;
    (void)m_pTarget->ProcessData(kDataGradients, static_cast<gCCmdTarget*>(this), int64_t(intptr_t(&chosen)), 1);
    return kErrNone;
}
