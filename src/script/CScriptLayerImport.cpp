// Imported and exported layers in a script. A recording carries an
// imported image file's bytes as they are, with the new layer's name; on
// replay the image goes into the painting through the same stream command
// as the user's import. An image named by a path is a file of the computer
// that plays the script, so the user is asked before a shared script reads
// it; the playback waits for the answer. An export is recorded for the
// script's reader and changes nothing on replay.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "canvas/CLayerManager.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "formats/gCImageIO.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CStringPrompt.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <utility>

using namespace CScriptVarDef;

namespace {

constexpr uint32_t kStrDefaultLayerName = 3000000534u;
constexpr uint32_t kStrImportQuestion = 3000001713u;
constexpr int32_t kImportQuestionID = 3000001713;
constexpr uint32_t kCmdImportToLayer = 3001000033u;
constexpr uint32_t kCmdLayerImportFromStream = 3001000506u, kCmdFileImportFromStream = 3001000507u;
constexpr std::u16string_view kLayerImportCommand = u"CID_LayerImportFromStream";
// End the placing of a new layer (1: where it stands), and its notice.
constexpr int kDataFinishTransform = int(0xFF00114F), kDataTransformFinished = int(0xFF00115B);
constexpr std::u16string_view kImportClosing = u"    }    // End of layer image binary data.";

} // namespace

int CScriptManager::ScriptImportImageToLayer(int32_t index, gCStream& image, const gCString& name)
{
    const std::u16string line = CommandPreamble() + u"\tCommandID: ImportLayer\tIdx: " + IntText(index) +
                                u"\tName: " + QuotedName(name) + u"\tImage: {";
    const int64_t start = RecordLength();
    const int rc = ScriptFieldBinaryEvent(line, [&] { return ScriptAddBinaryData(image); }, kImportClosing);
    // The layer is placed next; given up there, the import leaves the recording.
    if (rc == kErrNone && RecordLength() > start)
        NoteLayerImport(start);
    return rc;
}

int CScriptManager::ScriptExportLayer(int32_t index, const gCString& path, int channels)
{
    return RecordCommandEvent(CommandPreamble() + u"\tCommandID: ExportLayer\tIdx: " + IntText(index) +
                              u"\tChannels: " + (channels ? u"YES" : u"NO") + u"\tPath: " + QuotedName(path));
}

int CScriptManager::ProcessLayerImport(std::u16string_view text)
{
    SScriptImport& import = m_pEvents->import;
    CScriptFields fields(*this);
    import.nIndex = 0;
    (void)fields.FoundCommandInt(u"Idx:", text, import.nIndex);
    bool found = false;
    std::u16string path;
    if (const int rc = fields.ReadString(u"Path:", text, path, found))
        return rc;
    if (found)
        return path.empty() ? int(kErrNone) : AskPathImport(std::move(path));
    import.sName = ScriptUnits(AppString(kStrDefaultLayerName));
    if (const int rc = fields.ReadString(u"Name:", text, import.sName, found))
        return rc;
    import.fNamed = found ? 1 : 0;
    if (text.find(u"Image:") == std::u16string_view::npos)
        return kErrNone;
    return OpenFieldBinaryBlock(text, u"Image:", kImportBlock);
}

