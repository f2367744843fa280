// The file and reference image commands, and exporting the painting or a
// layer as an image file.
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "base/ErrorCodes.h"
#include "canvas/SLayerExport.h"
#include "documents/CPV3ProjectIO.h"
#include "raster/CImage.h"
#include "tools/CStrokeRecorder.h"
#include "ui/CommandSupport.h"
#include "ui/CUIScriptHost.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include <memory>

namespace {

// kLoadSpecificFile is the one id here that RunFileArgument takes; the others are matched in
// RunFileCommand.
enum : uint32_t {
    kFileNew = cidPV3Commands::kCmdFileNew,
    kFileOpen = cidPV3Commands::kCmdFileOpen,
    kFileSave = cidPV3Commands::kCmdFileSave,
    kFileSaveAs = cidPV3Commands::kCmdFileSaveAs,
    kFileImport = cidPV3Commands::kCmdFileImport,
    kFileExport = cidPV3Commands::kCmdFileExport,
    kFilePrint = cidPV3Commands::kCmdFilePrint,
    kFilePrintPreferences = 3001000009u,
    kClearRecentFiles = 3001000010u,
    kFileClose = cidPV3Commands::kCmdFileClose,
    kRemoveAllReferences = 3001000017u,
    kLoadReferenceImage = 3001000014u,
    kHideAllReferences = 3001000015u,
    kShowAllReferences = 3001000016u,
    kAddScrap = 3001000018u,
    kAddView = 3001000019u,
    kLoadSpecificFile = 3001000417u,
    kLoadScript = 3001000301u,
    kRecordScript = 3001000300u,
    kRecordNewAction = 3001000375u,
};

// kDataExportLayer differs from the rest in that its record also brings an answer back: the
// rendered image.
enum : int {
    kDataExport = int(0xFF000006),
    kDataPrint = int(0xFF000009),
    kDataRemoveReferences = int(0xFF0010C0),
    kDataClearRecentFiles = int(0xFF0010D5),
    kDataExportLayer = int(0xFF001019),
};

// The name the export chooser suggests: the painting's, with the extension
// of the chooser's type.
gCString ExportName()
{
    // Without an active painting the name is empty, though both export functions return before
    // asking in that case.
    const CProjectInfo* active = DocumentBus::ActiveInfo();
    return active ? active->m_sName : gCString();
}

} // namespace

// A true return means only that the id belongs here; how the command went is in result.
bool ZER3AVAzoride::RunFileCommand(const SCommand& command, int& result)
{
    switch (command.nID) {
    case kFileNew:
        result = ShowCommandPanel(PanelID::kNewFile, 0, nullptr, 0);
        return true;
    case kFileOpen:
        // Opening takes the same path as loading a given file, with 0 in place of the file's
        // address, so DoLoadFile handles both.
        result = ExecuteTier2Command(kLoadSpecificFile, 0, command.pTarget);
        return true;
    case kFileSave:
    case kFileSaveAs:
        // A cancelled choice is no failure, and a failed save has been shown.
        result = DoFileSave(command.nID == kFileSaveAs) ? int(kErrHandled) : int(kErrNone);
        return true;
    case kFileImport:
        result = DoFileImport(nullptr);
        return true;
    case kFileExport:
        result = DoFileExport();
        return true;
    case kFilePrint:
    case kFilePrintPreferences:
        // The same id prints with 0 and asks for the preferences with 1.
        result = commands::SetRecord(kDataPrint, int32_t(command.nID == kFilePrintPreferences));
        return true;
    case kClearRecentFiles:
        result = commands::SetNumber(kDataClearRecentFiles, 0);
        return true;
    case kFileClose:
        result = DoFileClose(0);
        return true;
    case kLoadScript:
        result = DoLoadScript(nullptr, 0);
        return true;
    case kRecordScript:
        // Recording needs a current script host; without one the command is still taken, but
        // answers kErrNotImplemented.
        result = CUIScriptHost::Current() ? CUIScriptHost::Current()->ToggleRecording() : int(kErrNotImplemented);
        return true;
    case kRecordNewAction:
        result = CUIScriptHost::Current() ? CUIScriptHost::Current()->RecordNewAction() : int(kErrNotImplemented);
        return true;
    case kRemoveAllReferences:
        result = commands::SetNumber(kDataRemoveReferences, 0);
        Script(command.nID);
        return true;
    case kLoadReferenceImage:
    case kHideAllReferences:
    case kShowAllReferences:
    case kAddScrap:
    case kAddView:
        // The id is forwarded unchanged, so the reference manager has to know these same numbers.
        result = RunManagerCommand(kReferenceManager, command.nID, 0);
        return true;
    default:
        return false;
    }
}

bool ZER3AVAzoride::RunFileArgument(const SCommand& command, int& result)
{
    if (command.nID != kLoadSpecificFile)
        return false;
    // The value is an address of a file reference, which must remain valid during the load.
    result = DoLoadFile(commands::Pointee<const gCFRef>(command.nValue), 0);
    return true;
}

// Having no active painting counts as success with nothing done, and no chooser appears. A chooser
// that returns nonzero ends the export as handled before any data is sent.
int ZER3AVAzoride::DoFileExport()
{
    gCFRef file;
    if (!DocumentBus::ActiveInfo())
        return kErrNone;
    if (ChooseFileAt(kLocationExports, 0, ExportName(), kStrNoImportChosen, file))
        return kErrHandled;
    return commands::SetRecord(kDataExport, file);
}

// Unlike DoFileExport, which hands the file to the backbone, this asks the backbone for the
// layer's image and writes the file itself.
int ZER3AVAzoride::ExportLayerToFile(int32_t layer)
{
    gCFRef file;
    if (!DocumentBus::ActiveInfo())
        return kErrNone;
    if (ChooseFileAt(kLocationExports, 0, ExportName(), kStrNoImportChosen, file))
        return kErrHandled;
    SLayerExport request;
    request.m_nLayer = layer;
    request.m_nOpaquePaper = 1;
    // The request goes in with the layer and comes back with m_pImage filled; on an error the
    // function leaves before touching that pointer.
    if (const int rc = commands::SetRecord(kDataExportLayer, request))
        return rc;
    // From here the image belongs to this function and is released on each way out, including a
    // failed write.
    const std::unique_ptr<CImage> image(request.m_pImage);
    // A request that succeeded but brought no image is reported as a lack of memory.
    if (!image)
        return kErrOutOfMemory;
    // Returning on a failed write also keeps the export out of a running recording.
    if (const int rc = CPV3ProjectIO::ExportImageFile(image.get(), &file))
        return rc;
    // A recording keeps the export for its reader; a replay writes no file.
    if (CStrokeRecorder* recorder = CToolBase::m_pRecorder; recorder && recorder->Recording())
        (void)recorder->ScriptExportLayer(layer, file.FileReference(), 0);
    return kErrNone;
}
