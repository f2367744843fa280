/*
 * Stacks widgets top to bottom in interface units by writing their positioners and recalculating
 * at once. ShowDetails passes a running position from block to block, so a hidden preview or
 * comment takes no room. AddLine builds a row, wraps its label, places it at the list's current
 * height and gives it away through AddToList, then grows the list so that the next line lands
 * below. The geometry helpers accept null, so a failed widget lookup can be passed straight on.
 */
#include "collections/PackagePanes.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "raster/CAlphaStretcher.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <memory>
#include <new>

namespace package_panes {

int Top(const CWidget* widget)
{
    return widget ? int(widget->Positioner().m_rY) : 0;
}

int Bottom(const CWidget* widget)
{
    return widget ? Top(widget) + UIUnits::Height(widget) : 0;
}

void PlaceAt(CWidget* widget, int y)
{
    if (!widget)
        return;
    widget->Positioner().m_rY = float(y);
    widget->RecalcSizePosition(0);
}

void SetHeight(CWidget* widget, int height)
{
    if (!widget)
        return;
    widget->Positioner().m_rHeight = float(std::max(height, 0));
    widget->RecalcSizePosition(0);
}

int FitLabelHeight(CTxWidget* label)
{
    if (!label)
        return 0;
    // The measured height is divided by the scale to get back to interface units, then rounded: 45
    // at scale 2 gives 22.5 and so 23. The floor of 0.01 keeps a zero scale out of the division.
    const float scale = std::max(label->UIScale(), 0.01f);
    const int height = int(float(label->CalcUITextHeight(label->String(), label->Width())) / scale + 0.5f);
    SetHeight(label, height);
    return height;
}

CTxWidget* Label(CWidget* parent, uint32_t id)
{
    return parent ? dynamic_cast<CTxWidget*>(parent->FindByID(id)) : nullptr;
}

int LightingMode()
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->LightingMode() : 0;
}

void SetClientColour(CWidget* widget, CPixel colour)
{
    if (auto* coloured = dynamic_cast<CCoWidget*>(widget))
        coloured->SetClientColour(colour, 0);
}

gCString AuthorLine(const gCString& author)
{
    return author.IsEmpty() ? AppString(kStrAuthor, 1) : AppString(kStrAuthor, 0) + author;
}

namespace {

// The preview stretched into the image widget: whether it shows.
bool ShowPreview(CWidget* widget, CImage* preview)
{
    auto* well = dynamic_cast<CImWidget*>(widget);
    CImage* shown = well ? well->Image() : nullptr;
    // The checks run left to right, so the stretch is reached only with two valid images; it
    // writes into the widget's own image, which must therefore exist beforehand.
    const bool fits = preview && preview->IsValid() && shown && shown->IsValid() &&
                      CAlphaStretcher::StretchHiQ(shown, preview) == kErrNone;
    if (widget)
        widget->SetVisibility(fits ? 1 : 0, 0);
    if (fits)
        widget->InvalidateTotal(0);
    return fits;
}

} // namespace

int ShowDetails(CWidget* area, CImage* preview, const gCString& name, const gCString& author,
                const gCString& comment)
{
    if (!area)
        return 0;
    CWidget* well = area->FindByID(kPreview);
    int y = ShowPreview(well, preview) ? Bottom(well) : 0;
    const int mode = LightingMode();
    if (CWidget* info = area->FindByID(kInfoBlock)) {
        PlaceAt(info, y);
        y = Bottom(info);
        CTxWidget* nameLabel = Label(info, kNameLabel);
        CTxWidget* authorLabel = Label(info, kAuthorLabel);
        if (nameLabel)
            nameLabel->SetText(name.IsEmpty() ? AppString(kStrUntitled) : name, 0, 0);
        if (authorLabel)
            authorLabel->SetText(AuthorLine(author), 0, 0);
        CPV5Label::UpdateForLightingMode(nameLabel, mode, 0);
        CPV5Label::UpdateForLightingMode(authorLabel, mode, 0);
    }
    if (CWidget* block = area->FindByID(kCommentBlock)) {
        CTxWidget* label = Label(block, kCommentLabel);
        block->SetVisibility(!comment.IsEmpty() && label ? 1 : 0, 0);
        if (!comment.IsEmpty() && label) {
            label->SetText(comment, 0, 0);
            CPV5Label::UpdateForLightingMode(label, mode, 0);
            SetHeight(block, Top(label) + FitLabelHeight(label) + 7);
            PlaceAt(block, y);
            y = Bottom(block);
        }
    }
    return y;
}

