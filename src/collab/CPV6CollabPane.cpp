/*
 * Builds and runs a pane with three stacked views in one list area: a friends table, a log table
 * and a chat. LocalSetup creates all the widgets hidden, PrepareForShow brings the state up to
 * date, and SelectPage fills a view before it makes it visible. m_nPage is the shared state: 0 and
 * -1 name the friends and log views, -2 none yet, and other values are the friend whose chat is
 * open. Button presses mostly send requests through the commands functions, and ProcessLocalData
 * takes in the announcements that recolour buttons, edit rows or extend the chat. Friends are
 * looked up again by id whenever they are needed, so a removed friend leaves no stale pointer in a
 * row.
 */
#include "collab/CPV6CollabPane.h"
#include "app/AppStrings.h"
#include "app/CCollabContact.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "text/CTableWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// The layout, in interface units: the top buttons, the friends' buttons
// below them, then the list area with the tables.
constexpr float kWidth = 350, kMargin = 10, kButtonWidth = 104, kButtonHeight = 22, kButtonGap = 9, kListTop = 68,
                kListHeight = 220, kFriendRowY = 36, kBarWidth = 10, kEntryTextSize = 13;
constexpr float kListWidth = kWidth - 2 * kMargin;
// The picture and dot columns have fixed widths; the name column gets what remains, 330 - 38 - 38
// = 254 units.
constexpr int kAvatarColumn = 38, kDotColumn = 38;
constexpr uint32_t kButtonFill = 0xFFF0F0F0;
constexpr int kDataCurrentPage = int(0xFF001269), kDataClearUsers = int(0xFF001276);
constexpr uint32_t kKeyReturn = 13, kKeyEnter = 3;

// The dot of a presence before it is tinted: a white disc.
// A round dot filling the image, white tinted by the colour.
void DrawDot(CImage& image, CPixel colour)
{
    CImNav nav(&image);
    // The radius comes from the width alone, so the image has to be square for the dot to fit it.
    const float radius = float(image.Width()) / 2.0f;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            // Distances are measured from pixel centres, hence the half added to each coordinate;
            // this keeps the dot symmetric for even and odd sizes.
            const float dx = float(x) + 0.5f - radius, dy = float(y) + 0.5f - radius;
            // The edge fades over one pixel. In an 8 by 8 image the radius is 4; pixel (0, 3) lies
            // about 3.54 from the centre, so its cover is 0.46 and its alpha 118, while the corner
            // pixel at 4.95 gets 0.
            const float cover = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Every pixel is written afresh from white, so drawing over an earlier dot replaces it
            // and tints do not pile up.
            nav.Row(y)[x] = CPV6CollabPane::Tint(CPixel(uint32_t(std::lround(cover * 255.0f)) << 24 | 0xFFFFFFu), colour);
        }
}

int32_t FriendCount()
{
    return commands::GetInt(int(kDataContactCount));
}

} // namespace

CPV6CollabPane::CPV6CollabPane()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPersistencyID;
    m_fResizable = 1;
    m_nMinContentHeight = 143;
    m_fTitlebarMenu = 1;
}

CPV6CollabPane::~CPV6CollabPane() = default;

// A status outside the table, negative or above 5, yields a colour with alpha 0, which Tint turns
// into no change at all: the dot stays white.
uint32_t CPV6CollabPane::PresenceColour(int32_t status)
{
    constexpr uint32_t kColours[] = {0xFF40D040, 0xFF80FF80, 0xFFFFFF40, 0xFFFF40FF, 0xFF4040FF, 0xFFFF0000};
    return status >= 0 && status < int32_t(std::size(kColours)) ? kColours[status] : 0x00000000u;
}

// The result keeps the pixel's own alpha, so a dot's soft edge survives the tint; the colour's
// alpha only sets how strongly the channels move towards the product.
CPixel CPV6CollabPane::Tint(CPixel pixel, CPixel colour)
{
    const uint32_t alpha = colour.m_nValue >> 24;
    uint32_t out = pixel.m_nValue & 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const int32_t c = int32_t((pixel.m_nValue >> shift) & 0xFF);
        // Dividing by 256 rounds down: white 255 under a channel of 0x80 gives 255 * 128 / 256 =
        // 127, and under 0xFF it gives 254. The product never exceeds the pixel's channel, so it
        // stays within eight bits.
        int32_t t = c * int32_t((colour.m_nValue >> shift) & 0xFF) / 256;
        // An opaque colour skips the blend, since a weight of 255 / 256 would fall just short of
        // the full tint. The difference is negative or zero here, which is why the arithmetic is
        // signed. With alpha 0 the channel comes back as it was.
        if (alpha < 255)
            t = c + (t - c) * int32_t(alpha) / 256;
        out |= uint32_t(t) << shift;
    }
    return CPixel(out);
}

