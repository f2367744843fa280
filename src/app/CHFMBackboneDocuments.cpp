// The backbone's switch: documents, painting files, undo, size and
// resolution, recent files and file generations.
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CBackboneTool.h"
#include "app/CDocumentHost.h"
#include "app/CHFMBackbone.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <cmath>

namespace {

enum : int {
    kIdNewPainting = int(0xFF000002),
    kIdSave = int(0xFF000003),
    kIdOpen = int(0xFF000004),
    kIdInfo = int(0xFF000005),
    kIdUndo = int(0xFF000007),
    kIdRedo = int(0xFF000008),
    kIdChanged = int(0xFF00000D),
    kIdModified = int(0xFF00000E),
    kIdReloadColour = int(0xFF000013),
    kIdSelectTool = int(0xFF000039),
    kIdResize = int(0xFF001083),
    kIdResolution = int(0xFF001084),
    kIdUnit = int(0xFF001085),
    kIdCanUndo = int(0xFF001086),
    kIdCanRedo = int(0xFF001087),
    kIdSavedNotice = int(0xFF00109E),
    kIdSizeFailedNotice = int(0xFF0010A2),
    kIdResizedNotice = int(0xFF0010B3),
    kIdResizeStartNotice = int(0xFF0010B6),
    kIdResizeSenderNotice = int(0xFF00114E),
    kIdRotate90 = int(0xFF0011A1),
    kIdRotate180 = int(0xFF0011A2),
    kIdScratchFolder = int(0xFF0011AE),
    kIdPaintingNotice = int(0xFF0011C7),
    kIdGenerations = int(0xFF0011C8),
    kIdNewDocument = int(0xFF00120F),
    kIdInterfaceStart = int(0xFF000001),
    kIdTracingImage = int(0xFF00002D),
    kIdTracingImageLoaded = int(0xFF000032),
    kIdGenerationAdvance = int(0xFF0011C9),
    kIdGenerationCount = int(0xFF0011CA),
    kIdGenerationLoad = int(0xFF0011CB),
    kIdPixelSnap = int(0xFF0011D7),
    kIdRepaintBackdrop = int(0xFF001298),
    kIdDocumentNotice = int(0xFF001215),
    kIdCanvasReplaced = int(0xFF001007),
    kIdDocumentClosed = int(0xFF00121B),
    kIdRecentAdd = int(0xFF0010D0),
    kIdRecentRemove = int(0xFF0010D1),
    kIdRecentCount = int(0xFF0010D2),
    kIdRecentAt = int(0xFF0010D3),
    kIdRecentLimit = int(0xFF0010D4),
    kIdRecentClear = int(0xFF0010D5),
};

float ClampResolution(float resolution)
{
    // NaN is caught first because it fails the comparisons in clamp and would pass through. 5
    // becomes 10 and 9000 becomes 6000.
    return std::isnan(resolution) ? 10.0f : std::clamp(resolution, 10.0f, 6000.0f);
}

} // namespace

