// A pen's block in the stylus control pane: the header with the pen's kind
// and name, its lock and its menu; the body with the stored tool and preset,
// or a notice that it remembers none; the highlight of the pen in use.
#include "panels/CPV4StylusControlPane.h"
#include "app/AppStrings.h"
#include "app/CStylusState.h"
#include "base/ErrorCodes.h"
#include "raster/CAlphaStretcher.h"
#include "raster/CImage.h"
#include "raster/CLayerMix.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Label.h"
#include "ui/WidgetPlacing.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <memory>

namespace {

// The parts of a block, in interface units.
constexpr float kHeaderHeight = 26, kBodyHeight = 42, kButtonSide = 18, kMargin = 4, kTextSize = 13;
// Centred in the body height of 42, the picture has 5 units above and below.
constexpr float kImageSide = 32;
// The text size is the floor to which SetLine lets a long text shrink; the width is the share of
// the header given to the pen's kind.
constexpr float kMinTextSize = 10, kKindWidth = 90;
constexpr uint32_t kStrNoTool = 151181;
// The highlight's two fills and their strengths for the pen in use.
constexpr int32_t kHighlightOpacity[2] = {100, 200};

// Puts two invisible fills on the widget at index 0 and 1. HighlightStylusBlock finds them again
// by the same indexes, so the two loops must stay in step.
bool AddHighlight(CWidget* widget)
{
    for (int index = 0; index < 2; ++index) {
        auto fill = std::make_unique<CWidgetEffectGradient>();
        fill->SetBlendMode(CLayerMix::eColour, 0);
        fill->SetOpacity(0, 0);
        // The widget takes the fill over only when this succeeds, hence the release afterwards; on
        // failure the unique_ptr still frees it.
        if (!widget || widget->AddEffectB(fill.get(), index, 0) != kErrNone)
            return false;
        fill.release();
    }
    return true;
}

CWidget* PlaceGlyphButton(CWidget* parent, uint32_t id, uint32_t glyphID, const char16_t* glyph, float x, float y)
{
    CRoRectWidget* button = Pressable(
        PlaceRoundedBox(parent, id, x, y, kButtonSide, kButtonSide, 4, CPixel(0xFFE8E8E8), 0xFF909090));
    CTxWidget* text = button ? PlaceTextLabel(button, glyphID, TextOf(glyph), 0, 0, kButtonSide, kButtonSide,
                                              kTextSize)
                             : nullptr;
    // A box without its glyph stays in the parent; MakeBlock then removes the whole block.
    if (!text)
        return nullptr;
    text->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    text->SetActive(0);
    return button;
}

// The line ids occur twice in a block, in the header and in the body, so the search has to start
// from the right holder and not from the block.
CTxWidget* Label(CWidget* within, uint32_t id)
{
    return within ? dynamic_cast<CTxWidget*>(within->FindByID(id)) : nullptr;
}

// The text is set before it is fitted, because the size that fits depends on it.
void SetLine(CTxWidget* label, const gCString& text)
{
    if (!label)
        return;
    (void)label->SetText(text, 0, 0);
    (void)CPV5Label::FitTextToWidget(label, -1, kMinTextSize, 0);
}

} // namespace

