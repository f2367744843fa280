#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CPixel.h"
#include "base/gCString.h"

class CImage;
class CTxWidget;
class CWidget;
class gCCmdTarget;

// What the package panes (the installer, the installed packages and the
// creator) share: widget ids of their common blocks, stacking widgets top to
// bottom in interface units, the package's details block and the lines of
// text in their lists.
namespace package_panes {

enum EWidget : uint32_t {
    kPreview = 129010,
    kInfoBlock = 129015,
    kNameLabel = 129016,
    kAuthorLabel = 129017,
    kCommentBlock = 129020,
    kCommentLabel = 129021,
    kListFrame = 129031,
    kList = 129032,
    kListScrollBar = 129033,
    kLine = 129055,
    kLineLabel = 129056,
    kLineBand = 129057,
};
// The name shown for a package without one; "By" and the author, or the
// text for no author.
constexpr uint32_t kStrUntitled = 3000000534u, kStrAuthor = 3000000569u;
// Rows in the dark interface style.
constexpr CPixel kDarkGroup{0xFF000000u}, kDarkRow{0xFF303030u}, kWhite{0xFFFFFFFFu};
constexpr uint32_t kDarkEffectOpacity = 80;

int Top(const CWidget* widget);
int Bottom(const CWidget* widget);
void PlaceAt(CWidget* widget, int y);
void SetHeight(CWidget* widget, int height);
// The label as tall as its text wrapped to its width: its new height.
int FitLabelHeight(CTxWidget* label);
CTxWidget* Label(CWidget* parent, uint32_t id);
// The interface's lighting mode (0 without the user interface).
int LightingMode();
// The widget's client colour, when it has one.
void SetClientColour(CWidget* widget, CPixel colour);
// The author line: part 0 of the author text and the author, or part 1.
gCString AuthorLine(const gCString& author);

// The details of a package from the area's top: the preview (hidden when
// there is none or it cannot be shown), the name and author block and the
// comment block (hidden for no comment). The position below them.
int ShowDetails(CWidget* area, CImage* preview, const gCString& name, const gCString& author,
                const gCString& comment);

// A line of text (resource 129055) appended below the list's contents, its
// label indented and faded when asked; the list grows by it. Null when it
// cannot be made (code: 24, or 22 without its label) or the text is empty
// (code 0).
CWidget* AddLine(CWidget* list, const gCString& text, int indent, uint32_t opacity, int& code);

// Stacks the visible rows one unit apart from the row at from on (the
// rows before it stay): the position below the last visible row.
int StackRows(const std::vector<CWidget*>& rows, int from);

// A borderless button on the widget reporting to the target as the id,
// owned by the widget (its user object of the slot): whether it was bound.
bool BindButton(CWidget* widget, int slot, gCCmdTarget* target, uint32_t id);

// Adds the row to the list: the row, or null (the row deleted) with the
// list's code.
CWidget* AddToList(CWidget* list, std::unique_ptr<CWidget> row, int& code);

} // namespace package_panes