std::vector<gCString> CPV6CollabPane::LogRows(const std::deque<gCString>& newestFirst)
{
    std::vector<gCString> rows;
    rows.reserve(newestFirst.size());
    // Walking the deque backwards turns newest first into oldest first, so the last row is the
    // latest line, which UpdateLogWindow relies on when it scrolls.
    for (auto line = newestFirst.rbegin(); line != newestFirst.rend(); ++line)
        rows.push_back(line->GetTrimRight(TextOf(u"\t \n\r")));
    return rows;
}

// Gives null when either the widget or its control could not be made, and LocalSetup then gives
// up.
CPV3PushButton* CPV6CollabPane::AddButton(uint32_t id, uint32_t caption, float x, float y)
{
    CRoRectWidget* widget = PlaceButton(Content(), id, x, y, kButtonWidth, kButtonHeight, 6, CPixel(kButtonFill));
    return widget ? AddPushButton(widget, int32_t(id), caption, 1, -1) : nullptr;
}

// Needs m_pListArea to exist already. Both tables cover the whole area at the same position, so
// they start hidden and SelectPage decides which one is seen.
CTableWidget* CPV6CollabPane::AddTable(CPixel fill, CPixel alternate)
{
    auto* table = PlaceWidget<CTableWidget>(m_pListArea, 0, 0, 0, kWidth - 2 * kMargin, kListHeight);
    if (!table)
        return nullptr;
    table->SetVisibility(0, 0);
    table->SetClientColour(fill, 0);
    table->SetAltRowColour(alternate, 0);
    table->SetUsingDividers(0, 0);
    (void)table->SetUseTextShadow(0, 0);
    table->EnableEvent(CWidget::kEventMouseGesture, 1);
    return table;
}

