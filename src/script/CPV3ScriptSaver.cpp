/*
 * Collects a name, an author and a comment for a recording, then saves or discards it. A click on
 * a field reaches its setter with apply 0, which opens a prompt tagged with the field's id; the
 * text comes back through ProcessLocalData, which calls the same setter with apply 1. The entered
 * texts stay in the pane's members until OK copies them into the recording's header.
 * LocalCloseModalPane answers kErrHandled to keep the pane open after an unfinished save or while
 * the discard question is up, and the answer to that question hides the pane.
 */
#include "script/CPV3ScriptSaver.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "script/CPV3ScriptRecordControls.h"
#include "script/CScriptManager.h"
#include "script/CScriptUI.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CStringPrompt.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <vector>

namespace {

// The layout, in interface units.
constexpr float kWidth = 340, kMargin = 12, kInner = kWidth - 2 * kMargin, kRowHeight = 26, kTextSize = 13,
                kNameSize = 17, kEmptyComment = 30, kMaxTextHeight = 500, kCommentInset = 6;
// Hints show dimmed; what the user entered shows whole.
constexpr uint32_t kHintOpacity = 160, kTextOpacity = 255;

// A paused recording counts too, as it can still be saved or discarded. Null gives false, so
// callers can pass CScriptManager::Active() unchecked.
bool Recording(const CScriptManager* manager)
{
    return manager && (manager->State() == CScriptManager::eScriptRecording ||
                       manager->State() == CScriptManager::eScriptRecordPaused);
}

} // namespace

// The label and the author are joined with nothing between them, so a space has to be part of the
// label's string.
gCString CPV3ScriptSaver::AuthorText(const gCString& author)
{
    return author.IsEmpty() ? AppString(kStrNoAuthor) : AppString(kStrAuthorLine) + author;
}

CPV3ScriptSaver::CPV3ScriptSaver()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
    m_fCanDock = 0;
    m_fDestroyOnHide = 1;
}

CPV3ScriptSaver::~CPV3ScriptSaver() = default;

// Looks the widget up on each call instead of keeping a pointer. The result is null when there is
// no content, or when the id belongs to a widget that is not a text.
CTxWidget* CPV3ScriptSaver::FieldText(uint32_t id) const
{
    return Content() ? dynamic_cast<CTxWidget*>(Content()->FindByID(id)) : nullptr;
}

// The id becomes the control's id, which LocalButtonClicked switches on. The name and author rows
// are therefore bound under the ids of their texts, not under their own. A non-zero result lets
// LocalSetup chain the calls with "||".
int CPV3ScriptSaver::BindField(CWidget* widget, uint32_t id)
{
    auto button = std::make_unique<CPV5BorderlessButton>();
    if (!widget || button->SetupRoot(Pressable(widget), this, 0, int32_t(id)) != kErrNone || !Adopt(std::move(button)))
        return kErrCreateObject;
    return kErrNone;
}

