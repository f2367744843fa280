#pragma once
#include "app/CBackboneParts.h"
#include "app/CBackboneTool.h"
#include "app/CDocumentHost.h"
#include "app/CColourHi.h"
#include "app/CStylusState.h"
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "base/gCFolderRef.h"
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"
#include "framework/CTransferManagerBase.h"
#include <cstdint>
#include <memory>
#include <vector>

class gCStream;
class CImage;

// The application's central controller and the backbone module of the data
// buses. It owns the document manager, one tool per tool type, the renderer
// and the other managers, keeps the current colour, tool, recent files and
// per-pen states, and passes every data id down a fixed chain of modules.
class CHFMBackbone : public gCCmdTarget {
public:
    using CStylusState = ::CStylusState;
    // The chain's managers, in the order CBackboneParts::NewModule is asked for them.
    enum EModule { kOverlay, kStickers, kPlugins, kGradients, kTextures, kCollab, kModuleCount };

    static constexpr int32_t kMaxRecentFilesLimit = 100;
    static constexpr int32_t kMaxGenerations = 26;
    static constexpr int32_t kMaxPaintingSide = 32000;
    // Forwarding of finger-wheel values waits this long after the last one.
    static constexpr uint32_t kFingerWheelGateMs = 21;

    // The tool types.
    enum EToolType : int32_t {
        kToolOil = 4900, kToolCrayon = 4902, kToolChalk = 4903, kToolEraser = 4906, kToolUnused = 4907,
        kToolMove = 4910, kToolClone = 4923, kToolPerspective = 4924, kToolWarp = 4926,
    };

    explicit CHFMBackbone(std::unique_ptr<CBackboneParts> parts = nullptr);
    ~CHFMBackbone() override;

    virtual int InitBackbone();
    int CreateRenderer();
    std::unique_ptr<CBackboneTool> NewTool(int32_t type);
    CBackboneTool* CreateTool(int32_t type);
    CBackboneTool* GetTool(int32_t type, int32_t fCreate);
    int Heartbeat();
    int StylusFingerWheelChanged(float value);
    void SetScratchDirectoryReference(const gCFolderRef& folder);

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;

    // --- Per-pen states ---
    int StylusIDChanged(const void* pIdentity);
    int AssignSettingsToStylus(int64_t pen);
    int ClearStylusSettings(int64_t pen);
    int RemoveStylusState(int64_t pen);
    int PersistStylusSettings(gCStream* pStream);
    CBackboneParts& Parts() { return *m_pParts; }
    int ReadPersistedStylusSettings(gCStream* pStream, int fNotify);

    // --- State the panes and tests read ---
    const CColourHi& CurrentColour() const { return m_cCurrentColour; }
    CBackboneTool* CurrentTool() const { return m_pCurrentTool; }
    const std::vector<std::unique_ptr<CBackboneTool>>& ToolStore() const { return m_cToolStore; }
    CBackboneRenderer* Renderer() const { return m_pRenderer.get(); }
    CBackboneModule* Module(EModule module) const { return m_aModules[module].get(); }
    CDocumentHost& Documents() const { return *m_pDocumentManager; }
    const gCArray<gCString>& RecentFiles() const { return m_aRecentFiles; }
    std::vector<std::unique_ptr<CStylusState>>& StylusStates() { return m_aStylusStates; }
    uint64_t CurrentStylusID() const { return m_nCurrentStylusID; }

    // A bus value: the address of the record and its size in bytes. A
    // record shorter than its type is treated as missing.
    struct SArg {
        const void* pData = nullptr;
        int64_t nSize = 0;
        template <class T> T* Record() const {
            return pData && nSize >= int64_t(sizeof(T)) ? static_cast<T*>(const_cast<void*>(pData)) : nullptr;
        }
        template <class T> bool Read(T& v) const {
            const T* p = Record<T>();
            if (p)
                v = *p;
            return p != nullptr;
        }
        template <class T> bool Write(const T& v) const {
            T* p = Record<T>();
            if (p)
                *p = v;
            return p != nullptr;
        }
        // A get writes the member out; a set reads it in.
        template <class T> bool Exchange(T& member, int set) const { return set ? Read(member) : Write(member); }
    };
    template <class T> static SArg ArgOf(T& v) { return SArg{&v, int64_t(sizeof(T))}; }

private:
    // Where an id goes after the switch.
    enum class ENext { kChain, kChainWithoutValue, kReturn };
    struct SOutcome {
        ENext eNext = ENext::kChain;
        int rc = kErrNone;
    };

    int PassDownChain(int id, const SArg& arg, int set);
    template <class T> int OwnSet(int id, T& v) { return ProcessData(id, &v, sizeof(T), 1); }
    int OwnSet(int id) { return ProcessData(id, nullptr, 0, 1); }

