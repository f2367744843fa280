#pragma once
#include "base/CTimer.h"
#include "base/gCString.h"
#include "documents/CDocumentScript.h"
#include "script/CScriptSource.h"
#include "script/CScriptVarDef.h"
#include <memory>
#include <vector>

class CCommandEventSink;
class CScriptRecorder;

// Records and plays the scripts of one document. A script file holds header
// blocks and a program in the script language mixed with timed event lines;
// playback runs one timed step per heartbeat. The interpreter reads the
// program line by line: loops and function calls move the read position
// back, and the frames below hold the nesting.
class CScriptManager : public CDocumentScript {
public:
    enum EScriptState : int32_t {
        eScriptIdle = 0,
        eScriptRecording = 1,
        eScriptRecordPaused = 2,
        eScriptPlaying = 3,
        eScriptPlayPaused = 4,
        eScriptStopped = 5,
        eScriptWaitInput = 6,
        eScriptWaitResumeClick = 7,
        eScriptWaitSampleMouse = 8,
    };
    // Broadcast with the state data id when playback has ended; never stored.
    static constexpr int64_t kScriptFinished = 9;
    static constexpr int kDataScriptState = int(0xFF001183);
    static constexpr int kDataRecordingEnds = int(0xFF001184);
    static constexpr int kDataLongWait = int(0xFF001186);
    static constexpr int kDataToolSettingsChanged = int(0xFF00105C);
    // The script files' place in the file location table.
    static constexpr int kLocationScripts = int(0xFF004119);

    // Limits of the frames: saved blocks of a call, saved calls of a file,
    // suspended files.
    static constexpr size_t kMaxBlocks = 201, kMaxCalls = 201, kMaxFiles = 11;
    // Lines one heartbeat step interprets at most before it yields, so that
    // a loop without waits cannot hold the window.
    static constexpr int64_t kStatementsPerStep = 20000;
    // Lines a value function may run before it is refused: it must finish
    // inside its expression and cannot yield.
    static constexpr int64_t kMaxValueFunctionLines = 4000000;

    // The header of a loaded script.
    struct CScriptHeaderInfo {
        gCString sScriptName, sAuthorName, sComment, sScriptType, sPaintingName;
        int32_t nPaintingWidth = 1024, nPaintingHeight = 768;
        int32_t nMaskEdgeWidth = 1024, nMaskEdgeHeight = 768;
        float rPaintingDPI = 72.0f;
        uint32_t nFeatureFlags = 0;
        gCString sAppVersion, sAppBuild, sScriptVersion;
        void Reset() { *this = CScriptHeaderInfo(); }
    };

    // One open block: a tag, braces, a loop body, a function's parameters.
    struct CBlockState {
        CScriptVarList locals;
        int32_t nKind = 0; // tag id, or -1 for a tag that is not in the table
        int32_t nOpeningLine = 0;
        std::u16string sName;
        int32_t nFlavour = -1;
        int64_t nReturnPos = 0;
        int32_t nReturnLine = 0;
        void Reset();
    };

    // One running user function (or the file's top level).
    struct CCallState {
        int32_t nLineNumber = 0;
        std::vector<CBlockState> aSavedBlocks;
        CScriptVarDef::VarPtr* pReturnTarget = nullptr;
        ScriptText sPendingText;
        CBlockState current;
        // 0, or 6 after "Stack overflow".
        int PushBlock(std::u16string name);
        void PopBlock();
        void Reset();
    };

    // One script file with its call frames and functions.
    struct CFileState {
        std::vector<CCallState> aSavedFrames;
        CCallState current;
        CScriptFuncList functions;
        std::unique_ptr<CScriptSource> pFile;
        gCString sReference;
        int64_t nReadPos = 0;
        int PushCallState();
        void PopCallState();
        void Reset();
        void Rewind();
    };

    // Keeps the native stack of nested statements and expressions bounded:
    // false once the nesting has used the part of the stack set aside for it.
    class CNativeDepth {
    public:
        explicit CNativeDepth(CScriptManager& manager);
        ~CNativeDepth() { --m_Manager.m_nNativeDepth; }
        explicit operator bool() const { return m_fOk; }
    private:
        CScriptManager& m_Manager;
        bool m_fOk;
    };

    CScriptManager();
    ~CScriptManager() override;

    // The maker the documents use, and the hook of the user interface's load command.
    static void InstallLayer();

    // --- CDocumentScript ---
    int Initialise() override;
    int Heartbeat() override;

    // --- Playback ---
    int LoadScript(int play, int waitForClick, const gCString* file);
    int Play(int honourWaits);
    int Pause(int pause);
    int Stop();
    int AdvanceStep();
    int Rewind();
    int Reset();
    void ResetPlaybackHelpers();
    void SetScriptState(EScriptState state);
    int ReturnFromInput(int ok);
    EScriptState State() const { return m_eState; }
    const CScriptHeaderInfo& Header() const { return m_HeaderInfo; }
    void SetDelayFactor(float factor) { m_rDelayFactor = factor; }
    // The lines a step and a value function may run (a headless run of
    // outside scripts keeps them small).
    void SetLineBudgets(int64_t perStep, int64_t perValueFunction)
    {
        m_nLinesPerStep = perStep;
        m_nMaxValueFunctionLines = perValueFunction;
    }
    // The wait in milliseconds scaled by the delay factor, rounded half away from zero.
    uint32_t ScaledWait(uint32_t waitMs) const;

