// Recording: a private record file that the recorder appends to, and saving
// it as a script file beside its destination before it replaces it.
#include "app/AppDataIDs.h"
#include "app/CPV3FileLocationManager.h"
#include "framework/CAppBase.h"
#include "app/AppStrings.h"
#include "app/CProjectInfo.h"
#include "base/gCFRef.h"
#include "base/ErrorCodes.h"
#include "base/Utf16Text.h"
#include "platform/PlatformFileOps.h"
#include "script/CScriptManager.h"
#include "script/CScriptAnnotationManager.h"
#include "script/DescriptorWrite.h"
#include "script/CScriptEvents.h"
#include "script/CScriptMessages.h"
#include "script/CScriptRecorder.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kDataPrimaryPixel = int(0xFF001196);
constexpr int kDataCanvas = int(0xFF00114C);

// The separator line of the record file's banners.
std::u16string RuleLine()
{
    return u"//" + std::u16string(75, u'=');
}

} // namespace

void CScriptManager::RemoveEscapes(std::u16string& text)
{
    std::u16string escaped;
    escaped.reserve(text.size());
    for (char16_t unit : text) {
        switch (unit) {
        case u'\\': escaped += u"\\\\"; break;
        case u'"': escaped += u"\\\""; break;
        case u'\t': escaped += u"\\t"; break;
        case u'\n': escaped += u"\\n"; break;
        case u'\r': escaped += u"\\r"; break;
        case u'%': escaped += u"\\%"; break;
        default: escaped += unit;
        }
    }
    text = std::move(escaped);
}

std::u16string CScriptManager::QuotedName(const gCString& name)
{
    std::u16string text = ScriptUnits(name);
    RemoveEscapes(text);
    return u"\"" + text + u"\"";
}

int CScriptManager::CreateRecordFile(int& fd, gCString& path)
{
    const std::string folder = platform::ScratchFolder();
    if (folder.empty())
        return kErrFileOpen;
    // A fresh name that nothing else holds, in the session's private folder
    // (the file is the user's alone).
    std::string pattern = folder + "/PVmx_XXXXXX.tmp";
    fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return kErrFileOpen;
    path.CopyStringUtf8(pattern);
    return kErrNone;
}

int CScriptManager::InitTempRecordFile()
{
    if (m_nRecordFd >= 0)
        return kErrNone;
    if (const int rc = CreateRecordFile(m_nRecordFd, m_sTempRecordPath))
        return rc;
    // The file starts with the byte-order mark.
    return scriptio::WriteAll(m_nRecordFd, "\xFF\xFE", 2);
}

int CScriptManager::RecordLine(std::u16string_view line)
{
    return RecordText(std::u16string(line) + u"\r\n");
}

int CScriptManager::RecordText(std::u16string_view text)
{
    if (m_nRecordFd < 0)
        return kErrInvalidObject;
    // Stroke samples held back go out first, in one write with the text.
    std::u16string& held = m_pEvents->sHeldSamples;
    if (!held.empty()) {
        held.append(text);
        text = held;
    }
    const std::string bytes = Utf16Text::LittleEndianBytes(text);
    held.clear();
    if (bytes.empty())
        return kErrNone;
    if (const int rc = scriptio::WriteAll(m_nRecordFd, bytes.data(), bytes.size()))
        return rc;
    m_fUnsavedRecording = 1;
    return kErrNone;
}

CCommandEventSink* CScriptManager::EventSink() const
{
    return m_pRecorder.get();
}

// The head of a record file: banners, the version block and the header
// block with the painting's name and size, up to the header's last field.
std::vector<std::u16string> CScriptManager::HeaderLines() const
{
    const std::u16string rule = RuleLine();
    std::u16string version = u"1.0", build = u"1.0.0";
    if (const CAppBase* app = CAppBase::m_pApp) {
        version = ScriptUnits(app->AppVersionString());
        build = ScriptUnits(app->AppVersionStringBuild());
    }
    std::vector<std::u16string> lines = {
        rule, rule, u"//" + std::u16string(28, u' ') + u"Pictova Script File.", rule, rule, u"", u"", rule,
        u"// Version Block - Script version and Pictova version:", rule, u"", BlockName(2, 1),
        u"    Pictova Version: " + ScriptUnits(AppString(150167)) + u" " + version, u"    Pictova Build: " + build,
        u"    Script Version: 1", BlockName(2, 0), u"", u"", rule,
        u"// Header block - Info about the painting/person who generated this script:", rule, u"", BlockName(1, 1)};
    CProjectInfo* info = nullptr;
    GetBackboneData(kDataActiveInfo, &info, 0);
    if (info) {
        std::u16string name = ScriptUnits(info->m_sName);
        RemoveEscapes(name);
        lines.insert(lines.end(), {u"    // === Project data", u"    Painting Name: \"" + name + u"\"",
                                   u"    Painting Width: " + CScriptVarDef::IntText(info->m_nWidth),
                                   u"    Painting Height: " + CScriptVarDef::IntText(info->m_nHeight),
                                   u"    Painting DPI: " + GText(info->m_rResolution)});
    }
    int32_t width = 0, height = 0;
    if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        if (const CBackdrop* backdrop = ui->MainBackdrop()) {
            width = backdrop->Width();
            height = backdrop->Height();
        }
    lines.push_back(u"    Mask Edge Map Width: " + CScriptVarDef::IntText(width));
    lines.push_back(u"    Mask Edge Map Height: " + CScriptVarDef::IntText(height));
    return lines;
}