int CPV3ScriptSaver::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    // Two rows make the group 52 units high. SetContentBlockSizes hangs the comment area from its
    // lower edge.
    CWidget* group = PlaceWidget<CWidget>(content, kNameGroup, kMargin, kMargin, kInner, 2 * kRowHeight);
    if (!group)
        return kErrCreateObject;
    // Each text lies in a row that takes clicks over its whole width, between the letters too.
    CWidget* nameRow = PlaceWidget<CWidget>(group, kNameRow, 0, 0, kInner, kRowHeight);
    CWidget* authorRow = PlaceWidget<CWidget>(group, kAuthorRow, 0, kRowHeight, kInner, kRowHeight);
    CTxWidget* name = nameRow ? PlaceTextLabel(nameRow, kNameText, gCString(), 0, 0, kInner, kRowHeight, kNameSize) : nullptr;
    CTxWidget* author =
        authorRow ? PlaceTextLabel(authorRow, kAuthorText, gCString(), 0, 0, kInner, kRowHeight, kTextSize) : nullptr;
    // The top of 0 is provisional: SetContentBlockSizes moves the area below the name group.
    CWidget* area = PlaceRoundedBox(content, kCommentArea, kMargin, 0, kInner, kEmptyComment, 6, CPixel(0xFFF0F0F0),
                                    0xFFC0C0C0u);
    if (!name || !author || !area || BindField(nameRow, kNameText) || BindField(authorRow, kAuthorText) ||
        BindField(area, kCommentArea))
        return kErrCreateObject;
    name->SetTextBold(1, 0, 0);
    // The hint and the comment share the area, and SetComment shows just one of them at a time.
    CTxWidget* hint = PlaceTextLabel(area, kCommentHint, AppString(kStrCommentHint), kCommentInset, 0,
                                     kInner - 2 * kCommentInset, kEmptyComment, kTextSize);
    CTxWidget* comment = PlaceTextLabel(area, kCommentText, gCString(), kCommentInset, 3, kInner - 2 * kCommentInset,
                                        kRowHeight, kTextSize, 1);
    if (!hint || !comment)
        return kErrCreateObject;
    hint->SetOpacity(kHintOpacity, 0);
    for (CTxWidget* text : {name, author, hint, comment})
        m_aStyledWidgets.Add(text);
    // With all widgets in place, the setters fill in the hints for empty values. SetComment comes
    // last because it also computes the first layout, whose result is the result of the setup.
    SetName(gCString(), 1, 0);
    SetAuthor(gCString(), 1, 0);
    return SetComment(gCString(), 1, 0);
}

// Kept until PrepareForHide, which decides by it whether the recording strip is hidden too.
int CPV3ScriptSaver::PrepareForShow(int, int, int64_t value)
{
    m_nOpenReason = value;
    return kErrNone;
}

int CPV3ScriptSaver::PrepareForHide(int, int, int64_t)
{
    CScriptUI::Current().DismissCanvasHighlight();
    // Shown because the strip was closed: the strip goes with the pane.
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CUIPanel* strip = ui ? ui->GetPanel(CPV3ScriptRecordControls::kPanelID, nullptr, 0, nullptr) : nullptr;
    // AnswerDiscardQuestion sets the reason to 0 when the user goes on recording, so this test
    // then leaves the strip alone.
    if (m_nOpenReason == kClosedWhileRecording && strip && strip->Visible())
        strip->Hide(1, 1, 0);
    return kErrNone;
}

void CPV3ScriptSaver::ShowFieldText(uint32_t id, const gCString& text, int redraw)
{
    if (CTxWidget* field = FieldText(id))
        field->SetText(text, 0, redraw);
}

// Opens the prompt for one field without changing its value; the new text arrives later in
// ProcessLocalData.
int CPV3ScriptSaver::AskForText(uint32_t command, uint32_t field, const gCString& initial, uint32_t title,
                                int32_t maxLength)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    const gCPoint mouse = CAppBase::m_pApp ? CAppBase::m_pApp->CursorLoc() : gCPoint{-1, -1};
    CPV3StringPromptSetup setup(int32_t(title), mouse, initial, CPV3StringPromptSetup::kText, gCString(), maxLength, 0);
    // The prompt carries the field's id with it, since the three fields share one reply path.
    setup.m_aCustomData.push_back({int32_t(kKeyField), int64_t(field), gCString()});
    // The setup travels as an integer holding its address and is a local, so it is valid only
    // until this call returns.
    return ui->ExecuteCommand(command, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
}

// The prompt for a nameless script starts from the untitled string, but m_sName stays empty until
// a text is applied. Saving without a visit to the prompt therefore writes an empty name into the
// header.
int CPV3ScriptSaver::SetName(const gCString& text, int apply, int redraw)
{
    if (!apply)
        return AskForText(kCmdShowStringPrompt, kNameText, m_sName.IsEmpty() ? AppString(kStrUntitled) : m_sName,
                          kStrNamePrompt, 0);
    m_sName = text;
    ShowFieldText(kNameText, m_sName.IsEmpty() ? AppString(kStrNoName) : m_sName, redraw);
    if (CTxWidget* field = FieldText(kNameText))
        field->SetOpacity(m_sName.IsEmpty() ? kHintOpacity : kTextOpacity, redraw);
    return kErrNone;
}