CWidget* CPV4StylusControlPane::MakeBlock(CStylusEntry& entry)
{
    // Each part is made only if the one before it succeeded, so a failure passes down as null to
    // the test of the notice. The block is 26 + 1 + 42 = 69 high, the 1 being a gap between header
    // and body.
    const float width = float(m_List.Width());
    auto* block = PlaceWidget<CCoWidget>(m_List.List(), kBlock, 0, 0, width, kHeaderHeight + 1 + kBodyHeight);
    auto* header = block ? PlaceWidget<CCoWidget>(block, kHeader, 0, 0, width, kHeaderHeight) : nullptr;
    auto* body = header ? PlaceWidget<CCoWidget>(block, kBody, 0, kHeaderHeight + 1, width, kBodyHeight) : nullptr;
    // For a width of 280 this is 280 - 2 * 22 = 236: the lock sits at 236 and the menu button at
    // 258, ending 4 short of the edge.
    const float buttonsX = width - 2 * (kButtonSide + kMargin);
    CWidget* rename = body ? Pressable(PlaceWidget<CWidget>(header, kRename, 0, 0, buttonsX, kHeaderHeight)) : nullptr;
    // With buttons at 236, the name starts at 94 and is 236 - 90 - 8 = 138 wide, so it ends 4
    // before the lock.
    const bool made =
        rename && PlaceTextLabel(rename, kLineA, gCString(), kMargin, 0, kKindWidth, kHeaderHeight, kTextSize) &&
        PlaceTextLabel(rename, kLineB, gCString(), kMargin + kKindWidth, 0, buttonsX - kKindWidth - 2 * kMargin,
                       kHeaderHeight, kTextSize) &&
        PlaceGlyphButton(header, kLock, kLockImage, u"\u2713", buttonsX, (kHeaderHeight - kButtonSide) / 2) &&
        PlaceGlyphButton(header, kMenuButton, 0, u"\u2026", buttonsX + kButtonSide + kMargin,
                         (kHeaderHeight - kButtonSide) / 2);
    CWidget* tool = made ? PlaceWidget<CWidget>(body, kToolArea, 0, 0, width, kBodyHeight) : nullptr;
    // The text starts at 8 + 32 = 40, past the picture and a margin on either side of it.
    const float linesX = 2 * kMargin + kImageSide, linesWidth = width - linesX - kMargin;
    CWidget* image = tool ? PlaceWidget<CImWidget>(tool, kToolImage, kMargin, (kBodyHeight - kImageSide) / 2,
                                                   kImageSide, kImageSide)
                          : nullptr;
    CWidget* lines = image ? PlaceWidget<CWidget>(tool, kToolLines, linesX, 0, linesWidth, kBodyHeight) : nullptr;
    CWidget* notice = lines ? PlaceWidget<CWidget>(body, kNoTool, 0, 0, width, kBodyHeight) : nullptr;
    // The two lines are 20 high each, at 1 and at 21, within the body's 42.
    if (!notice || !PlaceTextLabel(lines, kLineA, gCString(), 0, 1, linesWidth, kBodyHeight / 2 - 1, kTextSize) ||
        !PlaceTextLabel(lines, kLineB, gCString(), 0, kBodyHeight / 2, linesWidth, kBodyHeight / 2 - 1, kTextSize) ||
        !PlaceTextLabel(notice, 0, AppString(kStrNoTool), kMargin, 0, width - 2 * kMargin, kBodyHeight, kTextSize) ||
        !AddHighlight(header) || !AddHighlight(body)) {
        // The half-made block leaves the list, and as pBlock is not set yet, the entry does not
        // point to it.
        if (block)
            (void)m_List.List()->RemoveChild(block, 0);
        return nullptr;
    }
    block->SetUserData(0, entry.nUID);
    // Has to be set before UpdateBlockContents, which does nothing for an entry without a block.
    entry.pBlock = block;
    for (uint32_t id : {uint32_t(kMenuButton), uint32_t(kLock), uint32_t(kRename)}) {
        // No null test is needed: all three were made above, or the method would have returned.
        CWidget* widget = block->FindByID(id);
        widget->SetUserData(0, entry.nUID);
        // A button that cannot work is hidden, and the rest of the block stays usable.
        if (!AddBorderlessButton(widget, int32_t(id), 0, 0, -1))
            (void)widget->SetVisibility(0, 0);
    }
    (void)UpdateBlockContents(&entry, 0);
    // The entry is not in m_aEntries yet, so this call only recolours the parts and labels; the
    // picture has been drawn by UpdateBlockContents.
    UpdateBlockForLightingMode(block, LightingModeApplied());
    return block;
}

int CPV4StylusControlPane::UpdateBlockContents(const CStylusEntry* entry, int redraw)
{
    // Reached when a store or clear message names a pen that has no block.
    if (!entry)
        return kErrBadParam;
    const CStylusState* state = StateOf(entry->nStylusID);
    CWidget* block = entry->pBlock;
    // If the state is gone, the block keeps what it last showed.
    if (!state || !block)
        return kErrNone;
    CWidget* rename = block->FindByID(kRename);
    SetLine(Label(rename, kLineA), state->GetStylusTypeName() + TextOf(u":"));
    SetLine(Label(rename, kLineB), NameText(*state));
    if (CWidget* lock = block->FindByID(kLockImage))
        (void)lock->SetVisibility(state->m_fLocked ? 1 : 0, 0);
    CWidget* tool = block->FindByID(kToolArea);
    CWidget* notice = block->FindByID(kNoTool);
    // A tool type of 0 means that nothing is stored for the pen, and the notice takes the place of
    // the tool area.
    const bool remembers = state->m_nToolType != 0;
    if (tool && notice) {
        (void)tool->SetVisibility(remembers ? 1 : 0, 0);
        (void)notice->SetVisibility(remembers ? 0 : 1, 0);
    }
    // Otherwise the old lines keep their text, unseen within the hidden tool area.
    if (remembers) {
        CWidget* lines = block->FindByID(kToolLines);
        SetLine(Label(lines, kLineA), ToolText(*state));
        SetLine(Label(lines, kLineB), PresetText(*state));
    }
    // Called for type 0 as well, so that the picture of a cleared tool goes away.
    ShowToolImage(block, state->m_nToolType, LightingModeApplied());
    if (redraw)
        block->InvalidateTotal(1);
    return kErrNone;
}