int CScriptManager::StartRecording(uint32_t featureFlags, int action)
{
    m_fRecordingAction = action;
    if ((m_eState == eScriptRecording || m_eState == eScriptRecordPaused) && m_nRecordFd >= 0) {
        // Resumed: no new header, and the next event is timed from now.
        m_pEvents->fTimerStarted = 0;
        SetScriptState(eScriptRecording);
        return kErrNone;
    }
    Reset();
    SetPendingTextLayer(0, -1);
    if (const int rc = InitTempRecordFile())
        return rc;
    for (const std::u16string& line : HeaderLines())
        if (const int rc = RecordLine(line))
            return rc;
    // The author block closes the header; it is written when the recording
    // is saved, once the user has named the script and its author.
    m_nAuthorInsertPos = ::lseek(m_nRecordFd, 0, SEEK_CUR);
    if (m_nAuthorInsertPos < 1)
        return kErrFileReadWrite;
    const std::u16string rule = RuleLine();
    for (const std::u16string& line : {BlockName(1, 0), std::u16string(), std::u16string(), rule,
                                       std::u16string(u"// Script data follows:"), rule, std::u16string(), BlockName(4, 1)})
        if (const int rc = RecordLine(line))
            return rc;
    m_HeaderInfo.nFeatureFlags = featureFlags;
    m_fUnsavedRecording = 0;
    m_fRecordingAction = action;
    m_pEvents->fTimerStarted = 0;
    // The colour the recording starts with is its first event, so that its
    // first strokes replay in it.
    uint32_t pixel = 0;
    if (featureFlags == 1 && GetBackboneData(kDataPrimaryPixel, &pixel, sizeof pixel) == 0)
        if (const int rc = Script(u"SetForeColour", u"Pixel", HexText(pixel)))
            return rc;
    m_pRecorder = std::make_unique<CScriptRecorder>(*this);
    CCanvas* canvas = nullptr;
    GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    m_pEvents->pRecordCanvas = canvas;
    m_pEvents->strokeRecorder.Install(true);
    SetScriptState(eScriptRecording);
    return kErrNone;
}

int CScriptManager::StopRecording(int save)
{
    if (m_eState != eScriptRecording && m_eState != eScriptRecordPaused)
        return kErrNone;
    if (save && m_nRecordFd >= 0 && m_fUnsavedRecording) {
        if (m_eState == eScriptRecording)
            SetBackboneData(kDataRecordingEnds, nullptr, 0);
        SetScriptState(eScriptRecordPaused);
        if (const int rc = SaveScript(nullptr))
            return rc;
    }
    SetScriptState(eScriptIdle);
    return kErrNone;
}

int CScriptManager::SaveScript(const gCString* file)
{
    if (m_nRecordFd >= 0)
        if (const int rc = RecordText(u""))
            return rc;
    if (m_nRecordFd < 0 || m_sTempRecordPath.IsEmpty()) {
        m_fUnsavedRecording = 0;
        return kErrNone;
    }
    gCString destination = file ? *file : gCString();
    if (destination.IsEmpty()) {
        CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
        gCFRef chosen;
        const int rc = locations ? locations->GetFileReferenceForID(uint32_t(kLocationScripts), 0, &chosen, m_HeaderInfo.sScriptName, 0)
                                 : int(kErrHandled);
        if (rc)
            return rc;
        destination = chosen.FileReference();
    }
    if (m_nAuthorInsertPos) {
        const std::string recordPath = m_sTempRecordPath.Utf8();
        if (const int rc = CScriptAnnotationManager::InsertScriptAuthorDetails(m_HeaderInfo, m_nAuthorInsertPos,
                                                                               recordPath))
            return rc;
        m_nAuthorInsertPos = 0;
        // The insertion put a new file in the record file's place: the
        // recording goes on into it should this save fail.
        const int fresh = ::open(recordPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fresh < 0)
            return kErrFileOpen;
        ::close(m_nRecordFd);
        m_nRecordFd = fresh;
    }
    std::ifstream in(m_sTempRecordPath.Utf8(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return kErrFileReadWrite;
    if (!m_pEvents->fStrokeBlockClosed)
        bytes += Utf16Text::LittleEndianBytes(u"</StrokeEvent>\r\n");
    bytes += Utf16Text::LittleEndianBytes(BlockName(4, 0) + u"\r\n");
    // The script is written whole beside the destination and then put in
    // its place, so a failure leaves the old file and the recording as they were.
    const std::string target = destination.Utf8();
    platform::TempFile tmp;
    if (platform::CreateTempBeside(target, tmp) != 0)
        return kErrFileOpen;
    if (platform::WriteTemp(tmp, bytes.data(), bytes.size()) != 0) {
        platform::DiscardTemp(tmp);
        return kErrFileReadWrite;
    }
    if (platform::CommitTemp(tmp, target, true) != 0)
        return kErrFileReadWrite;
    ::close(m_nRecordFd);
    m_nRecordFd = -1;
    ::unlink(m_sTempRecordPath.Utf8().c_str());
    m_sTempRecordPath = gCString();
    m_pRecorder.reset();
    m_FileState.Reset();
    m_FileState.sReference = destination;
    m_fHonourWaits = 0;
    m_rDelayFactor = 1.0f;
    m_fUnsavedRecording = 0;
    return kErrNone;
}