// The order matters: the session button must exist before its indicator, the list area before the
// tables and the chat, and both tables before SelectPage can work. Any step that fails ends the
// setup with an error.
int CPV6CollabPane::LocalSetup(int64_t)
{
    if (!Content())
        return kErrCreateObject;
    const struct { uint32_t id, caption; } kTop[] = {
        {kConnectButton, kStrConnect},
        {kSessionButton, kStrSession},
        {kPageButton, kStrPage},
    };
    // The three buttons start at 10, 123 and 236; the last ends at 340, which leaves the same
    // margin of 10 at the right.
    float x = kMargin;
    for (const auto& top : kTop) {
        if (!AddButton(top.id, top.caption, x, kMargin))
            return kErrCreateObject;
        x += kButtonWidth + kButtonGap;
    }
    CWidget* session = Content()->FindByID(kSessionButton);
    // The indicator is a child of the session button, 92 units in and 8 wide, so 4 units remain to
    // the button's right edge.
    auto* indicator = session ? PlaceWidget<CImWidget>(session, kLinkIndicator, kButtonWidth - 12, 4, 8, 8) : nullptr;
    if (!indicator)
        return kErrCreateObject;
    indicator->SetActive(0);
    // At least one pixel each way, so that a widget scaled down to nothing still gets an image
    // that can be drawn.
    auto* dot = new (std::nothrow) CImage(std::max(1, indicator->Width()), std::max(1, indicator->Height()));
    // The widget owns the image only once SetImage succeeds; until then it is freed here. The
    // image must be in place before UpdateConnectionRelayedIcon, which draws into it.
    if (!dot || indicator->SetImage(dot, 0, 0) != kErrNone) {
        delete dot;
        return kErrCreateObject;
    }
    (void)UpdateConnectionRelayedIcon(0);
    CPV3PushButton* add = AddButton(kAddButton, kStrAdd, kMargin, kFriendRowY);
    CPV3PushButton* remove = AddButton(kRemoveButton, kStrRemove, kMargin + kButtonWidth + kButtonGap, kFriendRowY);
    if (!add || !remove)
        return kErrCreateObject;
    m_aFriendButtons = {add, remove};
    // These two share their row with the chat's entry and attach button, so they are visible on
    // the friends' page only.
    for (CPV3Control* button : m_aFriendButtons)
        button->Widget()->SetVisibility(0, 0);
    m_pListArea = PlaceWidget<CWidget>(Content(), kListArea, kMargin, kListTop, kWidth - 2 * kMargin, kListHeight);
    if (!m_pListArea)
        return kErrCreateObject;
    m_pLogTable = AddTable(CPixel(0xFFF8F8FF), CPixel(0xFFFCFCFF));
    m_pUserTable = AddTable(CPixel(0xFFF8FFF8), CPixel(0xFFFCFFFC));
    if (!m_pLogTable || !m_pUserTable)
        return kErrCreateObject;
    // A table starts with one column: it is the log's line, the friends' picture.
    (void)m_pLogTable->SetColumnWidth(0, int(kWidth - 2 * kMargin), 0);
    // Overrides the setting AddTable made for both tables: the friends' table alone has dividers
    // in this direction.
    m_pUserTable->SetUsingDividers(1, 0);
    m_pUserTable->SetSelectBackColour(CPixel(0xFFB0C0FF), 0);
    (void)m_pUserTable->SetRowHeight(kRowHeight, 0);
    (void)m_pUserTable->SetColumnEdgeBufferWidth(4, 0);
    const int nameWidth = int(kWidth - 2 * kMargin) - kAvatarColumn - kDotColumn;
    (void)m_pUserTable->SetColumnWidth(0, kAvatarColumn, 0);
    (void)m_pUserTable->AddColumn(nameWidth, 1, 0);
    (void)m_pUserTable->AddColumn(kDotColumn, 0, 0);
    (void)m_pUserTable->SetColumnIsImage(0, 1, 0);
    (void)m_pUserTable->SetColumnIsImage(2, 1, 0);
    m_pUserTable->SetCellContentsOffset(1, gCRPoint{0, 4});
    // A double click on a friend's row reaches the pane.
    m_pUserTable->m_pMessageTarget = this;
    m_pUserTable->m_fSendAsData = 1;
    if (const int rc = SetupChatPage())
        return rc;
    // No page counts as shown yet, so the first SelectPage does its full work instead of taking
    // the shortcut for an unchanged page.
    m_nPage = kPageNone;
    // The height is 68 + 220 + 10 = 298 units for a width of 350.
    return SetContentSize(int(kWidth), int(kListTop + kListHeight + kMargin), 0, 0);
}

// The chat page: the chat in the list area with its scroll bar at the
// right, and the entry where the friends' buttons stand.
int CPV6CollabPane::SetupChatPage()
{
    // The bar takes the last 10 of the list area's 330 units, starting at 320; the chat is made
    // 318 wide, which leaves a gap of 2.
    CWidget* bar = PlaceWidget<CWidget>(m_pListArea, kScrollBar, kListWidth - kBarWidth, 0, kBarWidth, kListHeight);
    const float side = kButtonHeight + 2;
    CRoRectWidget* attach = PlaceButton(Content(), kAttachButton, kMargin, kFriendRowY, side, side, 6,
                                        CPixel(kButtonFill));
    // With a side of 24 the field starts at 40 and is 300 wide, so it ends at 340, level with the
    // top buttons.
    CWidget* field = PlaceTextField(Content(), kEntry, kMargin + side + 6, kFriendRowY, kListWidth - side - 6, side,
                                    kEntryTextSize);
    if (!bar || !field || !AddPushButton(attach, int32_t(kAttachButton), kStrAttach, 1, -1) ||
        m_Chat.Setup(this, m_pListArea, kChatClip, 0, 0, kListWidth - kBarWidth - 2, kListHeight) != kErrNone)
        return kErrCreateObject;
    // The scroller is tied to the chat's clip and list, so it can only be made after m_Chat.Setup;
    // the chat is told of its bar further down.
    m_pScrollBar = AddScroller(bar, int32_t(kScrollBar), m_Chat.Clip(), m_Chat.List(), 0);
    auto edit = std::make_unique<CPV3TextEdit>();
    // Return in the entry reaches the pane, which sends the line.
    edit->m_fSendKeys = 1;
    // The entry is registered under kEntry, the id by which Entry() finds it again; Adopt takes
    // over its ownership.
    if (!m_pScrollBar || edit->SetupRoot(field, this, 0, int32_t(kEntry)) != kErrNone || !Adopt(std::move(edit)))
        return kErrCreateObject;
    m_Chat.SetScrollBar(m_pScrollBar);
    ShowChatPage(0);
    return kErrNone;
}