// m_sAuthor holds the bare author. AuthorText adds the label for display only, so it does not get
// into the header.
int CPV3ScriptSaver::SetAuthor(const gCString& text, int apply, int redraw)
{
    if (!apply)
        return AskForText(kCmdShowStringPrompt, kAuthorText,
                          m_sAuthor.IsEmpty() ? AppString(kStrAuthorLine, 1) : m_sAuthor, kStrAuthorPrompt, 0);
    m_sAuthor = text;
    ShowFieldText(kAuthorText, AuthorText(m_sAuthor), redraw);
    if (CTxWidget* field = FieldText(kAuthorText))
        field->SetOpacity(m_sAuthor.IsEmpty() ? kHintOpacity : kTextOpacity, redraw);
    return kErrNone;
}

// Unlike the name and the author, a comment changes the height of the pane, so this setter ends in
// a new layout. The widgets are changed without a redraw, and the caller's wish is passed on to
// that last step.
int CPV3ScriptSaver::SetComment(const gCString& text, int apply, int redraw)
{
    if (!apply)
        return AskForText(kCmdShowMLStringPrompt, kCommentText, m_sComment, kStrCommentPrompt, kMaxComment);
    // The prompt holds the comment to its length; a longer text is cut there.
    m_sComment = text.Length() > kMaxComment ? text.GetLeft(kMaxComment) : text;
    ShowFieldText(kCommentText, m_sComment, 0);
    if (CTxWidget* field = FieldText(kCommentText))
        field->SetVisibility(m_sComment.IsEmpty() ? 0 : 1, 0);
    if (CTxWidget* hint = FieldText(kCommentHint))
        hint->SetVisibility(m_sComment.IsEmpty() ? 1 : 0, 0);
    return SetContentBlockSizes(redraw);
}

// Lays out from top to bottom: the comment text, the area around it, then the pane. With no
// comment the area starts at 12 + 52 + 6 = 70, is 30 high, and the pane ends at 70 + 30 + 12 =
// 112. A comment 40 units high gives an area of 47 and a pane of 129.
int CPV3ScriptSaver::SetContentBlockSizes(int redraw)
{
    CWidget* content = Content();
    CWidget* group = content ? content->FindByID(kNameGroup) : nullptr;
    CWidget* area = content ? content->FindByID(kCommentArea) : nullptr;
    CTxWidget* comment = FieldText(kCommentText);
    if (!group || !area || !comment)
        return kErrInvalidObject;
    float height = kEmptyComment;
    if (!m_sComment.IsEmpty()) {
        const float scale = std::max(comment->UIScale(), 0.01f);
        const float width = comment->Positioner().m_rWidth;
        // The width goes in as scaled pixels and the height is divided back into units; the floor
        // on the scale keeps that division away from zero.
        const float text = float(comment->CalcUITextHeight(m_sComment, int(width * scale))) / scale;
        comment->Positioner().m_rHeight = std::clamp(text, 1.0f, kMaxTextHeight);
        comment->RecalcSizePosition(0);
        // The text starts 3 units down in the area, so 7 extra units leave 4 below it.
        height = comment->Positioner().m_rHeight + 7;
    }
    CWidget::SPositioner& at = area->Positioner();
    at.m_rY = group->Positioner().m_rY + group->Positioner().m_rHeight + 6;
    at.m_rHeight = height;
    area->RecalcSizePosition(0);
    const float bottom = at.m_rY + at.m_rHeight + kMargin;
    content->Positioner().m_rHeight = bottom;
    return SetContentSize(int(kWidth), int(bottom), redraw, 0);
}

// Receives the replies of both dialogs. The data is the sender, while the meaning of size depends
// on the id: the address of the entered text for a prompt, the answer itself for the question.
int CPV3ScriptSaver::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    const auto* sender = static_cast<const gCCmdTarget*>(data);
    if (id == CStringPrompt::kDataText && sender && size) {
        auto* prompt = const_cast<CPV5Pane*>(dynamic_cast<const CPV5Pane*>(sender));
        const CPV4DialogCustomData* field = prompt ? prompt->GetCustomData(int32_t(kKeyField)) : nullptr;
        const gCString& text = *reinterpret_cast<const gCString*>(intptr_t(size));
        // A prompt without the field key gives 0, which matches no field, and its text is dropped.
        switch (field ? uint32_t(field->m_nValue) : 0u) {
        case kNameText: return SetName(text, 1, 1);
        case kAuthorText: return SetAuthor(text, 1, 1);
        case kCommentText: return SetComment(text, 1, 1);
        default: return kErrNone;
        }
    }
    // The id is tested before the cast, and the dialog's own id after it, so an answer to a
    // different question is not taken for this one.
    const auto* question = id == CPV3YesNoDialog::kDataAnswer ? dynamic_cast<const CPV3YesNoDialog*>(sender) : nullptr;
    if (question && question->DialogID() == kDiscardQuestion)
        return AnswerDiscardQuestion(size);
    return kErrNone;
}