// Returning true claims the id and ends the search in ProcessData; out then tells whether the
// chain still sees it. The active info can be null, so the cases that need it test for it.
bool CHFMBackbone::SwitchDocument(int id, const SArg& arg, int set, SOutcome& out)
{
    CProjectInfo* info = m_pDocumentManager->ActiveInfo();
    int32_t* modified = ModifiedFlag();
    switch (id) {
    case kIdInterfaceStart:
        // The plug-in manager joins the chain when the interface starts.
        if (!m_aModules[kPlugins])
            m_aModules[kPlugins] = m_pParts->NewModule(kPlugins);
        return true;
    case kIdNewPainting:
        // A missing or short record does nothing here, yet the id still goes down the chain. A
        // failure keeps it from the chain.
        if (CProjectInfo* record = arg.Record<CProjectInfo>(); record && (out.rc = NewPainting(*record)))
            out.eNext = ENext::kReturn;
        return true;
    case kIdSave:
        // Saving needs both an active document and a record. kErrHandled counts as neither success
        // nor failure: the modified flag stays as it is, and the id goes down the chain with code
        // 0.
        if (CProjectInfo* record = arg.Record<CProjectInfo>(); !info || !record) {
            out = {ENext::kReturn, int(kErrInvalidObject)};
        } else if (int rc = m_pDocumentManager->SaveProject(*record); rc == kErrNone) {
            int32_t clean = 0;
            OwnSet(kIdModified, clean);
            SetUIData(kIdSavedNotice, nullptr, 0);
        } else if (rc != kErrHandled) {
            out = {ENext::kReturn, rc};
        }
        return true;
    case kIdOpen:
        if (CProjectInfo* record = arg.Record<CProjectInfo>())
            out.rc = OpenPainting(*record);
        // OpenPainting gives kErrHandled when the painting was already open, and the chain must
        // not treat that as a new one. Other codes stay in out.rc while the chain runs.
        if (out.rc == kErrHandled)
            out.eNext = ENext::kReturn;
        return true;
    case kIdInfo:
        // The value is the pointer itself, so the caller passes the address of a CProjectInfo
        // pointer and may get null. A set changes nothing and returns kErrNone.
        if (!set)
            arg.Write(info);
        else
            out.eNext = ENext::kReturn;
        return true;
    case kIdUndo:
    case kIdRedo:
        if (info) {
            // During input the request is dropped, not queued, and the caller gets kErrNone.
            if (m_pDocumentManager->InputInProgress()) {
                out.eNext = ENext::kReturn;
                return true;
            }
            m_pDocumentManager->DoUndoRedo(id == kIdUndo ? 1 : 0);
            // Undo and redo both count as a change, even when they lead back to the saved state.
            OwnSet(kIdChanged);
        }
        return true;
    case kIdChanged:
    case kIdModified:
        // The title and the documents panel show the flag: they hear when it changes.
        if (modified) {
            const int32_t before = *modified;
            // kIdChanged ignores its value and the set argument; kIdModified reads or writes the
            // flag.
            if (id == kIdChanged)
                *modified = 1;
            else
                arg.Exchange(*modified, set);
            if (*modified != before)
                SetUIData(kIdSavedNotice, nullptr, 0);
        }
        // The flag belongs to the document alone, so neither id goes down the chain.
        out.eNext = ENext::kReturn;
        return true;
    case kIdCanUndo:
    case kIdCanRedo:
        // Without an active painting both questions are answered with 0.
        arg.Write(!info ? 0 : id == kIdCanUndo ? m_pDocumentManager->CanUndo() : m_pDocumentManager->CanRedo());
        return true;
    case kIdNewDocument:
        if ((out.rc = NewDocument(arg.Record<CProjectInfo>())))
            out.eNext = ENext::kReturn;
        return true;
    case kIdCanvasReplaced:
    case kIdDocumentClosed:
        // A clone source on a canvas that goes would be left dangling.
        ResetCloneSources();
        return true;
    default:
        return false;
    }
}

