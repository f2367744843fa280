#pragma once
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

// The modal pane in which the user finishes a script recording: the
// script's name, author and comment, each edited in a prompt that a click
// on the field opens. OK puts them in the recording's header and saves it
// where the user chooses; a cancelled choice keeps the recording, paused.
// Cancel asks first, then discards the recording or goes on recording.
class CPV3ScriptSaver : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 129900;
    enum EWidget : uint32_t {
        kNameGroup = 129015,
        kNameText = 129016,
        kAuthorText = 129017,
        kNameRow = 129018,
        kAuthorRow = 129019,
        kCommentText = 129021,
        kCommentArea = 129110,
        kCommentHint = 129111,
    };
    static constexpr uint32_t kStrTitle = 129900, kStrNoName = 3000000623u, kStrNoAuthor = 3000000624u,
                              kStrNamePrompt = 3000000625u, kStrAuthorPrompt = 3000000581u,
                              kStrCommentHint = 3000000626u, kStrCommentPrompt = 3000000627u,
                              kStrAuthorLine = 3000000569u, kStrUntitled = 3000000534u,
                              kStrDiscardQuestion = 3000000631u, kStrKeepRecording = 3000000632u,
                              kStrDiscard = 3000000633u;
    // The question before a recording is discarded, and its answers.
    static constexpr int32_t kDiscardQuestion = 129750, kAnswerDiscard = 0, kAnswerKeepRecording = 1;
    // Which field a prompt's text is for: the custom data key, the field's widget id its value.
    static constexpr uint32_t kKeyField = 3001000521u;
    static constexpr uint32_t kCmdShowStringPrompt = 3001000419u, kCmdShowMLStringPrompt = 3001000420u,
                              kCmdShowYesNoDialog = 3001000423u;
    // The longest comment.
    static constexpr int32_t kMaxComment = 250;
    // The strip's close control as the reason the pane was shown.
    static constexpr int64_t kClosedWhileRecording = 200011;

    CPV3ScriptSaver();
    ~CPV3ScriptSaver() override;

    // apply 0 (the field was clicked): asks for the text in a prompt;
    // apply 1: takes the text and shows it, or the field's hint when empty.
    int SetName(const gCString& text, int apply, int redraw);
    int SetAuthor(const gCString& text, int apply, int redraw);
    int SetComment(const gCString& text, int apply, int redraw);
    const gCString& Name() const { return m_sName; }
    const gCString& Author() const { return m_sAuthor; }
    const gCString& Comment() const { return m_sComment; }
    int64_t OpenReason() const { return m_nOpenReason; }
    // What the author field shows: "By" and the author, or the hint.
    static gCString AuthorText(const gCString& author);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int LocalCloseModalPane(int result) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    CTxWidget* FieldText(uint32_t id) const;
    int BindField(CWidget* widget, uint32_t id);
    void ShowFieldText(uint32_t id, const gCString& text, int redraw);
    int AskForText(uint32_t command, uint32_t field, const gCString& initial, uint32_t title, int32_t maxLength);
    // The comment area as tall as its text (a line when empty), and the pane after it.
    int SetContentBlockSizes(int redraw);
    // OK: the entered values go into the recording's header, which is saved.
    int SaveRecording();
    int AnswerDiscardQuestion(int64_t answer);

    gCString m_sName, m_sAuthor, m_sComment;
    int64_t m_nOpenReason = 0;
};