CWidget* AddLine(CWidget* list, const gCString& text, int indent, uint32_t opacity, int& code)
{
    code = kErrNone;
    if (!list || text.IsEmpty())
        return nullptr;
    std::unique_ptr<CWidget> line(CWidget::CreateFromRes(int(kLine), nullptr, nullptr, list->UIScale()));
    if (!line) {
        code = kErrCreateObject;
        return nullptr;
    }
    CTxWidget* label = Label(line.get(), kLineLabel);
    if (!label) {
        code = kErrResourceNotFound;
        return nullptr;
    }
    if (indent) {
        CWidget::SPositioner& at = label->Positioner();
        at.m_rX += float(indent);
        // The indent moves the left edge, so a plain width shrinks by it (200 with indent 10
        // becomes 190), while m_fWidthLess turns the sign round.
        at.m_rWidth += at.m_fWidthLess ? float(indent) : -float(indent);
    }
    label->SetOpacity(opacity, 0);
    label->SetText(text, 0, 0);
    // The text is wrapped to the label's width, so the indented width must be in force before
    // FitLabelHeight measures it below.
    label->RecalcSizePosition(0);
    if (LightingMode() != 0) {
        SetClientColour(line->FindByID(kLineBand), kDarkRow);
        CPV5Label::UpdateForLightingMode(label, 1, 0);
    }
    SetHeight(line.get(), Top(label) + FitLabelHeight(label) + 7);
    const int y = UIUnits::Height(list);
    PlaceAt(line.get(), y);
    CWidget* added = AddToList(list, std::move(line), code);
    if (added)
        SetHeight(list, y + UIUnits::Height(added));
    return added;
}

int StackRows(const std::vector<CWidget*>& rows, int from)
{
    const int count = int(rows.size());
    // A start past the end falls back to the last row (5 with 3 rows becomes 2); without rows it
    // is 0 and both loops do nothing.
    from = std::clamp(from, 0, std::max(count - 1, 0));
    int y = 0;
    // The nearest visible row before the start fixes the first position: with its bottom at 30,
    // stacking goes on at 31. With none visible it begins at 0.
    for (int i = from - 1; i >= 0; --i)
        if (rows[size_t(i)]->Visible()) {
            y = Bottom(rows[size_t(i)]) + 1;
            break;
        }
    // The last row is laid out like the others.
    for (int i = from; i < count; ++i)
        if (rows[size_t(i)]->Visible()) {
            PlaceAt(rows[size_t(i)], y);
            y = Bottom(rows[size_t(i)]) + 1;
        }
    return y;
}

bool BindButton(CWidget* widget, int slot, gCCmdTarget* target, uint32_t id)
{
    auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
    if (!widget || !button || button->SetupRoot(widget, target, 0, int32_t(id)) != kErrNone)
        return false;
    // Only a button that was set up reaches the slot; until here the unique_ptr deletes it on
    // failure.
    widget->SetUserObject(slot, button.release());
    return true;
}

CWidget* AddToList(CWidget* list, std::unique_ptr<CWidget> row, int& code)
{
    if (!list || !row) {
        code = kErrBadParam;
        return nullptr;
    }
    // Ownership is let go before the call because a failing AddChild may already have made the row
    // its child; Parent then tells who has to dispose of it.
    CWidget* added = row.release();
    if ((code = list->AddChild(added, 0)) != kErrNone) {
        // A child the list took and could not lay out goes with the list's removal.
        if (added->Parent() == list)
            list->RemoveChild(added, 0);
        else
            delete added;
        return nullptr;
    }
    return added;
}

} // namespace package_panes