// Any answer but the two known ones changes nothing and leaves the pane open. Discarding stops the
// recording without saving before it resets the manager.
int CPV3ScriptSaver::AnswerDiscardQuestion(int64_t answer)
{
    CScriptManager* manager = CScriptManager::Active();
    if (answer == kAnswerDiscard) {
        if (manager) {
            manager->StopRecording(0);
            manager->Reset();
        }
        CScriptUI::Current().DismissNoteBox(-1);
    } else if (answer == kAnswerKeepRecording) {
        // Pause with 0 resumes the recording.
        if (manager)
            manager->Pause(0);
        // Going on recording keeps the strip up.
        m_nOpenReason = 0;
    } else {
        return kErrNone;
    }
    return Hide(m_fAnimate, 1, kResultCancel);
}

// Saves under the entered texts. The header has to be filled before StopRecording(1), which is the
// call that saves. After a failed try the texts are still in the members, so the next OK writes
// them into the header again.
int CPV3ScriptSaver::SaveRecording()
{
    CScriptManager* manager = CScriptManager::Active();
    if (!Recording(manager))
        return kErrNone;
    CScriptManager::CScriptHeaderInfo& header = manager->Header();
    header.sScriptName = m_sName;
    header.sAuthorName = m_sAuthor;
    header.sComment = m_sComment;
    const int rc = manager->StopRecording(1);
    if (rc == kErrNone)
        return kErrNone;
    // The user chose no file, or the file could not be written (which has
    // been shown): the recording stays, paused, and so does the pane.
    if (rc != kErrHandled && rc != kErrCancelled && CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(rc, gCString());
    // Tells LocalCloseModalPane's caller that the closing stops here.
    return kErrHandled;
}

// With no recording under way there is nothing to save or lose, and the pane may close on either
// button.
int CPV3ScriptSaver::LocalCloseModalPane(int result)
{
    if (!Recording(CScriptManager::Active()))
        return kErrNone;
    if (result == kResultOK)
        return SaveRecording();
    // A recording is thrown away only once the user has said so.
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // Without an interface the question cannot be asked; the pane closes and the recording is left
    // as it is.
    if (!ui)
        return kErrNone;
    gCString message = AppString(kStrDiscardQuestion);
    message.Replace(unsigned(u'@'), unsigned(u'\n'));
    CPV3YesNoDialogSetup question(kDiscardQuestion, gCPoint{-1, -1}, message, gCString(), int(kStrKeepRecording),
                                  int(kStrDiscard), -1, 0);
    (void)ui->ExecuteCommand(kCmdShowYesNoDialog, int64_t(intptr_t(&question)), this, ECommandOrigin::kUser);
    // The pane waits for the answer, which comes through ProcessLocalData to
    // AnswerDiscardQuestion.
    return kErrHandled;
}

// The empty text is a filler, since the setters ignore it when apply is 0. An opened prompt is
// reported as kErrHandled, because kErrNone here means that the click was not for a field.
int CPV3ScriptSaver::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    switch (control ? uint32_t(control->ControlID()) : 0u) {
    case kNameText: return SetName(gCString(), 0, 1) == kErrNone ? int(kErrHandled) : int(kErrGeneric);
    case kAuthorText: return SetAuthor(gCString(), 0, 1) == kErrNone ? int(kErrHandled) : int(kErrGeneric);
    case kCommentArea: return SetComment(gCString(), 0, 1) == kErrNone ? int(kErrHandled) : int(kErrGeneric);
    default: return kErrNone;
    }
}