// Looked up at each call instead of being kept; null when there is no such control, so callers
// must check.
CPV3TextEdit* CPV6CollabPane::Entry() const
{
    return dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(kEntry)));
}

void CPV6CollabPane::ShowChatPage(int show)
{
    CPV3Control* attach = GetControl(int32_t(kAttachButton));
    // Parts that do not exist are skipped. Nothing is repainted here; that is left to the caller.
    for (CWidget* widget : {m_Chat.Clip(), m_pScrollBar ? m_pScrollBar->Widget() : nullptr,
                            Entry() ? Entry()->Widget() : nullptr, attach ? attach->Widget() : nullptr})
        if (widget)
            widget->SetVisibility(show, 0);
}

int CPV6CollabPane::ShowChat(int32_t friendID)
{
    // The friend is checked before the title or the chat is touched, so a refused id leaves the
    // page shown as it was.
    const CCollabContact* contact = ZER3AVAzoride::FindContact(friendID);
    if (!contact || friendID == CCollabContact::kOwnUserID)
        return kErrBadParam;
    SetTitle(TextOf(u"Chat with: ") + contact->m_sName, 0);
    m_Chat.Reset(friendID);
    return m_Chat.Update(contact);
}

int CPV6CollabPane::PrepareForShow(int, int, int64_t)
{
    // Showing the pane also connects: a connection is asked for when there is none. The state is
    // read again below, so the button shows the outcome and not the wish.
    if (!commands::GetInt(CCollabManager::kDataConnected))
        (void)commands::SetRecord(CCollabManager::kDataConnected, int32_t(1));
    (void)UpdateUserList(0);
    (void)SetConnectionStatus(commands::GetInt(CCollabManager::kDataConnected));
    SPaintSessionState state;
    (void)commands::GetRecord(CCollabManager::kDataPaintSession, state);
    (void)SetPaintSessionStatus(state.nState);
    // Forgetting the page forces SelectPage to load the log again, even when the pane was last
    // closed on the log.
    m_nPage = kPageNone;
    return SelectPage(kPageLog, 0);
}

void CPV6CollabPane::Redraw(int redraw)
{
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
}

// The new page's content is loaded first; m_nPage and the visibility of the views change only
// after that succeeded, so on an error the earlier page remains the current one.
int CPV6CollabPane::SelectPage(int32_t page, int redraw)
{
    if (!m_pRoot)
        return kErrInvalidObject;
    // Choosing the page already shown reloads nothing and at most repaints.
    if (page == m_nPage) {
        Redraw(redraw);
        return kErrNone;
    }
    if (!m_pUserTable || !m_pLogTable)
        return kErrInvalidObject;
    if (page != kPageUsers && page != kPageLog) {
        if (const int rc = ShowChat(page))
            return rc;
    } else if (page == kPageUsers) {
        SetTitle(TextOf(u"User list."), 0);
        if (const int rc = UpdateUserList(0))
            return rc;
    } else {
        SetTitle(TextOf(u"Log window."), 0);
        // The answer is a pointer to the manager's own lines, used at once and not kept. It stays
        // null when nobody answers, and then the table is left as it is.
        const std::deque<gCString>* lines = nullptr;
        (void)commands::GetRecord(CCollabManager::kDataGetLogLines, lines);
        if (lines && !lines->empty())
            if (const int rc = UpdateLogWindow(*lines, 0))
                return rc;
    }
    m_pUserTable->SetVisibility(page == kPageUsers ? 1 : 0, 0);
    m_pLogTable->SetVisibility(page == kPageLog ? 1 : 0, 0);
    ShowChatPage(page != kPageUsers && page != kPageLog ? 1 : 0);
    for (CPV3Control* button : m_aFriendButtons)
        button->Widget()->SetVisibility(page == kPageUsers ? 1 : 0, 0);
    m_nPage = page;
    Redraw(redraw);
    return kErrNone;
}