// Cases that return at once have settled the outcome themselves. Those that break reach the common
// end, where a non-zero code keeps the id from the chain.
bool CHFMBackbone::SwitchPainting(int id, const SArg& arg, int set, SOutcome& out)
{
    CProjectInfo* info = m_pDocumentManager->ActiveInfo();
    switch (id) {
    case kIdResolution:
    case kIdUnit:
        if (!info)
            return true;
        // The change notice goes out before the value is read, so even a set without a usable
        // record sends it.
        if (set)
            SetBackboneData(kIdChanged, nullptr, 0);
        if (id == kIdUnit)
            arg.Exchange(info->m_nUnit, set);
        else if (arg.Exchange(info->m_rResolution, set))
            info->m_rResolution = ClampResolution(info->m_rResolution);
        return true;
    case kIdResize:
        if (SDocResize* size = arg.Record<SDocResize>(); info && size)
            out.rc = ChangePaintingSize(m_pDocumentManager->ResizeDocument(*size), *size, true);
        break;
    case kIdRotate90:
    case kIdRotate180:
        if (info) {
            // A missing value leaves 0, which means clockwise. RotateDocument90 takes the opposite
            // flag, so 0 is passed as 1.
            int32_t anticlockwise = 0;
            arg.Read(anticlockwise);
            SDocResize size;
            // A quarter turn swaps the sides, 800 x 600 becoming 600 x 800. A half turn keeps
            // them, which is why only the quarter turn resizes the buffers.
            size.m_nWidth = id == kIdRotate90 ? info->m_nHeight : info->m_nWidth;
            size.m_nHeight = id == kIdRotate90 ? info->m_nWidth : info->m_nHeight;
            size.m_rResolution = info->m_rResolution;
            size.m_nUnit = info->m_nUnit;
            const int rc = id == kIdRotate90 ? m_pDocumentManager->RotateDocument90(anticlockwise == 0 ? 1 : 0)
                                             : m_pDocumentManager->RotateDocument180();
            out.rc = ChangePaintingSize(rc, size, id == kIdRotate90);
        }
        break;
    case kIdScratchFolder:
        // Both directions assign a whole gCFolderRef, so the caller must pass a constructed
        // object, not raw memory.
        if (gCFolderRef* folder = arg.Record<gCFolderRef>(); folder && set)
            SetScratchDirectoryReference(*folder);
        else if (folder)
            *folder = m_cScratchFolder;
        return true;
    case kIdGenerations:
        // Anything outside 0 to 26 becomes 26, negative numbers too: -1 gives the maximum, not
        // none.
        if (arg.Exchange(m_nGenerations, set) && (m_nGenerations < 0 || m_nGenerations > kMaxGenerations))
            m_nGenerations = kMaxGenerations;
        return true;
    case kIdGenerationAdvance:
    case kIdGenerationCount:
    case kIdGenerationLoad:
        // File generations concern the document manager alone, so these ids stay out of the chain
        // even without a record.
        out.eNext = ENext::kReturn;
        if (CProjectInfo* record = arg.Record<CProjectInfo>())
            out.rc = id == kIdGenerationAdvance ? m_pDocumentManager->GenerationalAdvance(*record, m_nGenerations)
                     : id == kIdGenerationCount ? m_pDocumentManager->GenerationalGetAvailableCount(*record)
                                                : m_pDocumentManager->GenerationalLoadGeneration(*record);
        return true;
    case kIdPixelSnap:
        // The pointer can be null, and then nothing is exchanged. The limits turn 0 into 1 and 250
        // into 100.
        if (int32_t* snap = m_pDocumentManager->PixelSnap(); snap && arg.Exchange(*snap, set))
            *snap = std::clamp(*snap, 1, 100);
        return true;
    case kIdTracingImage:
    case kIdTracingImageLoaded:
        // Only a set alters the painting; asking for the tracing image must not mark it as
        // changed.
        if (set)
            OwnSet(kIdChanged);
        return true;
    case kIdRepaintBackdrop:
        // There may be no main window, or its backdrop may be of another class, for which the cast
        // gives null. The painting is marked as changed in either case.
        if (CAppBase::m_pMainWnd)
            if (CBackdrop* backdrop = dynamic_cast<CBackdrop*>(CAppBase::m_pMainWnd->Backdrop()))
                backdrop->PassRedraw();
        OwnSet(kIdChanged);
        return true;
    default:
        return false;
    }
    if (out.rc)
        out.eNext = ENext::kReturn;
    return true;
}

// After a resize or rotation of the canvas: the info follows, the undo
// buffers grow with it, and a failure undoes the partial change.
int CHFMBackbone::ChangePaintingSize(int rcChange, const SDocResize& size, bool fResizeBuffers)
{
    // The active info is used untested: both callers make sure that it exists before they come
    // here.
    CProjectInfo& info = *m_pDocumentManager->ActiveInfo();
    SetUIData(kIdResizeStartNotice, nullptr, 0);
    SetUIData(kIdResizeSenderNotice, nullptr, 0);
    int rc = rcChange;
    if (!rc) {
        info.m_nWidth = size.m_nWidth;
        info.m_nHeight = size.m_nHeight;
        TakeResolutionAndUnit(info, ClampResolution(size.m_rResolution), size.m_nUnit);
        if (fResizeBuffers)
            rc = m_pDocumentManager->ResizeBuffers(size.m_nWidth, size.m_nHeight);
    }
    // A failed change and a failed growth of the buffers share this path. The undo call takes 1
    // for undo, as it does for kIdUndo.
    if (rc) {
        if (CAppBase* app = CAppBase::m_pApp)
            app->ShowErrorMessage(rc, AppString(3000000251u));
        m_pDocumentManager->DoUndoRedo(1);
        SetUIData(kIdNewPainting, &info, sizeof info);
        const int32_t failed = 1;
        SetUIData(kIdSizeFailedNotice, &failed, sizeof failed);
        return rc;
    }
    // The interface hears kIdNewPainting after success and failure alike, but the resized notice
    // and the change mark follow only a success.
    SetUIData(kIdNewPainting, &info, sizeof info);
    SetUIData(kIdResizedNotice, nullptr, 0);
    SetBackboneData(kIdChanged, nullptr, 0);
    return kErrNone;
}