int CScriptManager::ConsumeLayerImport(std::string& bytes)
{
    const SScriptImport& import = m_pEvents->import;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    if (import.nIndex != -1)
        (void)SendReplayed(int(kLayerMsgActive), nullptr, import.nIndex);
    int32_t below = -1, before = 0, after = 0;
    (void)GetBackboneData(int(kLayerMsgActive), &below, sizeof below);
    (void)GetBackboneData(int(kLayerMsgCount), &before, sizeof before);
    const int rc = ui->ExecuteStreamCommand(ECommandOrigin::kScript, TextOf(std::u16string(kLayerImportCommand).c_str()),
                                            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    (void)GetBackboneData(int(kLayerMsgCount), &after, sizeof after);
    // The import opens the placing of the new layer; it stays open for the
    // transform the user placed the layer with, which follows as its own event.
    m_pEvents->import.fPlacing = rc == kErrNone && after == before + 1 ? 1 : 0;
    // The image goes above the active layer; the new layer takes the
    // recorded name (without one, only an import as a layer of its own,
    // index -1, takes the default name).
    if (rc != kErrNone || after != before + 1 || (import.nIndex != -1 && !import.fNamed))
        return rc;
    gCString name = ScriptString(import.sName);
    SLayerProp prop;
    prop.m_nLayerIndex = before > 0 ? std::clamp(below, 0, before - 1) + 1 : 0;
    prop.m_pValue = &name;
    return SendReplayed(int(kLayerMsgName), &prop, sizeof prop);
}

void CScriptManager::FinishReplayedPlacing()
{
    if (!std::exchange(m_pEvents->import.fPlacing, 0))
        return;
    int32_t finish = 1;
    (void)SetBackboneData(kDataFinishTransform, &finish, sizeof finish);
    (void)SetUIData(kDataTransformFinished, nullptr, 1);
}

int32_t CScriptManager::PlacedLayer()
{
    int32_t index = -1;
    (void)GetBackboneData(CLayerManager::kDataPlaceImported, &index, sizeof index);
    return index;
}

int CScriptManager::PlaceReplayedLayer(int32_t index, const CDynamicTransformInfo& info)
{
    SLayerProp prop;
    prop.m_nLayerIndex = index;
    prop.m_pValue = const_cast<CDynamicTransformInfo*>(&info);
    m_pEvents->import.fPlacing = 0;
    const int rc = SendReplayed(CLayerManager::kDataPlaceImported, &prop, sizeof prop);
    (void)SetUIData(kDataTransformFinished, nullptr, 1);
    return rc;
}

int CScriptManager::AskPathImport(std::u16string path)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // With no one to ask, a file of this computer is not read.
    if (!ui)
        return kErrNone;
    m_pEvents->import.sPath = std::move(path);
    const gCString message = AppString(kStrImportQuestion) + TextOf(u"\n\n") + ScriptString(m_pEvents->import.sPath);
    CPV3YesNoDialogSetup question(kImportQuestionID, gCPoint{-1, -1}, message, gCString(), -1, -1, -1, 0);
    question.m_pTarget = this;
    EnterWait(eScriptWaitInput);
    if (const int rc = ui->ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, commands::AddressOf(question), this,
                                          ECommandOrigin::kUser)) {
        ReturnFromInput(1);
        return rc;
    }
    return kErrNone;
}

bool CScriptManager::AnswerPathImport(int id, const void* data, int64_t answer)
{
    if (id != CPV3YesNoDialog::kDataAnswer || !data)
        return false;
    const auto* dialog = dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data));
    if (!dialog || dialog->DialogID() != kImportQuestionID || m_eState != eScriptWaitInput)
        return false;
    // Declining leaves the painting as it is and lets the script go on.
    if (answer == 1)
        (void)RunPathImport();
    m_pEvents->import.sPath.clear();
    ReturnFromInput(1);
    return true;
}

int CScriptManager::RunPathImport()
{
    const SScriptImport& import = m_pEvents->import;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    const gCString path = ScriptString(import.sPath);
    // The user said yes: the import runs as the user's own.
    if (import.nIndex == -1) {
        gCFRef file(path);
        return ui->ExecuteCommand(kCmdFileImportFromStream, commands::AddressOf(file), this, ECommandOrigin::kUser);
    }
    (void)SendReplayed(int(kLayerMsgActive), nullptr, import.nIndex);
    gCFile opened;
    if (opened.Open(path, kOpenReadOnly) == kErrNone && gCImageIO::IsImage(opened) && opened.SetFilePos(0) == kErrNone)
        return ui->ExecuteCommand(kCmdLayerImportFromStream, commands::AddressOf(opened), this,
                                  ECommandOrigin::kUser);
    // The file is gone: the user picks one.
    return ui->ExecuteCommand(kCmdImportToLayer, 0, this, ECommandOrigin::kUser);
}