// From the friends it goes to the log, and from anywhere else, a chat included, to the friends.
int CPV6CollabPane::NextPage()
{
    return SelectPage(m_nPage == kPageUsers ? kPageLog : kPageUsers, 1);
}

// Rebuilds the table from nothing, in the order in which the contacts are numbered. The user's own
// record and empty answers are left out, so row numbers need not match contact numbers.
int CPV6CollabPane::UpdateUserList(int redraw)
{
    if (!m_pUserTable)
        return kErrInvalidObject;
    (void)m_pUserTable->Clear(0);
    const int32_t count = FriendCount();
    for (int32_t i = 0; i < count; ++i) {
        // Here the query's key is the position in the list; in the announcements handled further
        // down it is the friend's id.
        CCollabContactQuery query{i, nullptr};
        (void)commands::GetRecord(int(kDataContactAt), query);
        if (!query.pContact || query.pContact->m_nID == CCollabContact::kOwnUserID)
            continue;
        if (const int rc = AddUserToTable(*query.pContact, 0))
            return rc;
    }
    Redraw(redraw);
    return kErrNone;
}

int CPV6CollabPane::AddUserToTable(const CCollabContact& contact, int redraw)
{
    if (const int rc = m_pUserTable->AddRow(0))
        return rc;
    // The new row is the last one. It gets the friend's id, by which FindRowByID finds it later
    // whatever its position.
    const int row = m_pUserTable->GetRowCount() - 1;
    (void)m_pUserTable->SetRowID(row, uint32_t(contact.m_nID));
    if (contact.m_pAvatar)
        (void)SetRowIcon(row, contact.m_pAvatar.get(), 0);
    (void)m_pUserTable->SetCellText(row, 1, contact.m_sName, 0);
    (void)SetRowStatus(row, contact.m_nPresence, 0);
    Redraw(redraw);
    return kErrNone;
}

int CPV6CollabPane::SetRowIcon(int row, const CImage* avatar, int redraw)
{
    // A missing picture, or one under 4 pixels in either direction, clears the cell instead of
    // being stretched.
    if (!avatar || avatar->Width() < 4 || avatar->Height() < 4)
        return m_pUserTable->SetCellImage(row, 0, nullptr, redraw);
    // The picture is 30 - 8 = 22 pixels square, which leaves 8 of the row's height free; a picture
    // that is not square is stretched to fit.
    const int side = kRowHeight - 8;
    auto icon = std::make_unique<CImage>(side, side);
    if (!icon->IsValid())
        return kErrOutOfMemory;
    if (const int rc = CStretcher::StretchBlit(icon.get(), const_cast<CImage*>(avatar), 1))
        return rc;
    const int rc = m_pUserTable->SetCellImage(row, 0, icon.get(), redraw);
    // The table owns the image only when it accepted it; after a failure the unique_ptr still
    // frees it. SetRowStatus follows the same rule.
    if (rc == kErrNone)
        (void)icon.release();
    return rc;
}

int CPV6CollabPane::SetRowStatus(int row, int32_t status, int redraw)
{
    // For a row height of 30 this is 22 / 2 + 2 = 13 pixels.
    const int side = (kRowHeight - 8) / 2 + 2;
    auto dot = std::make_unique<CImage>(side, side);
    if (!dot->IsValid())
        return kErrOutOfMemory;
    DrawDot(*dot, CPixel(PresenceColour(status)));
    const int rc = m_pUserTable->SetCellImage(row, 2, dot.get(), redraw);
    if (rc == kErrNone)
        (void)dot.release();
    return rc;
}

int CPV6CollabPane::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    if (!positioner)
        return kErrNone;
    *positioner = CPV5PanePositioner{};
    positioner->m_fCentre = 0;
    positioner->m_nArea = CPV5PanePositioner::kAreaCursor;
    // kErrHandled reports that the positioner was filled in here.
    return kErrHandled;
}