// Sends only what differs, so equal values cause no change notice. The set goes out while info
// still holds the old value; the assignment after it makes the new value certain, whatever the bus
// did with it.
void CHFMBackbone::TakeResolutionAndUnit(CProjectInfo& info, float resolution, int32_t unit)
{
    if (!(info.m_rResolution == resolution)) {
        SetBackboneData(kIdResolution, &resolution, sizeof resolution);
        info.m_rResolution = resolution;
    }
    if (info.m_nUnit != unit) {
        SetBackboneData(kIdUnit, &unit, sizeof unit);
        info.m_nUnit = unit;
    }
}

int CHFMBackbone::NewPainting(CProjectInfo& record)
{
    // The caller's record is corrected in place, even when no document is active and the call then
    // fails: a width of 40000 becomes 32000.
    record.m_nWidth = std::min(record.m_nWidth, kMaxPaintingSide);
    record.m_nHeight = std::min(record.m_nHeight, kMaxPaintingSide);
    record.m_rResolution = ClampResolution(record.m_rResolution);
    CProjectInfo* info = m_pDocumentManager->ActiveInfo();
    if (!info)
        return kErrInvalidObject;
    info->m_nWidth = record.m_nWidth;
    info->m_nHeight = record.m_nHeight;
    info->m_sName = record.m_sName;
    info->m_FileRef = record.m_FileRef;
    info->m_sTracingPath = record.m_sTracingPath;
    info->m_pCanvasInfo = record.m_pCanvasInfo;
    // Resolution and unit are left out of the plain copies above because their changes are
    // announced on the bus.
    TakeResolutionAndUnit(*info, record.m_rResolution, record.m_nUnit);
    for (const auto& tool : m_cToolStore)
        tool->ResetStrokeCount();
    ResetCloneSources();
    if (int rc = m_pDocumentManager->InitialiseUndo(record.m_nWidth, record.m_nHeight))
        return rc;
    // Until a tool is chosen (the toolbox and the kept settings choose one
    // later), a new painting is painted on with the oil brush.
    if (!m_pCurrentTool)
        if (int rc = SelectTool(kToolOil))
            return rc;
    // A tool that was already current must still be made known to the canvas of this painting.
    if (m_pCurrentTool)
        m_pDocumentManager->SelectCanvasTool(m_pCurrentTool->Type());
    OwnSet(kIdReloadColour);
    SetUIData(kIdDocumentNotice, nullptr, 0);
    SetUIData(kIdPaintingNotice, nullptr, 0);
    // Clearing the flag comes last because steps above, such as a new resolution, can mark the
    // painting as changed.
    int32_t clean = 0;
    OwnSet(kIdModified, clean);
    // kIdModified gives notice only when the flag really changes. This one goes out regardless,
    // since the painting is new even if the flag was already 0.
    SetUIData(kIdSavedNotice, nullptr, 0);
    return kErrNone;
}

void CHFMBackbone::ResetCloneSources()
{
    // The loop does not stop at the first match, because CreateTool lets the store hold several
    // tools of one type.
    for (const auto& tool : m_cToolStore)
        if (tool->Type() == kToolClone)
            tool->ResetCloneSource();
}

int CHFMBackbone::OpenPainting(CProjectInfo& record)
{
    // A painting that is already open is only brought to the front; no second document is made for
    // it.
    if (m_pDocumentManager->TestForOpenAndMakeActive(record))
        return kErrHandled;
    if (int rc = m_pDocumentManager->CreateNewDocument())
        return rc;
    // With 0 as the second argument a missing eraser is not created, and null is passed on.
    m_pDocumentManager->SetEraser(GetTool(kToolEraser, 0));
    const int rc = m_pDocumentManager->ImportProject(record);
    // What was read of a damaged file is not the file: it stays marked as
    // changed, so that it is not mistaken for the file when it is closed.
    int32_t clean = rc == kErrDamagedObject ? 1 : 0;
    // Despite its name, the variable is the new value of the flag: 1 after a damaged file, 0 after
    // any other result.
    OwnSet(kIdModified, clean);
    SetUIData(kIdSavedNotice, nullptr, 0);
    return rc;
}

