// The answers to the questions the manager asks with itself as target:
// yes/no dialogs, string prompts and point entry, each recognised by the
// dialog's id or by the prompt's custom data, and the rasterize question.
#include "app/AppStrings.h"
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "framework/CAppBase.h"
#include "framework/SDocResize.h"
#include "documents/CDocument.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV4PointInputSetup.h"
#include "ui/CStringPrompt.h"
#include "ui/DialogSupport.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Some of these ids are run as commands. The painting size, symmetry centre and guides ids also
// serve as the question tag in a prompt's custom data, by which HandlePointInput tells the answers
// apart.
enum : uint32_t {
    kCmdSetSymmetryAngle = 3001000471u,
    kCmdSetSymmetryAxes = 3001000472u,
    kCmdShowNews = 3001000150u,
    kCmdResizePainting = 3001000119u,
    kCmdSymmetryCentre = 3001000310u,
    kCmdGuidesAtPoint = 3001000342u,
    kCmdShowStringPrompt = 3001000419u,
    kCmdShowPointInput = 3001000433u,
};

// Ids for GetBackboneData and SetBackboneData. The two set ids at the end are bases: the kind (0
// grid, 1 guides, 2 perspective) is added to them, so the values right after each base belong to
// it as well.
enum : int {
    kDataCanvasInfo = int(0xFF000005),
    kDataSymmetryCentre = int(0xFF00118B),
    kDataGuidesAtPoint = int(0xFF0011F0),
    kDataKeptAnswer = int(0xFF001176),
    kDataRemoveFriend = int(0xFF001274),
    kDataAddFriend = int(0xFF001270),
    kDataDeclineInvite = int(0xFF00127E),
    kDataAcceptInvite = int(0xFF00127C),
    // The saved grid, guide and perspective sets: their counts, and each by index.
    kDataSetCount = int(0xFF0011F5),
    kDataSetAtIndex = int(0xFF0011FB),
};

// The question when a new set's name is another set's already.
constexpr uint32_t kStrSetNameClash = 155305u;

// The web page of the account questions, and the painting's smallest and largest side.
constexpr uint32_t kStrAccountPage = 3000000935u;
// Used twice: as the limits given to the size prompt, and again on the answer in ResizeFromPoint.
constexpr int32_t kMinSide = 50, kMaxSide = 32000;

// The entered text as a whole number: leading and trailing blanks are
// allowed; anything else that is no number reads as 0, a number too large
// for 32 bits as the nearest limit.
int32_t WholeNumber(const gCString& text)
{
    gCString trimmed = text;
    TrimBlanks(trimmed);
    const std::string digits = trimmed.Utf8();
    const char* first = digits.c_str();
    const char* last = first + digits.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over by hand.
    if (first != last && *first == '+')
        ++first;
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Reached only when the number is too large even for 64 bits. No value has been stored then,
    // so the sign is read from the text itself.
    if (error == std::errc::result_out_of_range)
        return digits.find('-') == 0 ? INT32_MIN : INT32_MAX;
    // Parsing stops at the first character that is no digit, so "45%" reads as 45, while "abc" or
    // an empty text reads as 0.
    if (error != std::errc() || end == first)
        return 0;
    // Catches what fits in 64 bits but not in 32: 3000000000 becomes 2147483647.
    return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The custom data item of the key, or null.
const CPV4DialogCustomData* Item(CPV5Pane* pane, uint32_t key)
{
    // A null pane counts as one without the item, so callers need to test only the result.
    return pane ? pane->GetCustomData(int32_t(key)) : nullptr;
}

} // namespace

// The layer the prompt was opened for, as AskAboutLayer stored it, so the answer still reaches
// that layer if another has become active meanwhile. A prompt without the item means the active
// layer.
int32_t ZER3AVAzoride::PromptLayer(CPV5Pane* prompt)
{
    if (const CPV4DialogCustomData* layer = Item(prompt, kKeyLayer))
        return int32_t(layer->m_nValue);
    int32_t active = 0;
    (void)GetBackboneData(int(kLayerMsgActive), &active, sizeof active);
    return active;
}