    // --- Recording ---
    int StartRecording(uint32_t featureFlags, int action);
    int StopRecording(int save);
    int SaveScript(const gCString* file);
    int InitTempRecordFile();
    // Appends one line to the recording (the line end is added).
    int RecordLine(std::u16string_view line);
    const gCString& TempRecordPath() const { return m_sTempRecordPath; }
    // Where the user interface sends applied commands while recording; null otherwise.
    CCommandEventSink* EventSink() const;
    // The timed prefix of a recorded event: "Wait: " and the seconds since the last event.
    std::u16string CommandPreamble();
    // Escapes text for a script line; the string reader undoes it.
    static void RemoveEscapes(std::u16string& text);

    // --- Script file ---
    int ReadLine();
    int ReadScriptHeaderInfo();
    int SkipCommentBlock();
    static std::u16string BlockName(int id, int open);

    // --- Interpreter ---
    int ProcessLine();
    int FindNextNonSpaceChar();
    int SkipBlock(int depth);
    int SkipStatement(int inParentheses);
    int AddVarDef(int32_t type, const CScriptVarDef::CVariable* initial);
    int PopBlock();
    int PushFile(const gCString& path);
    int PopFile();
    // Runs a user function inside an expression to its "return".
    int EvaluateValueFunction(const CScriptVarDef::CFunction& function, CScriptVarDef::VarPtr& result,
                              std::vector<CScriptVarDef::VarPtr>& arguments);
    CScriptVarDef::CVariable* LocateVariable(std::u16string_view name) const;
    const CScriptFuncList& Functions() const { return m_FileState.functions; }
    CScriptVarList& Globals() { return m_GlobalVars; }
    const CFileState& RunningFile() const { return m_FileState; }
    int32_t LineNumber() const { return m_FileState.current.nLineNumber; }
    // The unit position of text in the running file, or -1 when it is not a part of it.
    int64_t PosOf(ScriptText text) const;

    // --- Reports ---
    void ReportScriptError(const gCString& detail);
    void ReportUnclosedBlock();
    int ReportCancel(const gCString& detail, int line, const gCString& text);

    // Loads a script from bytes (tests, the fuzzer), as LoadScript does from a file.
    int LoadScriptBytes(const uint8_t* bytes, size_t count, const gCString& name);

private:
    friend class CNativeDepth;
    friend class CScriptRecorder;

    int OpenRunningFile();
    int LoadHeaderAndStart(int play, int waitForClick);
    int ProcessHeaderBlock(int kind);
    int ProcessHeader();
    int ProcessVersion();
    int ProcessStatement(int32_t previousFlavour);
    CScriptSource::SStatement StatementHead() const;
    int ProcessPayloadLine();
    int ProcessEventLine();
    int ProcessWait();
    int ProcessBlockTag();
    int ProcessBraces(bool& handled);
    int ProcessVariableStatement(CScriptVarDef::CVariable& variable);
    int ProcessFunctionCall(const CScriptVarDef::CFunction& function);
    int ProcessIf();
    int ProcessElse(int32_t previousFlavour);
    int ProcessWhile(int64_t keywordPos, int32_t previousFlavour);
    int ProcessFor(int64_t keywordPos, int32_t previousFlavour);
    int RunLoopBody(bool condition, int32_t flavour);
    int ProcessBreak(int32_t flavour);
    int ProcessReturn();
    int ReturnToCaller();
    int RunOrSkipBody(bool run, int32_t flavour);
    int PrepareFunctionCall(const CScriptVarDef::CFunction& function, std::vector<CScriptVarDef::VarPtr>& arguments);
    int ExecuteValueFunction(CScriptVarDef::VarPtr& result);
    int SeekTo(int64_t pos);
    int ScanSkipped(int& depth, bool inParentheses, bool& done);
    bool EscapeDown() const;
    gCString LinePart(int line, std::u16string_view text) const;

    EScriptState m_eState = eScriptIdle;
    int32_t m_fUnsavedRecording = 0;
    int32_t m_fRecordingAction = 0;
    int32_t m_fHonourWaits = 0;
    float m_rDelayFactor = 1.0f;
    int32_t m_fScaleToPainting = 0;
    CTimer m_StepClock;
    uint32_t m_nPendingWaitMs = 0;
    float m_rLongWaitSeconds = 4.0f;
    ScriptText m_sLine;
    ScriptText m_sCurrentLine;
    int64_t m_nLineStartPos = 0;
    int64_t m_nNextLinePos = 0;
    int32_t m_nBlankLines = 0;
    CScriptHeaderInfo m_HeaderInfo;
    std::vector<CFileState> m_aFileStack;
    CFileState m_FileState;
    CScriptVarList m_GlobalVars;
    int32_t m_nSkipDepth = 0;
    EScriptState m_eStateAfterInput = eScriptIdle;
    int64_t m_nStepLines = 0;
    int64_t m_nLinesPerStep = kStatementsPerStep;
    int64_t m_nMaxValueFunctionLines = kMaxValueFunctionLines;
    int64_t m_nValueFunctionLines = 0;
    int32_t m_nValueFunctionDepth = 0;
    int32_t m_nNativeDepth = 0;
    const char* m_pNativeTop = nullptr;

    // The recording: its private file, the clock of its waits, and where the author block goes.
    std::unique_ptr<CScriptRecorder> m_pRecorder;
    gCString m_sTempRecordPath;
    int m_nRecordFd = -1;
    CTimer m_RecordClock;
    int64_t m_nAuthorInsertPos = 0;
};