int CPV6CollabPane::UpdateConnectionRelayedIcon(int relayed)
{
    auto* indicator = Content() ? dynamic_cast<CImWidget*>(Content()->FindByID(kLinkIndicator)) : nullptr;
    if (!indicator || !indicator->Image())
        return kErrInvalidObject;
    // Draws into the image the widget already holds; as its alpha is rewritten directly, the
    // widget has to be told with AlphaChanged.
    DrawDot(*indicator->Image(), CPixel(relayed ? kRelayedTint : kDirectTint));
    (void)indicator->AlphaChanged(1);
    return kErrNone;
}

int CPV6CollabPane::UpdateLogWindow(const std::deque<gCString>& lines, int redraw)
{
    if (!m_pLogTable)
        return kErrInvalidObject;
    const std::vector<gCString> rows = LogRows(lines);
    (void)m_pLogTable->SetRowCount(uint32_t(rows.size()), 0);
    for (size_t r = 0; r < rows.size(); ++r)
        (void)m_pLogTable->SetCellText(int(r), 0, rows[r], 0);
    // Scrolls to the bottom, where the newest line is.
    if (!rows.empty())
        (void)m_pLogTable->EnsureRowVisible(int(rows.size()) - 1, 0);
    Redraw(redraw);
    return kErrNone;
}

int CPV6CollabPane::SetConnectionStatus(int connected)
{
    auto* button = Content() ? dynamic_cast<CCoWidget*>(Content()->FindByID(kConnectButton)) : nullptr;
    if (!button)
        return kErrCreateObject;
    button->SetClientColour(CPixel(connected ? kConnectedFill : kOffFill), 1);
    return kErrNone;
}

int CPV6CollabPane::SetPaintSessionStatus(int32_t state)
{
    auto* button = Content() ? dynamic_cast<CCoWidget*>(Content()->FindByID(kSessionButton)) : nullptr;
    if (!button)
        return kErrCreateObject;
    uint32_t fill = 0;
    switch (state) {
    case CCollabManager::kIdle:
        fill = kOffFill;
        break;
    case CCollabManager::kRequestSent:
    case CCollabManager::kRequestReceived:
        fill = kAskingFill;
        break;
    case CCollabManager::kHosting:
        fill = kHostingFill;
        break;
    case CCollabManager::kJoined:
        fill = kJoinedFill;
        break;
    default:
        // An unknown state leaves the button's colour as it was.
        return kErrNone;
    }
    button->SetClientColour(CPixel(fill), 1);
    return kErrNone;
}

// These buttons act as soon as they are pressed, while the attach button waits for the click in
// LocalButtonClicked. The press counts as handled whatever the action itself returned.
int CPV6CollabPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    switch (uint32_t(control ? control->ControlID() : 0)) {
    case kConnectButton:
        (void)commands::SetRecord(CCollabManager::kDataConnected,
                                  int32_t(commands::GetInt(CCollabManager::kDataConnected) ? 0 : 1));
        return kErrHandled;
    case kSessionButton:
        (void)PaintSessionButton();
        return kErrHandled;
    case kPageButton:
        (void)NextPage();
        return kErrHandled;
    case kAddButton:
        (void)AddFriend();
        return kErrHandled;
    case kRemoveButton:
        (void)RemoveFriend();
        return kErrHandled;
    default:
        return kErrNone;
    }
}

// Without a chat page to name a friend, the friend selected on the user
// list is the one a session starts with.
int CPV6CollabPane::PaintSessionButton()
{
    SPaintSessionState state;
    // Set before the query, so that an unanswered one reads as a session without a friend.
    state.nFriendID = -1;
    (void)commands::GetRecord(CCollabManager::kDataPaintSession, state);
    if (state.nFriendID < 1) {
        // A session under way that names no friend can only be ended; an invitation goes out from
        // the idle state alone.
        if (state.nState != CCollabManager::kIdle)
            return commands::SetNumber(CCollabManager::kDataEndSession, 0);
        const int row = m_nPage == kPageUsers ? m_pUserTable->GetSelectedRow(0) : -1;
        // On the friends' page the selected row names the friend; on a chat page the page number
        // is already the friend's id.
        const int32_t chosen = row >= 0 ? int32_t(m_pUserTable->GetRowID(row)) : m_nPage;
        return commands::SetNumber(int(kDataInviteFriend), chosen);
    }
    // Inviting the friend who has asked accepts the request. In any other state with a friend,
    // waiting, hosting or joined, the press ends the session.
    if (state.nState == CCollabManager::kRequestReceived)
        return commands::SetNumber(int(kDataInviteFriend), state.nFriendID);
    return commands::SetNumber(CCollabManager::kDataEndSession, 0);
}