// Offers the layer's present name for editing, or the untitled name when it has none. The answer
// arrives in HandleStringPrompt under kCmdSetLayerName.
int ZER3AVAzoride::AskLayerName(int32_t layer)
{
    gCString name;
    SLayerProp prop(layer, 0);
    // The record carries only a pointer to the string, so the name must outlive the query.
    prop.m_pValue = &name;
    (void)GetBackboneData(int(kLayerMsgName), &prop, sizeof prop);
    if (name.IsEmpty())
        name = AppString(kStrUntitledLayer);
    return AskAboutLayer(kStrLayerNamePrompt, name, kCmdSetLayerName, layer, CPV3StringPromptSetup::kText);
}

int ZER3AVAzoride::AskLayerOpacity(int32_t layer)
{
    SLayerProp prop(layer, 0);
    // Stays at full opacity if the query writes nothing, so the prompt then shows 100.
    prop.m_rValue = 1.0f;
    (void)GetBackboneData(int(kLayerMsgOpacity), &prop, sizeof prop);
    // Rounded, not cut off, because a fraction such as 0.29 may come out just under 29 once
    // multiplied.
    const gCString percent((long long)std::lround(prop.m_rValue * 100.0f));
    return AskAboutLayer(kStrLayerOpacityPrompt, percent, kCmdSetLayerOpacity, layer, CPV3StringPromptSetup::kIntegers);
}