// The stored tool's picture on the body's colour (nothing for no tool).
void CPV4StylusControlPane::ShowToolImage(CWidget* block, int32_t toolType, int mode)
{
    auto* shown = dynamic_cast<CImWidget*>(block->FindByID(kToolImage));
    if (!shown || !shown->Image())
        return;
    // The colour comes first, then the contents are made anew, and the icon is drawn on top; drawn
    // earlier, it would be lost.
    shown->SetClientColour(BodyColour(mode), 0);
    if (shown->DecompressImage() != kErrNone || shown->MakeContents() != kErrNone)
        return;
    const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(toolType);
    // Type 0 gives -1, and only a picture number above 0 is loaded.
    const int32_t picture = toolType ? CPV3ToolPod::PictureForCommand(command) : -1;
    // The icon is a shared image, so it is not freed here.
    CImage* icon = picture > 0 ? CImage::CreateSharedFromRes(picture, nullptr, nullptr, shown->UIScale()) : nullptr;
    if (icon)
        (void)CAlphaStretcher::StretchHiQPreserveDestAlpha(shown->Image(), icon);
    shown->InvalidateClient(0);
}

CPixel CPV4StylusControlPane::BodyColour(int mode)
{
    // The header uses this colour too; any mode other than 0 is dark.
    return CPixel(mode ? 0xFF303030u : 0xFFFFFFFFu);
}

void CPV4StylusControlPane::UpdateBlockForLightingMode(CWidget* block, int mode)
{
    if (!block)
        return;
    for (uint32_t id : {uint32_t(kHeader), uint32_t(kBody)})
        if (auto* part = dynamic_cast<CCoWidget*>(block->FindByID(id)))
            part->SetClientColour(BodyColour(mode), 0);
    // A block being made shows its picture once it is filled.
    const CStylusEntry* entry = EntryByUID(uint32_t(block->GetUserData(0)));
    if (const CStylusState* state = entry ? StateOf(entry->nStylusID) : nullptr)
        ShowToolImage(block, state->m_nToolType, mode);
    for (uint32_t holder : {uint32_t(kRename), uint32_t(kToolLines), uint32_t(kNoTool)}) {
        CWidget* within = block->FindByID(holder);
        // Only direct children are visited, which covers the labels MakeBlock places in these
        // three holders.
        for (int i = 0; within && i < within->ChildCount(); ++i)
            if (auto* label = dynamic_cast<CTxWidget*>(within->Child(i)))
                (void)CPV5Label::UpdateForLightingMode(label, mode, 0);
    }
}

int CPV4StylusControlPane::HighlightStylusBlock(uint64_t stylusID, int redraw)
{
    const CPixel colour = HighlightColour(m_pxTint);
    // Goes over all entries, not just the pen's, so that the pen highlighted before loses its
    // fills. An id that matches no entry leaves no block highlighted.
    for (const auto& entry : m_aEntries) {
        CWidget* header = entry->pBlock ? entry->pBlock->FindByID(kHeader) : nullptr;
        CWidget* body = entry->pBlock ? entry->pBlock->FindByID(kBody) : nullptr;
        if (!header || !body)
            continue;
        const bool current = entry->nStylusID == stylusID;
        for (CWidget* part : {header, body})
            for (int index = 0; index < 2; ++index)
                if (auto* fill = dynamic_cast<CWidgetEffectGradient*>(part->EffectBetween(index))) {
                    // Fills of the other pens are coloured too, though their opacity is 0.
                    CPV3PushButton::UpdateButtonHighlightForColour(fill, colour);
                    fill->SetOpacity(current ? kHighlightOpacity[index] : 0, 0);
                }
    }
    if (redraw && m_List.List())
        m_List.List()->InvalidateTotal(1);
    return kErrNone;
}

int32_t CPV4StylusControlPane::HighlightOpacity(uint64_t stylusID) const
{
    const CStylusEntry* entry = EntryByStylusUID(stylusID);
    CWidget* header = entry && entry->pBlock ? entry->pBlock->FindByID(kHeader) : nullptr;
    // Reads the second fill, so the pen in use gives 200 and the others 0.
    CWidgetEffectBase* fill = header ? header->EffectBetween(1) : nullptr;
    return fill ? fill->Opacity() : -1;
}