int CPV6CollabPane::AddFriend()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->AddCoopPaintingFriend(gCString()) : int(kErrNone);
}

// Acts on the row selected on the friends' page; an id of 0 stands for no choice and does nothing.
// The table is not touched here: the row goes when FriendRemoved hears of the removal.
int CPV6CollabPane::RemoveFriend()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const int row = m_nPage == kPageUsers && m_pUserTable ? m_pUserTable->GetSelectedRow(0) : -1;
    const uint32_t id = row >= 0 ? m_pUserTable->GetRowID(row) : 0;
    return ui && id ? ui->RemoveCoopPaintingFriend(id) : int(kErrNone);
}

int CPV6CollabPane::FriendChanged(int id, const void* data, int64_t size)
{
    const auto* query = size >= int64_t(sizeof(CCollabContactQuery)) ? static_cast<const CCollabContactQuery*>(data)
                                                                      : nullptr;
    if (!m_pUserTable || !query || query->nKey == 0)
        return kErrNone;
    // No record: the friends are listed anew.
    const CCollabContact* contact = query->pContact;
    if (!contact)
        return UpdateUserList(1);
    const int row = m_pUserTable->FindRowByID(uint32_t(query->nKey));
    // A friend not listed yet is appended with name, picture and dot in one go.
    if (row < 0)
        return AddUserToTable(*contact, 1);
    // This announcement refreshes the name and the dot; the other one that leads here,
    // kDataDetailsChanged, refreshes only the picture.
    if (id == int(kDataFriendChanged)) {
        (void)m_pUserTable->SetCellText(row, 1, contact->m_sName, 0);
        return SetRowStatus(row, contact->m_nPresence, 1);
    }
    return SetRowIcon(row, contact->m_pAvatar.get(), 1);
}

int CPV6CollabPane::FriendRemoved(const void* data, int64_t size)
{
    if (!m_pUserTable || !data || size < int64_t(sizeof(CCollabContactQuery)))
        return kErrNone;
    const int32_t gone = static_cast<const CCollabContactQuery*>(data)->nKey;
    // The chat with the removed friend is left first. SelectPage rebuilds the table on the way, so
    // the row is looked up only afterwards and may already be gone.
    if (gone == m_nPage && m_nPage != kPageUsers && m_nPage != kPageLog)
        (void)SelectPage(kPageUsers, 1);
    const int row = m_pUserTable->FindRowByID(uint32_t(gone));
    return row >= 0 ? m_pUserTable->RemoveRow(row, 1) : int(kErrNone);
}

int CPV6CollabPane::SendChatEntry()
{
    CPV3TextEdit* entry = Entry();
    CTxEdWidget* edit = entry ? entry->TextEdit() : nullptr;
    // Only a chat page has a friend to send to; on the other pages the text stays in the entry.
    if (!edit || m_nPage == kPageUsers || m_nPage == kPageLog || m_nPage == kPageNone)
        return kErrNone;
    const int rc = commands::SetRecord(CCollabManager::kDataSendChat, CCollabManager::SChatLine{m_nPage, entry->String()});
    (void)edit->SetText(gCString(), 1, 0);
    Redraw(1);
    return rc;
}

// A double click on a friend's row opens the chat with the friend, ready
// for a line.
int CPV6CollabPane::OpenChatFromRow(const void* cell)
{
    if (m_nPage != kPageUsers || !cell || !m_pUserTable)
        return kErrNone;
    // The cell arrives as a pair of 32-bit numbers, of which the second is the row.
    const int32_t row = static_cast<const int32_t*>(cell)[1];
    if (row < 0 || row >= m_pUserTable->GetRowCount())
        return kErrNone;
    if (SelectPage(int32_t(m_pUserTable->GetRowID(row)), 1) == kErrNone)
        if (CPV3TextEdit* entry = Entry(); entry && entry->TextEdit())
            entry->TextEdit()->SetFocus(1);
    // The table takes any other answer for a failure of its click.
    return kErrNone;
}