// Opens a string prompt with this manager as target and hangs two items on it: which question was
// asked and for which layer. HandleStringPrompt and PromptLayer read them back, so both must be
// set before the command runs.
int ZER3AVAzoride::AskAboutLayer(uint32_t promptID, const gCString& text, uint32_t question, int32_t layer,
                                 int32_t numeric)
{
    CPV3StringPromptSetup setup(int32_t(promptID), gCPoint{-1, -1}, text, numeric, gCString(), 0, 0);
    setup.m_aCustomData.push_back({int32_t(kKeyQuestion), int64_t(question), gCString()});
    setup.m_aCustomData.push_back({int32_t(kKeyLayer), int64_t(layer), gCString()});
    return ExecuteCommand(kCmdShowStringPrompt, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
}

// Finds out from the question item what the typed text is for. A prompt without that item is not
// one of the manager's own and gives kErrNone, as does an unknown question.
int ZER3AVAzoride::HandleStringPrompt(CStringPrompt* prompt, const gCString& text)
{
    const CPV4DialogCustomData* question = Item(prompt, kKeyQuestion);
    if (!question)
        return kErrNone;
    const auto asked = uint32_t(question->m_nValue);
    // Tested before the switch because a whole group of commands shares this answer; the command
    // itself is passed on to tell them apart.
    if (IsCategoryCommand(asked)) {
        (void)AddUserResourceCategory(asked, 1, text);
        return kErrHandled;
    }
    switch (asked) {
    case kStrAddFriendPrompt:
        if (!text.IsEmpty())
            (void)AddCoopPaintingFriend(text);
        return kErrNone;
    case kCmdSetLayerOpacity: {
        SLayerProp prop(PromptLayer(prompt), 0);
        // Percent to fraction: "45" gives 0.45, "250" is held at 1.0, and text that is no number
        // gives 0.
        prop.m_rValue = std::clamp(float(WholeNumber(text)) / 100.0f, 0.0f, 1.0f);
        // The change is passed on to the script only once it has been accepted; a refused one has
        // already been reported by AnswerLayerChange.
        if (AnswerLayerChange(SetBackboneData(int(kLayerMsgOpacity), &prop, sizeof prop)))
            ScriptLayerProp(kCmdSetSpecificLayerOpacity, uint32_t(prop.m_nLayerIndex), prop.m_rValue);
        return kErrHandled;
    }
    case kCmdSetLayerName: {
        // The record takes a pointer to a string that may be changed, so the constant text is
        // copied first.
        gCString name = text;
        SLayerProp prop(PromptLayer(prompt), 0);
        prop.m_pValue = &name;
        (void)AnswerLayerChange(SetBackboneData(int(kLayerMsgName), &prop, sizeof prop));
        return kErrHandled;
    }
    case kCmdSymmetryAngle: {
        // Whole degrees to a fraction of a full turn: 90 gives 0.25, and anything above 360 gives
        // 1.0. The command takes the address of the float.
        float fraction = float(std::clamp(WholeNumber(text), 0, 360)) / 360.0f;
        (void)ExecuteCommand(kCmdSetSymmetryAngle, int64_t(intptr_t(&fraction)));
        return kErrHandled;
    }
    case kCmdSymmetryAxes: {
        // An empty or unreadable answer reads as 0 and so ends up as 2 axes, the smallest count.
        int32_t axes = std::clamp(WholeNumber(text), 2, 24);
        (void)ExecuteCommand(kCmdSetSymmetryAxes, int64_t(intptr_t(&axes)));
        return kErrHandled;
    }
    case kCmdSaveGuides:
    case kCmdSaveGrid:
    case kCmdSavePerspective:
        return SaveDrawingAidSet(asked, text, 0);
    default:
        return kErrNone;
    }
}

// The painting keeps a copy of the current grid, guides or perspective
// under the name typed; a name of nothing but white space saves nothing.
int ZER3AVAzoride::SaveDrawingAidSet(uint32_t command, const gCString& typed, int confirmed)
{
    SDrawingAidSetRecord record;
    // Trimmed before it is cut, so leading blanks don't use up the permitted length. The name
    // compared for a clash is the shortened one that gets saved.
    record.sName = typed.GetTrim(TextOf(u" \t\r\n")).GetLeft(kMaxSetNameLength);
    if (record.sName.IsEmpty())
        return kErrHandled;
    // This number is added to the base data ids here and in DrawingAidSetNameTaken, so the grid,
    // guides, perspective order has to match those ids.
    const int32_t kind = command == kCmdSaveGrid ? 0 : command == kCmdSaveGuides ? 1 : 2;
    if (!confirmed && DrawingAidSetNameTaken(kind, record.sName)) {
        CPV3YesNoDialogSetup setup(int32_t(kDialogSaveSetClash), gCPoint{-1, -1}, dialogs::MessageText(kStrSetNameClash),
                                   gCString(), -1, -1, -1, 0);
        // The dialog carries the command and the name, since this call ends before the user
        // answers. On a yes, HandleYesNoDialog calls back with confirmed set, which skips the
        // clash test and so doesn't ask again.
        setup.m_aCustomData.push_back({int32_t(kKeyQuestion), int64_t(command), gCString()});
        setup.m_aCustomData.push_back({int32_t(kKeyName), 0, record.sName});
        (void)ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
        return kErrHandled;
    }
    (void)SetBackboneData(kDataCopyGridSet + kind, &record, sizeof record);
    return kErrHandled;
}

// Walks the saved sets of one kind and ignores case, so "Grid A" clashes with "grid a". If the
// count can't be read it stays 0 and no name is taken.
bool ZER3AVAzoride::DrawingAidSetNameTaken(int32_t kind, const gCString& name)
{
    int32_t count = 0;
    (void)GetBackboneData(kDataSetCount + kind, &count, sizeof count);
    for (int32_t i = 0; i < count; ++i) {
        SDrawingAidSetRecord record;
        record.nID = i;
        if (GetBackboneData(kDataSetAtIndex + kind, &record, sizeof record) == kErrNone && record.pSet &&
            gCString::CompareStringsNoCase(record.sName, name) == 0)
            return true;
    }
    return false;
}

// Common ending of a layer change: an error is shown to the user and gives false, success redraws
// the backdrop and gives true.
bool ZER3AVAzoride::AnswerLayerChange(int rc)
{
    if (rc != kErrNone) {
        if (CAppBase::m_pApp)
            CAppBase::m_pApp->ShowErrorMessage(rc, AppString(CStringPrompt::kStrRefused));
        return false;
    }
    if (CBackdrop* backdrop = Backdrop())
        backdrop->PassRedraw();
    return true;
}

int ZER3AVAzoride::AskPaintingSize()
{
    CProjectInfo* info = nullptr;
    // With no canvas info there is no size to start from, so nothing is asked.
    if (GetBackboneData(kDataCanvasInfo, &info, sizeof info) != kErrNone || !info)
        return kErrNone;
    CPV4PointInputSetup setup(-1, gCPoint{-1, -1});
    setup.m_csTitle = TextOf(u"Painting Size");
    CPV4XYMeasureSetup& size = *setup.m_pMeasureSetup;
    // The prompt starts from the present size, which is also its reference size.
    size.m_nWidth = size.m_nReferenceWidth = info->m_nWidth;
    size.m_nHeight = size.m_nReferenceHeight = info->m_nHeight;
    size.m_nMinWidth = size.m_nMinHeight = kMinSide;
    size.m_nMaxWidth = size.m_nMaxHeight = kMaxSide;
    size.m_rResolution = info->m_rResolution;
    size.m_nUnits = info->m_nUnit;
    setup.m_aCustomData.push_back({int32_t(kKeyQuestion), int64_t(kCmdResizePainting), gCString()});
    return ExecuteCommand(kCmdShowPointInput, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
}

// Sorts a point answer by the question item on its pane. The answer is passed by reference, and
// ResizeFromPoint may change it, so the caller sees the size after limiting.
int ZER3AVAzoride::HandlePointInput(CPV5Pane* pane, SPointAnswer& answer)
{
    const CPV4DialogCustomData* question = Item(pane, kKeyQuestion);
    if (!question)
        return kErrNone;
    switch (uint32_t(question->m_nValue)) {
    case kCmdResizePainting:
        ResizeFromPoint(answer);
        return kErrNone;
    case kCmdSymmetryCentre: {
        CProjectInfo* info = nullptr;
        // The sides are checked to be positive because they are divided by just below.
        if (GetBackboneData(kDataCanvasInfo, &info, sizeof info) != kErrNone || !info || info->m_nWidth <= 0 ||
            info->m_nHeight <= 0)
            return kErrNone;
        // The centre is kept as fractions of the painting: x 960 on a width of 1920 gives 0.5. A
        // point outside the painting is moved to its nearest edge.
        const float centre[2] = {std::clamp(float(answer.m_ptPoint.x) / float(info->m_nWidth), 0.0f, 1.0f),
                                 std::clamp(float(answer.m_ptPoint.y) / float(info->m_nHeight), 0.0f, 1.0f)};
        (void)SetBackboneData(kDataSymmetryCentre, centre, sizeof centre);
        return kErrNone;
    }
    case kCmdGuidesAtPoint:
        (void)SetBackboneData(kDataGuidesAtPoint, &answer.m_ptPoint, sizeof answer.m_ptPoint);
        return kErrNone;
    default:
        return kErrNone;
    }
}

void ZER3AVAzoride::ResizeFromPoint(SPointAnswer& answer)
{
    // The painting's own size stays as it is (only the resolution and the
    // units may change); any other size is held within the limits.
    const CProjectInfo* info = DocumentBus::ActiveInfo();
    // One differing side is enough to limit both: a 40 by 30 painting keeps that size if it is
    // entered unchanged, but 40 by 31 becomes 50 by 50.
    if (!info || answer.m_ptPoint.x != info->m_nWidth || answer.m_ptPoint.y != info->m_nHeight) {
        answer.m_ptPoint.x = std::clamp(answer.m_ptPoint.x, kMinSide, kMaxSide);
        answer.m_ptPoint.y = std::clamp(answer.m_ptPoint.y, kMinSide, kMaxSide);
    }
    SDocResize resize;
    resize.m_nWidth = answer.m_ptPoint.x;
    resize.m_nHeight = answer.m_ptPoint.y;
    resize.m_rResolution = answer.m_rResolution;
    resize.m_nUnit = answer.m_nUnits;
    resize.m_fScale = 1;
    resize.m_nResampling = 1;
    // kErrHandled skips the redraw below; any other result goes on to it.
    if (DocumentBus::ChangePaintingSize(resize) == kErrHandled)
        return;
    if (CBackdrop* backdrop = Backdrop())
        backdrop->InvalidateTotal(1);
}

// Sorts the answer by dialog id. In the yes/no cases 1 means yes. Some cases return kErrHandled,
// the others hand the answer back unchanged, so the return value differs by dialog.
int ZER3AVAzoride::HandleYesNoDialog(CPV3YesNoDialog* dialog, int answer)
{
    if (!dialog)
        return kErrNone;
    switch (uint32_t(dialog->DialogID())) {
    case kStrRasterizeTitle: {
        // Rasterize, leave them, or cancel the transform.
        static constexpr int64_t kRasterizeAnswers[] = {2, 1, 0};
        // The check protects the table lookup. Answers 0, 1 and 2 send 2, 1 and 0; the value
        // travels in the size argument, with no data pointer.
        if (answer >= 0 && answer <= 2)
            (void)SetBackboneData(kDataRasterizeAnswer, nullptr, kRasterizeAnswers[answer]);
        return kErrHandled;
    }
    case kDialogKeepAnswer:
        (void)SetBackboneData(kDataKeptAnswer, nullptr, answer == 1 ? 1 : 0);
        return answer;
    case kDialogNews:
        if (answer == 1)
            (void)ExecuteCommand(kCmdShowNews, 0);
        return kErrHandled;
    case kDialogAccountPage:
    case kDialogAccountLink:
        if (answer == 1)
            (void)gCFileIO::URLExecute(AppString(kStrAccountPage));
        // Both account dialogs open the web page on a yes, but this one goes on to the login panel
        // whatever the answer was.
        if (uint32_t(dialog->DialogID()) == kDialogAccountPage)
            (void)ShowPanel(PanelID::kLogin, 0, nullptr, 0, 1, nullptr);
        return answer;
    case kDialogRemoveFriend:
        // The friend is identified by the item's number here, whereas a friend request below uses
        // the text under the same key.
        if (const CPV4DialogCustomData* friendID = Item(dialog, kKeyName); friendID && answer == 1)
            (void)SetBackboneData(kDataRemoveFriend, nullptr, friendID->m_nValue);
        return answer;
    case kDialogFriendRequest:
        // Accepting asks the asker for friendship in turn: friends both ways.
        if (const CPV4DialogCustomData* asking = Item(dialog, kKeyName); asking && answer == 1)
            (void)SetBackboneData(kDataAddFriend, &asking->m_sText, sizeof asking->m_sText);
        return answer;
    case kDialogInvitation:
        // The invitation's id is stored under the layer key, and 0 means there is none. An answer
        // other than 0 or 1 neither declines nor accepts.
        if (const CPV4DialogCustomData* invite = Item(dialog, kKeyLayer); invite && invite->m_nValue != 0) {
            if (answer == 0)
                (void)SetBackboneData(kDataDeclineInvite, nullptr, invite->m_nValue);
            else if (answer == 1)
                (void)SetBackboneData(kDataAcceptInvite, nullptr, invite->m_nValue);
        }
        return answer;
    case kDialogSaveSetClash: {
        const CPV4DialogCustomData* command = Item(dialog, kKeyQuestion);
        const CPV4DialogCustomData* name = Item(dialog, kKeyName);
        // Without a yes nothing is saved, and the name has to be entered again.
        if (command && name && answer == 1)
            (void)SaveDrawingAidSet(uint32_t(command->m_nValue), name->m_sText, 1);
        return answer;
    }
    default:
        // Scripts and chat assets answer here once their subsystems exist.
        return answer;
    }
}

// Puts the rasterize question when asked for by its data id and ignores other ids. The title's
// string id doubles as the dialog id, which is how HandleYesNoDialog recognises the answer.
int ZER3AVAzoride::TriggerYesNoDialog(int id)
{
    if (id != kDataAskRasterize)
        return kErrNone;
    CPV3YesNoDialogSetup setup(int32_t(kStrRasterizeTitle), gCPoint{-1, -1}, dialogs::MessageText(kStrRasterizeMessage),
                               gCString(), int32_t(kStrRasterizeButton), int32_t(kStrNoButton),
                               int32_t(kStrCancelButton), 0);
    (void)ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
    return kErrNone;
}
