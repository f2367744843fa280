#pragma once
#include <functional>
#include "app/CColourHi.h"
#include "base/CPixel.h"
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "collections/CTextureFillManager.h"
#include "documents/CDocumentScript.h"
#include "gradients/CGradientManager.h"
#include "script/CScriptSource.h"
#include "script/CScriptVarDef.h"
#include "tools/CToolBase.h"
#include <memory>
#include <string>
#include <vector>

class CCommandEventSink;
class CCanvasInfo;
class CCloneReference;
struct CDynamicTransformInfo;
struct SDocResize;
class CScriptAnnotationManager;
class CPV3ResourceCollection;
class gCFile;
class gCFRef;
class CScriptRecorder;
class gCStream;
class CCanvas;
struct CStrokeHeaderInfo;
struct SScriptEventState;
struct SScriptStrokePoint;
struct SScriptTransform;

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

    // PushState keeps at most this many copies.
    static constexpr size_t kMaxTransformStates = 101;

    // The pen as the last sample found it (canvas coordinates).
    struct CMouseSample {
        float rX = -1e20f, rY = -1e20f, rPressure = 1, rTilt = 1, rOrientation = 0;
        int32_t fInverted = 0, nEventType = -1;
    };

    // Where "WaitResumeAtMouse" has the replay go on: pending until the
    // replay moves its next stroke there; -1e20 until the canvas is clicked.
    struct CResumeAtMouse {
        int32_t fPending = 0;
        float rX = -1e20f, rY = -1e20f;
    };

    CScriptManager();
    ~CScriptManager() override;

    // The maker the documents use, the hook of the user interface's load
    // command and the script panes in front of the installed pane factory.
    static void InstallLayer();
    // The active painting's script manager, or null.
    static CScriptManager* Active();

    // --- CDocumentScript ---
    int Initialise() override;
    int Heartbeat() override;
    // A recording, running or paused, is saved as a stop saves it (the user
    // is asked where) and then given up; a playback ends.
    void DocumentClosing() override;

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
    // A recording's name, author and comment are set here before it is saved.
    CScriptHeaderInfo& Header() { return m_HeaderInfo; }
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

    // --- Recordings in painting files ---
    // Writes the recording, running or paused, as the painting file's
    // recording group; nothing in other states.
    int PersistScriptFile(gCStream& stream) override;
    // Reads the group into a new private record file; a group that does not
    // read cleanly changes nothing (16 or the failing code).
    int RestoreScriptFile(gCStream& stream, int64_t length) override;
    // A recording still running is stopped (the user is asked where to save
    // it) and the manager starts anew.
    int PrepareForUnpersistency() override;
    // A restored recording goes on, paused or running as it was saved, with
    // the recording strip shown.
    int ApplyUnpersistency() override;

    // --- The actions collection ---
    // The script files kept as actions, by category, in the actions folders
    // of the file location table; made on first use, null when its folders
    // cannot be found (scripts still play).
    CPV3ResourceCollection* Actions();
    int CloneActionCollection(CScriptManager* from);
    // The collection's validity test: a file with the script suffix.
    static int IsObjectAction(gCFile* file, gCFRef* reference);
    // A script file that exists.
    static int IsObjectValid(gCFRef* reference);
    static constexpr uint32_t kLocationActions = 0xFF004121u;
    static constexpr int32_t kActionsPersistencyID = int32_t(0xFF00370A);

    // --- Recording ---
    int StartRecording(uint32_t featureFlags, int action);
    int32_t RecordingAction() const { return m_fRecordingAction; }
    std::vector<std::u16string> HeaderLines() const;
    int StopRecording(int save);
    int SaveScript(const gCString* file);
    int InitTempRecordFile();
    // A new record file of the user's alone, empty, in the session's private folder.
    static int CreateRecordFile(int& fd, gCString& path);
    // Appends one line to the recording (the line end is added).
    int RecordLine(std::u16string_view line);
    // Appends text that holds its own line ends.
    int RecordText(std::u16string_view text);
    const gCString& TempRecordPath() const { return m_sTempRecordPath; }
    // Where the user interface sends applied commands while recording; null otherwise.
    CCommandEventSink* EventSink() const;
    // --- Event lines ---
    // "Wait: " and the time since the previous event of the recording.
    std::u16string TimePreamble();
    // The time preamble and "\tEvType: Command" (or "Stroke").
    std::u16string CommandPreamble();
    std::u16string StrokePreamble();
    // Minutes and ":" when there are any, seconds, "." and three digits of milliseconds, "s".
    static std::u16string FormatTime(uint32_t milliseconds);
    // A generic event: its name, and the parameter's type and value when it has one.
    int Script(std::u16string_view name, std::u16string_view type, std::u16string_view value);
    int Script(std::u16string_view name);
    // Closes an open stroke block, then appends the line.
    int RecordCommandEvent(std::u16string_view line);
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    // Binary blocks: each byte b is the unit 0x2500 + b, 200 bytes a line.
    int ScriptStartBinary(std::u16string_view name);
    // The time and command preamble of a binary block and its opening brace.
    std::u16string BinaryOpening(std::u16string_view name);
    int ScriptContinueBinary(std::u16string_view text);
    int ScriptAddBinaryData(const uint8_t* bytes, size_t count);
    // The whole stream from its start; its position is kept.
    int ScriptAddBinaryData(gCStream& stream);
    int ScriptEndBinary(std::u16string_view text);
    int ScriptBinaryCommand(std::u16string_view name, const uint8_t* bytes, size_t count);
    // A tool preset applied: "ToolPreset", the tool type and its command
    // string, with the tool's settings block as the binary data.
    int ScriptToolPresetChange(int32_t toolType, const gCString& command, gCStream& settings);
    // --- Tool events ---
    // Before a tool's first stroke, setting change or clone source of a
    // recording: the eraser's settings once, then the tool's, once each.
    int ScriptToolFirstUsePreset(CToolBase* tool);
    // The tool's settings are written again before its next use.
    void ScriptToolResetFirstUse(CToolBase* tool);
    // Before the recording's first fill with a texture: the current fill
    // texture, unless the recording already holds it.
    int ScriptFirstFillTexture(CToolBase* tool);
    // Another pen's settings were loaded into the tool.
    int ScriptToolStylusIDChange(CToolBase* tool);
    // A tool setting changed: a command line, or a line of the open stroke block.
    int ScriptToolProperty(uint32_t id, float value);
    int ScriptToolSettingEffect(int32_t input, uint32_t toolType, uint32_t id, float effect);
    // The source is the painting, or the reference window of the clone reference.
    int ScriptCloneSourceChange(CToolBase* tool, gCPoint source, gCPoint destination, CCloneReference* reference);
    // --- Layer, paper, view and painting size events ---
    int ScriptLayerTransform(int32_t index, const CDynamicTransformInfo& info, int32_t rasterise);
    // An imported layer's event was written from the record position on; a
    // layer that is then given up takes it out again when nothing was
    // recorded after it (the placing of one that stays forgets it).
    void NoteLayerImport(int64_t start);
    int ScriptLayerTransformDiscard();
    void ForgetLayerImport() { m_nImportStart = m_nImportEnd = 0; }
    int ScriptLayerName(int32_t index, std::u16string name);
    // The paper of the painting (index -1) or of a layer; the grain image
    // goes along when it changed. 0 or the grain encoder's code.
    int ScriptCanvasPropChange(int32_t index, const CCanvasInfo& info, int grainChanged);
    int ScriptCanvasXForm();
    int ScriptDocumentResize(const SDocResize& size);
    int ScriptDocumentRotate90(int clockwise);
    int ScriptDocumentRotate180();
    // A polygon selection: its event line, its points ten to a line, and
    // the closing line of its points block.
    int ScriptSelectionPolygon(const gCArray<gCRPoint>& points, int mode);
    // The other selection events: the rectangle's four corners, the
    // ellipse, the magic wand's pick (canvas pixels) and a move of the
    // selection in canvas pixels.
    int ScriptSelectionRectangle(const gCRPoint* corners, int mode);
    int ScriptSelectionEllipse(const gCRPoint& centre, float longRadius, float shortRadius, float rotation, int mode);
    int ScriptSelectionWand(const gCRPoint& point, int mode);
    int ScriptSelectionPan(const gCRPoint& offset);
    // --- Guide and perspective events ---
    // A guide added (action 0), moved (1) or taken away (2).
    int ScriptGuidesChange(int32_t index, int32_t horizontal, int32_t position, int32_t action, uint32_t setID);
    int ScriptGuidesDeleteGuide(int32_t index, int32_t horizontal, uint32_t setID);
    // One change of the perspective guides, as the event of its kind.
    int ScriptPerspective(const struct SPerspectiveEvent& event);
    // --- Reference image events ---
    // A window opened at the index: its image file's bytes as they are, or
    // the image as a PNG file. 0, 6 without either, or the encoder's or
    // the recording's code (the recording then lacks the event).
    int ScriptLoadRefImage(int32_t index, gCStream* stream, class CImage* image);
    // A window taken away, shown or hidden, or placed.
    int ScriptRefImage(const struct SRefImageEvent& event);
    // --- Layer import and export events ---
    // A layer imported from an image file: the index of the layer it went
    // above (-1: a new layer wherever the replay stands), the file's bytes
    // as they are (read from the start) and the layer's name. 0 or the
    // recording's code (the recording then lacks the event).
    int ScriptImportImageToLayer(int32_t index, gCStream& image, const gCString& name);
    // A layer exported to an image file; its replay changes nothing.
    int ScriptExportLayer(int32_t index, const gCString& path, int channels);
    // --- Tracing image and stencil events ---
    // The tracing image's file, its bytes as they are. 0 or the
    // recording's code (the recording then lacks the event).
    int ScriptLoadTracingImage(gCStream& stream);
    // The tracing image placed: its offset from the canvas's centre and its scale.
    int ScriptTracingXForm(const gCPoint& offset, float scale);
    // A stencil made (an image stencil's file, when given, goes along as it
    // is), shown or hidden, taken away or placed. 6 for a stencil of no kind.
    int ScriptFrisket(const struct SFrisketEvent& event, gCStream* stream);
    // --- Layer effect events ---
    // A committed change of the effects of the layer at the index (-1 when
    // not found): the event line, an item per changed kind, the emboss's
    // texture as a PNG file, and the list's closing line; lightTurned adds
    // the canvas's light direction. 0, or the encoder's or the recording's
    // code (the recording then lacks the event).
    int ScriptLayerEffectChanged(class CLayerEffectManager& effects, int32_t index, int lightTurned);
    // Strokes, as the tools report them while recording.
    int RecordStrokeEventStart(const CStrokeHeaderInfo& header);
    int RecordStrokeEventMove(const CToolBase::CStrokePoint& pt, CToolBase* tool);
    int RecordStrokeEventEnd(const CToolBase::CStrokePoint& pt, CToolBase* tool);
    void EnsureStrokeBlockClosed();
    static void AppendTabletPointProperties(std::u16string& text, const CToolBase::CStrokePoint& pt);
    // Replay of one command event: data events, the event families, then the command table.
    int ProcessEventCommand(std::u16string_view name, std::u16string_view type, std::u16string_view value);
    SScriptEventState& Events() { return *m_pEvents; }
    // The playback transform stack of the script functions "PushState" and
    // "PopState": a pop with nothing saved gives 6; a popped state's colour
    // and metallic value become the program's.
    void PushTransformState();
    int PopTransformState();
    // The script's colour and metallic value made the program's, when they
    // differ from the program's own or when forced.
    int SetPictovaColours(int force);
    // The playback's progress through its file, 0 to 1, held below 0.99
    // until the last few units.
    float PlaybackPosition() const;
    // The seconds left of the wait before the next event, when waits are honoured.
    float SecondsToNextEvent() const;
    // The playback transform as playback starts: about the painting's
    // centre, unscaled and unturned, with the program's colour.
    void ResetTransformState();
    // "%g" of the number: six significant digits.
    static std::u16string GText(double value);
    // The shortest text that reads back as the same float.
    static std::u16string ExactText(float value);
    // "0x0" and eight upper-case hexadecimal digits.
    static std::u16string HexText(uint32_t value);
    // Escapes text for a script line; the string reader undoes it.
    static void RemoveEscapes(std::u16string& text);
    // The name escaped and between double quotes, as the string reader takes it.
    static std::u16string QuotedName(const gCString& name);

    // --- Text layers ---
    // The pending text-layer mark: a text layer's text changed and waits to
    // be recorded before the next event (pending 0 and index -1 clear it).
    void SetPendingTextLayer(int32_t pending, int32_t index);
    // Before an event line: asks the marked text layer (through the backbone)
    // to record its text event first, once.
    void RecordPendingTextLayer();
    // The TextLayer event: its line, the RTF (16-bit units ending in a 0
    // unit, which is left out) and the closing line. 0 or the copy's code.
    int ScriptTextLayer(int32_t index, const gCRPoint& offset, float rotation, gCStream& rtf);
    // The text tool added a text layer at the index where the user clicked.
    int ScriptTextLayerAutoAdd(int32_t index);
    // Where an embedded text ends: the position of the "}" that takes the
    // depth (carried from line to line) below 0, or npos. A brace after an
    // odd run of backslashes belongs to the text.
    static size_t TextBlockEnd(std::u16string_view line, int32_t& depth);
    // The backbone data with which a pending text layer is asked for its event.
    static constexpr int kDataScriptTextLayer = int(0xFF0010FB);

    // --- Gradient and fill events ---
    // The current gradient: its event line, its points and the closing line.
    int ScriptGradient(const CGradientManager::CPVGradient& gradient);
    // The current fill texture: its name, and its image encoded as PNG when
    // it has one. 0 or the encoder's code (the recording then lacks the event).
    int ScriptFillTexture(const CTextureFillManager::CTexture& texture);
    // The line of a spreading fill the user stopped, inside its stroke block.
    int ScriptFillSpanInterrupted(uint32_t spans, float rate);

    // --- Fluid flow and warp events ---
    // The event line with the settings, the vector field as binary data and
    // the closing line; on a failure the recording is cut back to before it.
    int ScriptNavierStokes(const struct CNavierStokesAdjustInfo& info);
    int ScriptWarp(const struct CWarpAdjustInfo& info);

    // --- Note boxes and the canvas highlight ---
    // Calls of "NoteBox", "DismissNoteBox", "CanvasHighlight" and
    // "DismissCanvasHighlight" after the time preamble; the note's text is
    // escaped. Id -1 holds the replay until the viewer closes the note.
    int ScriptNoteBox(std::u16string text, const gCPoint& size, const gCRPoint& place, int32_t side, float position,
                      int32_t id);
    int ScriptDismissNoteBox(int32_t id);
    int ScriptCanvasHighlight(const gCRPoint& centre, float radius, CPixel colour);
    int ScriptDismissHighlight();
    // The id of a note shown at once: 0, 1, 2 ... in a recording.
    int32_t NextNoteID();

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

    // --- Built-in statements ---
    // Sounds, audio and voice notes and the author block of this script.
    CScriptAnnotationManager& Annotations() { return *m_pAnnotations; }
    // The playback transform and the script colour: the set statements
    // change it and the replay applies it to every replayed point.
    SScriptTransform& TransformState();
    std::vector<SScriptTransform>& TransformStack();
    CMouseSample& MouseSample() { return m_MouseSample; }
    // The pen point (canvas coordinates) as the mouse values read it; event type 1 down, -1 up.
    void StoreMouseSample(const struct CTabletPoint& point, int32_t eventType);
    CResumeAtMouse& ResumeAtMouse() { return m_ResumeAtMouse; }
    // The script that last began to wait for a canvas click, or null.
    static CScriptManager* ClickWaiter() { return s_pClickWaiter; }
    // A click on the canvas while waiting for one: the resume point is set
    // or the pen sampled, and the script goes on. False when not waiting.
    bool TakeCanvasClick(const struct CTabletPoint& point);
    bool HonoursWaits() const { return m_fHonourWaits != 0; }
    // The script player's choices before the playback starts: the recorded
    // waits kept or not, the recorded painting's size scaled to this one,
    // the canvas view left as the user has it.
    void SetHonourWaits(int32_t honour) { m_fHonourWaits = honour; }
    void SetScaleToPainting(int32_t scale) { m_fScaleToPainting = scale; }
    int32_t ScalesToPainting() const { return m_fScaleToPainting; }
    // Set from the player pane's keep-the-view toggle: replayed views are passed over.
    void SetKeepCanvasView(int32_t keep) { m_fKeepCanvasView = keep; }
    int32_t KeepsCanvasView() const { return m_fKeepCanvasView; }
    // The wait before the next event is given up: it runs at the next heartbeat.
    void SkipPendingWait() { m_nPendingWaitMs = 0; }
    float DelayFactor() const { return m_rDelayFactor; }
    void SetWaits(float factor) { m_rDelayFactor = factor, m_fHonourWaits = factor != 0; }
    // Keeps the state to come back to and waits (input, a click, a sample).
    void EnterWait(EScriptState waitState);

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
    // Event replay: a command line, binary block lines, stroke block lines and tags.
    int ProccessEventCommand();
    int PrepareBinaryCommand(std::u16string_view name);
    int ProcessBinaryCommandData();
    int ProcessBinaryCommand();
    int ConsumeBinaryBlock(const std::u16string& name, std::string& bytes);
    // Points blocks: the event that opens one, its lines, and its "}".
    int ProcessSelectionPolygon(std::u16string_view text);
    int ProcessSelectionQuad(std::u16string_view text);
    int ProcessSelectionEllipse(std::u16string_view text);
    int ProcessSelectionWand(std::u16string_view text);
    int ProcessSelectionPan(std::u16string_view text);
    int ProcessGuideChange(std::u16string_view text);
    int ProcessRefImageLoad(std::u16string_view text);
    int ConsumeReferenceImage(std::string& bytes);
    // DeleteReferenceImage, ShowReferenceImage and ReferenceImageXForm.
    int ProcessRefImageChange(std::u16string_view text);
    // A recorded index of the list of every painting's windows as this
    // playback knows it: the window a replayed LoadReferenceImage made for
    // it (INT32_MAX when that one was closed since), else the index itself.
    int32_t ReplayedReferenceIndex(int32_t recorded);
    // The recorded window at the index (-1: every one) was taken away: the
    // recorded indexes above it move down one.
    void ForgetReplayedReference(int32_t recorded);
    // The reference window at an index of the list, or null.
    CCloneReference* ReferenceAt(int32_t index);
    int ProcessPerspectiveChange(std::u16string_view text);
    int ProcessTracingImageLoaded(std::u16string_view text);
    int ConsumeTracingImage(std::string& bytes);
    int ProcessTracingImageXForm(std::u16string_view text);
    int ProcessFrisketLoaded(std::u16string_view text);
    int ConsumeFrisketImage(std::string& bytes);
    // ShowFrisket, DeleteFrisket and FrisketXForm.
    int ProcessFrisketChange(std::u16string_view text);
    // The stencil made for a FrisketLoaded event, handed to the stencils.
    int ReplayFrisket(struct SFrisketEvent& event);
    // For stencil modes that guide: the window's edge map made as large as
    // the recording's, scaled by the playback.
    int SizeEdgeMapForPlayback();
    // A LayerEffect event's pieces: its command line (kind 0), an item line
    // (1), the end of the texture's binary item (2) and of the list (3).
    int ProcessLayerEffect(std::u16string_view text, int kind);
    int ReplayEffectItem(class CLayerEffectManager& effects, std::u16string_view text);
    int ReplayEffectTexture(class CLayerEffectManager& effects);
    int SkipEffectItem(std::u16string_view text);
    // List blocks: one opened (item 0) or a binary item of it (item 1), and
    // a line inside the list or the item.
    int PrepareListCommand(std::u16string_view name, int item);
    int ProcessListData(int32_t block);
    // A "LayerAdjustment" event: its line handed to the pane of its kind.
    int ProcessLayerAdjustment(std::u16string_view text);
    // Backbone data sent as the replay's own, which this manager's handler does not record.
    int SendReplayed(int id, const void* data, int64_t size);
    int ProcessToolPreset(std::u16string_view text);
    int ProcessToolSettingEffect(std::u16string_view text);
    int ProcessCloneSourceChange(std::u16string_view text);
    int ConsumeToolData(std::string& bytes);
    int ProcessLayerXForm(std::u16string_view text);
    int ReadQuad(std::u16string_view text, size_t at, gCRPoint* quad);
    int ApplyLayerTransform(int32_t index, int32_t rasterise, const CDynamicTransformInfo& info);
    int ProcessLayerName(std::u16string_view text);
    int ApplyPendingPaper();
    int ProcessPaperChange(std::u16string_view text);
    int ConsumeGrainImage(std::string& bytes);
    int ProcessCanvasXForm(std::u16string_view text);
    int ProcessPaintingResize(std::u16string_view text);
    int ProcessPaintingRotate90(std::u16string_view text);
    int ProcessPaintingRotate180();
    // The events of a family that replays without a command of the table.
    int ProcessFamilyEvent(std::u16string_view kind, std::u16string_view text, bool& handled);
    // Opens the binary block that the rest of an event line announces with
    // "{" after the key ("Tool Data:", "Grain Image:"): 6 without it.
    int OpenFieldBinaryBlock(std::u16string_view text, std::u16string_view key, std::u16string_view name);
    // Notices of the layer manager and the backbone that this manager records.
    void RecordPaintingNotice(int id, const void* data, int64_t size);
    int ProcessPointsArrayData();
    // Opens the points block that "Points: {" announces, of the kind given;
    // 0 without the key, 6 without the brace.
    int OpenPointsBlock(std::u16string_view text, std::u16string_view kind);
    int ProcessGradient(std::u16string_view text);
    int ProcessGradientPoint();
    // A point's "Pos:" and "Mid:", its closing ")" and id.
    int ReadGradientPlace(CGradientManager::CPVGradientPointBase& point);
    int CompleteGradient();
    int ProcessFillTexture(std::u16string_view text);
    int ConsumeFillTexture(std::string& bytes);
    int ProcessNavierStokesVector(std::u16string_view text);
    // A TextLayer event: reads the lines of its RTF up to the closing brace,
    // leaving what follows that brace to the interpreter.
    int ProcessTextLayer(std::u16string_view text);
    int ReadEmbeddedText(std::u16string& text);
    int TextLayerForReplay(CCanvas& canvas, int32_t index, class CTextLayer*& layer);
    int ProcessTextLayerAutoAdded(std::u16string_view text);
    int ProcessLayerImport(std::u16string_view text);
    int ConsumeLayerImport(std::string& bytes);
    // The placing that an imported layer's replay left open for its
    // recorded transform ends where the layer landed; nothing when none is open.
    void FinishReplayedPlacing();
    // The layer whose placing is open (-1 none), and that placing ended
    // with a recorded transform, its pane closed.
    static int32_t PlacedLayer();
    int PlaceReplayedLayer(int32_t index, const CDynamicTransformInfo& info);
    // A path import asks the user first: the playback waits for the answer.
    int AskPathImport(std::u16string path);
    bool AnswerPathImport(int id, const void* data, int64_t answer);
    int RunPathImport();
    int ProcessWarpVector(std::u16string_view text);
    // "VectorMapSize:" when present: 6 for a side outside 0 .. 100000.
    int ReadVectorMapSize(std::u16string_view text, int32_t& width, int32_t& height);
    int ConsumeFluidMap(std::string& bytes);
    int ConsumeWarpMap(std::string& bytes);
    int ProcessPointsArrayCommand();
    int CompleteSelectionPolygon();
    int ProcessEventStroke();
    int ProcessStrokeTag(int id, int closing);
    int ProcessStrokePoint(int stage);
    int StartReplayedStroke(CToolBase& chosen, CCanvas* canvas, CTabletPoint& pt);
    int ExtractStrokeRecord(struct SScriptStrokePoint& point, int head);
    int ProcessToolPropChange(uint32_t id, float value, int apply);
    int ProcessDataEvent(std::u16string_view name, std::u16string_view type, std::u16string_view value, int& rc);
    int ProcessTableCommand(std::u16string_view name, std::u16string_view type, std::u16string_view value);
    void EndReplayedStroke();
    void RestoreRecordedStrokeState(CToolBase& tool);
    void GiveToolItsTrail(CToolBase& tool);
    int FollowRecordedTrail();
    int WriteStrokeSample(const CToolBase::CStrokePoint& pt, CToolBase* tool, std::u16string_view extra);
    int CutRecordBack(int64_t length);
    // A binary event: its opening line, the data addData records and its
    // closing line; on a failure the recording is cut back to before it.
    int ScriptBinaryEvent(std::u16string_view name, const std::function<int()>& addData);
    // The same for an event of fields: its whole opening line and closing line.
    int ScriptFieldBinaryEvent(const std::u16string& opening, const std::function<int()>& addData,
                               std::u16string_view closing);
    // The record file's length, once the samples held back are written.
    int64_t RecordLength();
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
    int32_t m_fKeepCanvasView = 0;
    CTimer m_StepClock;
    uint32_t m_nPendingWaitMs = 0;
    int64_t m_nPlayStartPos = 0; // where in the running file the playback began
    int64_t m_nImportStart = 0, m_nImportEnd = 0; // the last layer import's event, 0 none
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

    std::unique_ptr<CScriptAnnotationManager> m_pAnnotations;
    CMouseSample m_MouseSample;
    CResumeAtMouse m_ResumeAtMouse;
    static CScriptManager* s_pClickWaiter;

    // The recording: its private file, the clock of its waits, and where the author block goes.
    std::unique_ptr<CScriptRecorder> m_pRecorder;
    gCString m_sTempRecordPath;
    int m_nRecordFd = -1;
    CTimer m_RecordClock;
    int64_t m_nAuthorInsertPos = 0;
    int32_t m_fPendingTextLayer = 0;
    int32_t m_nPendingTextLayer = -1;
    std::unique_ptr<SScriptEventState> m_pEvents;
    // Set while replay sends data, so that the manager's own handler does not take it as the user's.
    int32_t m_fReplaySending = 0;
    int32_t m_nNoteCounter = 0;
    std::unique_ptr<CPV3ResourceCollection> m_pActions;
    // The recording state a painting file brought back (1 or 2), 0 none.
    int32_t m_nResumeRecordState = 0;
};