int CPV6CollabPane::ChatGrew(const void* data, int64_t size)
{
    const auto* query = size >= int64_t(sizeof(CCollabContactQuery)) ? static_cast<const CCollabContactQuery*>(data)
                                                                      : nullptr;
    // Lines for a friend whose chat is not open are passed over; ShowChat fills the chat from the
    // contact's record when it is opened.
    if (!query || query->nKey != m_nPage || m_nPage == kPageUsers || m_nPage == kPageLog)
        return kErrNone;
    const int32_t shown = m_Chat.LastShownEntry();
    const int rc = m_Chat.Update(query->pContact);
    // Repaints only if the last entry shown has changed.
    Redraw(shown != m_Chat.LastShownEntry());
    return rc;
}

int CPV6CollabPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    switch (control ? uint32_t(control->ControlID()) : 0) {
    case CCollabChatWindow::kAssetMessage:
        return m_Chat.PopAssetMenu(control);
    case kAttachButton:
        (void)m_Chat.ChoosePictureToSend();
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV6CollabPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    return m_Chat.AssetMenuChosen(menuID, itemID) ? int(kErrHandled) : int(kErrNone);
}

// The menu's items are commands, which run once the menu closes.
int CPV6CollabPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    return PopTitlebarMenu(control, kTitlebarMenu);
}

// The meaning of data and size depends on the id: size may be a byte count, a key code, a pointer
// or a redraw flag. Each case that reads through data checks first that it is there and large
// enough.
int CPV6CollabPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case CPV2Control::kDataKey:
        if (uint32_t(size) == kKeyReturn || uint32_t(size) == kKeyEnter) {
            (void)SendChatEntry();
            return kErrHandled;
        }
        return kErrNone;
    case int(CTableWidget::kNoteDoubleClick):
        // The sender comes in data and the cell's address in size, hence the cast; double clicks
        // from other tables are ignored.
        return data == m_pUserTable ? OpenChatFromRow(reinterpret_cast<const void*>(intptr_t(size))) : int(kErrNone);
    case int(kDataChatAdded):
        return ChatGrew(data, size);
    case CCollabManager::kDataConnected:
        return data && size >= 4 ? SetConnectionStatus(*static_cast<const int32_t*>(data)) : int(kErrNone);
    case kDataRelayed:
        return data && size >= 4 ? UpdateConnectionRelayedIcon(*static_cast<const int32_t*>(data)) : int(kErrNone);
    case CCollabManager::kDataPaintSession:
        return data && size >= int64_t(sizeof(SPaintSessionState))
                   ? SetPaintSessionStatus(static_cast<const SPaintSessionState*>(data)->nState)
                   : int(kErrNone);
    case kDataCurrentPage:
        // Answers queries only: the page is written into the caller's 32-bit number, and an
        // attempt to set it is not taken.
        if (!set && data && size >= 4) {
            *static_cast<int32_t*>(const_cast<void*>(data)) = m_nPage;
            return kErrHandled;
        }
        return kErrNone;
    case int(kDataFriendChanged):
    case CCollabManager::kDataDetailsChanged:
        return FriendChanged(id, data, size);
    case int(kDataFriendRemoved):
        return FriendRemoved(data, size);
    case kDataClearUsers:
        // The friends' records are gone: no chat page may show one.
        if (m_nPage != kPageUsers && m_nPage != kPageLog)
            (void)SelectPage(kPageUsers, 0);
        // Cleared last, because SelectPage fills the table again when it switches to the friends;
        // size serves as the redraw flag.
        return m_pUserTable ? m_pUserTable->Clear(int(size)) : int(kErrNone);
    case CCollabManager::kDataReady:
        return UpdateUserList(1);
    case CCollabManager::kDataLogLines:
        // Lines are taken only while the log is open, as SelectPage fetches them all when the log
        // is chosen. The data holds a pointer to the deque, so the size is compared with that of a
        // pointer and the pointer itself is tested too.
        if (m_nPage == kPageLog && data && size >= int64_t(sizeof(void*)))
            if (const auto* lines = *static_cast<const std::deque<gCString>* const*>(data))
                return UpdateLogWindow(*lines, 1);
        return kErrNone;
    default:
        return kErrNone;
    }
}