int CHFMBackbone::NewDocument(CProjectInfo* record)
{
    // The type is noted before the new document is made, so the tool in use carries over to its
    // canvas. Without a current tool, oil stands in, the same choice NewPainting makes.
    const int32_t type = m_pCurrentTool ? m_pCurrentTool->Type() : int32_t(kToolOil);
    if (int rc = m_pDocumentManager->CreateNewDocument())
        return rc;
    m_pDocumentManager->SetEraser(GetTool(kToolEraser, 0));
    if (record)
        OwnSet(kIdNewPainting, *record);
    m_pDocumentManager->SelectCanvasTool(type);
    return kErrNone;
}

// --- Recent files ------------------------------------------------------------------

bool CHFMBackbone::SwitchRecentFiles(int id, const SArg& arg, int set, SOutcome& out)
{
    // The six ids run without a gap from 0xFF0010D0 to 0xFF0010D5. As ints they are negative but
    // keep their order, so a range test is enough, and the default case below can only be the
    // clear id.
    if (id < kIdRecentAdd || id > kIdRecentClear)
        return false;
    // Two readings of the same bytes; each case uses only the one that fits its id. Either is null
    // when the record is too short for its type.
    const gCString* path = arg.Record<gCString>();
    SRecentFileAt* at = arg.Record<SRecentFileAt>();
    switch (id) {
    case kIdRecentAdd:
    case kIdRecentRemove:
        // Without a usable path the list stays as it is, and the chain gets the id with a null
        // pointer and size 0.
        if (!path)
            out.eNext = ENext::kChainWithoutValue;
        else if (id == kIdRecentAdd)
            AddRecentFile(*path);
        else
            RemoveRecentFile(*path);
        break;
    case kIdRecentCount:
        if (!set)
            arg.Write(int32_t(m_aRecentFiles.GetSize()));
        break;
    case kIdRecentAt:
        if (!at)
            out.eNext = ENext::kChainWithoutValue;
        else
            at->sText = at->nIndex >= 0 && at->nIndex < m_aRecentFiles.GetSize() ? m_aRecentFiles[at->nIndex]
                                                                                : gCString();
        break;
    case kIdRecentLimit:
        if (!arg.Exchange(m_nMaxRecentFiles, set)) {
            out.eNext = ENext::kChainWithoutValue;
        } else if (set) {
            // A limit of 150 becomes 100 and -5 becomes 0. The list is cut at once, so a limit of
            // 0 empties it.
            m_nMaxRecentFiles = std::clamp(m_nMaxRecentFiles, 0, kMaxRecentFilesLimit);
            CutRecentFiles();
        }
        break;
    default:
        m_aRecentFiles.RemoveAll();
        break;
    }
    return true;
}

void CHFMBackbone::AddRecentFile(gCString path)
{
    TrimBlanks(path);
    // An imported painting has no file; an empty entry would name nothing.
    if (path.IsEmpty())
        return;
    // The new entry goes in front before older spellings are removed. With A, B, C in the list,
    // adding b gives b, A, B, C and then b, A, C. The loop stops at 1 to spare the new entry and
    // runs backwards so that a removal does not shift entries still to be checked.
    m_aRecentFiles.InsertAt(0, path);
    for (int i = m_aRecentFiles.GetSize() - 1; i >= 1; --i)
        if (gCString::CompareStringsNoCase(m_aRecentFiles[i], path) == 0)
            m_aRecentFiles.RemoveAt(i, 1);
    CutRecentFiles();
}

void CHFMBackbone::RemoveRecentFile(gCString path)
{
    // The path is trimmed as in AddRecentFile, so that it matches the stored form. Every entry
    // that is equal without regard to case goes, and an unknown path changes nothing.
    TrimBlanks(path);
    for (int i = m_aRecentFiles.GetSize() - 1; i >= 0; --i)
        if (gCString::CompareStringsNoCase(m_aRecentFiles[i], path) == 0)
            m_aRecentFiles.RemoveAt(i, 1);
}

void CHFMBackbone::CutRecentFiles()
{
    // The oldest entries stand at the end: with 22 entries and a limit of 20, the two from index
    // 20 on are removed. The limit is kept within 0 to 100, so the index is not negative.
    if (m_aRecentFiles.GetSize() > m_nMaxRecentFiles)
        m_aRecentFiles.RemoveAt(m_nMaxRecentFiles, m_aRecentFiles.GetSize() - m_nMaxRecentFiles);
}