    // The switch, in parts (CHFMBackboneDocuments.cpp, CHFMBackboneTools.cpp).
    bool SwitchDocument(int id, const SArg& arg, int set, SOutcome& out);
    bool SwitchRecentFiles(int id, const SArg& arg, int set, SOutcome& out);
    bool SwitchPainting(int id, const SArg& arg, int set, SOutcome& out);
    bool SwitchTool(int id, const SArg& arg, int set, SOutcome& out);
    bool SwitchColour(int id, const SArg& arg, int set, SOutcome& out);
    bool SwitchSettings(int id, const SArg& arg, int set, SOutcome& out);
    bool SwitchStylus(int id, const SArg& arg, int set, SOutcome& out);

    int NewPainting(CProjectInfo& record);
    int OpenPainting(CProjectInfo& record);
    int NewDocument(CProjectInfo* record);
    void ResetCloneSources();
    // Resize and rotations: the change, then what follows it.
    int ChangePaintingSize(int rcChange, const SDocResize& size, bool fResizeBuffers);
    void TakeResolutionAndUnit(CProjectInfo& info, float resolution, int32_t unit);
    void AddRecentFile(gCString path);
    void RemoveRecentFile(gCString path);
    void CutRecentFiles();
    int SelectTool(int32_t type);
    int RestoreStylus(CStylusState& state);
    int StoreToolInState(CStylusState& state);
    CStylusState* FindStylusState(uint64_t pen);
    int32_t* ModifiedFlag();

    CColourHi m_cCurrentColour;
    std::unique_ptr<CBackboneParts> m_pParts;
    std::unique_ptr<CDocumentHost> m_pDocumentManager;
    std::unique_ptr<CBackboneModule> m_aModules[kModuleCount];
    std::unique_ptr<CBackboneRenderer> m_pRenderer;
    CBackboneTool* m_pCurrentTool = nullptr;
    std::vector<std::unique_ptr<CBackboneTool>> m_cToolStore;
    float m_rGlobalWeight = 1.0f;
    int32_t m_fTabletMouseMode = 0;
    int32_t m_fAutoUpdateCheck = 1;
    // Selections, layers and text move by whole pixels.
    int32_t m_fWholePixels = 1;
    int32_t m_fScaleGesture = 1;
    int32_t m_fRotateGesture = 1;
    int32_t m_fMoveGesture = 1;
    gCArray<gCString> m_aRecentFiles;
    int32_t m_nMaxRecentFiles = 20;
    gCFolderRef m_cScratchFolder;
    std::vector<std::unique_ptr<CStylusState>> m_aStylusStates;
    float m_rLastFingerWheel = -1000.0f;
    float m_rForwardedFingerWheel = -1000.0f;
    std::unique_ptr<CTimer> m_pFingerWheelTimer;
    uint64_t m_nCurrentStylusID = 0;
    int32_t m_fTrackStylusIDs = 1;
    int32_t m_nGenerations = 0;

    // Restart painting, version check and colour sharing.
public:
    // The pieces of the version check's request, each value as it stands.
    struct SVersionQuery {
        gCString sServer, sPath, sLanguage, sVersion, sBuildType, sPlatform;
    };
    // 1 when the restart painting exists, else 0.
    int TestForPVRestart();
    // Reopens (fReopen 1) or declines the restart painting, then keeps it as
    // the old copy: 17 without one, the open's code when it fails (the
    // painting is then kept and the failure reported), else 0.
    int ProcessPVRestart(int32_t fReopen);
    // 0 while a check runs; else the transfer manager's start of the check.
    int CheckVersion();
    int DownloadNewVersion();
    int SendColourToChatContact(const CColourHi& colour, uint32_t contact);
    // A new 128 x 64 preview of the colour (the caller owns it), or null.
    static CImage* CreateColourPreviewForAsset(const CColourHi& colour);
    // The server, "|" and the query, every value percent-encoded.
    static gCString VersionCheckRequest(const SVersionQuery& query);
    // The pieces as the application's strings, language and version give them.
    static SVersionQuery VersionQueryOfApp();
    CTransferManagerBase& TransferManager() const { return *m_pTransferManager; }
    // The backbone module of the data buses when it is a backbone of this class, else null.
    static CHFMBackbone* Registered() { return dynamic_cast<CHFMBackbone*>(gCCmdTarget::BackboneModule()); }
    int32_t TransfersActive() const { return m_fTransfersActive; }

private:
    bool SwitchOnline(int id, const SArg& arg, int set, SOutcome& out);
    std::unique_ptr<CTransferManagerBase> m_pTransferManager = CTransferManagerBase::Make();
    int32_t m_fTransfersActive = 0;
};
