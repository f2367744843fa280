/*
 * Plays sounds for scripts and inserts text into script files that already exist. A voice note
 * runs from RecordVoiceAnnotationStart, which remembers a position in the script and records into
 * a scratch file, to RecordVoiceAnnotationEnd, which encodes the recorded bytes as script lines.
 * Those lines and the author details both go through InsertAt, which writes a new file beside the
 * script and then puts it in the script's place. A set m_pRecordingFile marks a recording in
 * progress.
 */
#include "script/CScriptAnnotationManager.h"
#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/Utf16Text.h"
#include "base/gCFile.h"
#include "framework/CAppBase.h"
#include "framework/CPlatformAudioManager.h"
#include "framework/CSound.h"
#include "framework/CSoundIO.h"
#include "platform/PlatformFileOps.h"
#include "script/CScriptMessages.h"
#include "script/ScriptBinaryLines.h"
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Voice notes: 8000 samples a second, 8 bits, mono.
constexpr int kVoiceRate = 8000;
constexpr size_t kCopyPiece = 10000;

CPlatformAudioManager* Audio()
{
    return CAppBase::m_pApp ? CAppBase::m_pApp->PlatformAudioManager() : nullptr;
}

// count bytes from one descriptor to another in pieces.
int CopyBytes(int from, int to, int64_t count)
{
    std::vector<char> buffer(kCopyPiece);
    // A negative count copies up to the end of the file, while a positive one must be met in full,
    // so an early end is an error. A count of 25000 is read in pieces of 10000, 10000 and 5000.
    while (count != 0) {
        const size_t want = count < 0 || count > int64_t(kCopyPiece) ? kCopyPiece : size_t(count);
        const ssize_t got = ::read(from, buffer.data(), want);
        if (got < 0 || (got == 0 && count > 0))
            return kErrFileReadWrite;
        if (got == 0)
            return kErrNone;
        // write may take fewer bytes than it was offered, so the rest of the piece is offered
        // again until all of it is out.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, size_t(got - done));
            if (put <= 0)
                return kErrFileReadWrite;
            done += put;
        }
        if (count > 0)
            count -= got;
    }
    return kErrNone;
}

int WriteUnits(platform::TempFile& to, const std::u16string& units)
{
    const std::string bytes = Utf16Text::LittleEndianBytes(units);
    return platform::WriteTemp(to, bytes.data(), bytes.size()) == 0 ? int(kErrNone) : int(kErrFileReadWrite);
}

std::u16string Quoted(std::u16string_view label, const gCString& value)
{
    std::u16string text = ScriptUnits(value);
    CScriptManager::RemoveEscapes(text);
    return std::u16string(label) + u"\"" + text + u"\"\r\n";
}

} // namespace

CScriptAnnotationManager::CScriptAnnotationManager() = default;

// StopSound already discards a running recording; the second call then returns at once because no
// recording file is left.
CScriptAnnotationManager::~CScriptAnnotationManager()
{
    StopSound();
    RecordVoiceAnnotationEnd(1, std::string());
}

// Also throws away a voice note that is being recorded. A note that is to be kept must first be
// ended through RecordVoiceAnnotationEnd with discard 0.
int CScriptAnnotationManager::StopSound()
{
    int rc = kErrNone;
    if (!m_fIdle) {
        if (m_pSound)
            m_pSound->Abort();
        if (m_pAudioNote)
            m_pAudioNote->Abort();
        rc = RecordVoiceAnnotationEnd(1, std::string());
        m_fIdle = 1;
    }
    // Released after the abort, since PlaySoundFile set the sound up from this file.
    m_pSoundFile.reset();
    return rc;
}

int CScriptAnnotationManager::PlaySoundFile(const gCString& path)
{
    StopSound();
    // Held as a member so that the file stays open after this method returns, while the sound
    // plays.
    m_pSoundFile = std::make_unique<gCFile>(0);
    if (const int rc = m_pSoundFile->Open(path, kOpenReadOnly))
        return rc;
    if (!m_pSound)
        m_pSound = std::make_unique<CSound>();
    if (const int rc = CSoundIO::SetSoundFile(m_pSoundFile.get(), m_pSound.get()))
        return rc;
    (void)m_pSound->Play();
    m_fIdle = 0;
    return kErrNone;
}

int CScriptAnnotationManager::PlayAudioNote(CMemBlock& data)
{
    if (!m_pAudioNote)
        m_pAudioNote = std::make_unique<CSound>();
    if (const int rc = CSoundIO::ReadSound(data, m_pAudioNote.get()))
        return rc;
    return m_pAudioNote->Play() == -1 ? int(kErrFileReadWrite) : int(kErrNone);
}

int CScriptAnnotationManager::CreateTempFileRef(std::string& path)
{
    const std::string folder = platform::ScratchFolder();
    if (folder.empty())
        return kErrFileOpen;
    // mkstemp replaces the six X characters and creates the file in the same step, so the name
    // cannot clash with an existing one. The descriptor is closed because the caller opens the
    // file by its path.
    std::string name = folder + "/PVRecXXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return kErrFileOpen;
    ::close(fd);
    path = name;
    return kErrNone;
}

// A recording still running is discarded first. Each failure after the scratch file is made
// removes that file again.
int CScriptAnnotationManager::RecordVoiceAnnotationStart(gCStream* script)
{
    RecordVoiceAnnotationEnd(1, std::string());
    if (!script)
        return kErrBadParam;
    if (const int rc = CreateTempFileRef(m_sRecordingPath))
        return rc;
    auto file = std::make_unique<gCFile>(0);
    gCString reference;
    reference.CopyStringUtf8(m_sRecordingPath);
    if (const int rc = file->Open(reference, kOpenReadWrite)) {
        ::unlink(m_sRecordingPath.c_str());
        return rc;
    }
    // Taken before the recording begins: text added to the script after this position while the
    // user speaks will follow the note.
    m_nInsertionPos = script->GetFilePos();
    CPlatformAudioManager* audio = Audio();
    const int rc = audio ? audio->StartRecording(file.get(), kVoiceRate, 0, 0) : int(kErrInvalidObject);
    if (rc != kErrNone) {
        // A microphone that does not start is told to the caller.
        (void)file->Close();
        ::unlink(m_sRecordingPath.c_str());
        m_sRecordingPath.clear();
        m_nInsertionPos = 0;
        return rc;
    }
    // Handed to the member only once the microphone runs, because RecordVoiceAnnotationEnd takes a
    // set member as a recording to stop.
    m_pRecordingFile = std::move(file);
    m_fIdle = 0;
    return kErrNone;
}

// Returns kErrNone at once when nothing is being recorded, so callers need not ask first.
// Otherwise the scratch file is deleted on every path, also when the insertion fails.
int CScriptAnnotationManager::RecordVoiceAnnotationEnd(int discard, const std::string& scriptPath)
{
    if (!m_pRecordingFile)
        return kErrNone;
    // Recording stops before the file is closed, as the audio manager was given this file to
    // record into.
    if (CPlatformAudioManager* audio = Audio())
        audio->StopRecording();
    int rc = m_pRecordingFile->Close();
    m_pRecordingFile.reset();
    if (!discard && rc == kErrNone) {
        std::vector<uint8_t> data;
        if (FILE* in = std::fopen(m_sRecordingPath.c_str(), "rb")) {
            uint8_t piece[4096];
            for (size_t got; (got = std::fread(piece, 1, sizeof piece, in)) > 0;)
                data.insert(data.end(), piece, piece + got);
            std::fclose(in);
        }
        std::u16string lines;
        ScriptBinaryLines::Encode(data.data(), data.size(), lines);
        rc = InsertAt(scriptPath, m_nInsertionPos, lines);
    }
    ::unlink(m_sRecordingPath.c_str());
    m_sRecordingPath.clear();
    m_nInsertionPos = 0;
    return rc;
}

std::u16string CScriptAnnotationManager::AuthorBlock(const CScriptManager::CScriptHeaderInfo& header)
{
    char flags[16];
    // The literal zero adds a ninth digit: flags of 5 give "0x000000005", 11 characters that fit
    // the buffer with their terminator.
    std::snprintf(flags, sizeof flags, "0x0%08X", header.nFeatureFlags);
    std::u16string block = u"    // === Author data\r\n";
    block += Quoted(u"    Author Name: ", header.sAuthorName);
    block += Quoted(u"    Script Name: ", header.sScriptName);
    block += Quoted(u"    Comment: ", header.sComment);
    block += Quoted(u"    Script Type: ", header.sScriptType);
    block += u"    Script Feature Flags: " + std::u16string(flags, flags + std::char_traits<char>::length(flags)) + u"\r\n";
    return block;
}

int CScriptAnnotationManager::InsertScriptAuthorDetails(const CScriptManager::CScriptHeaderInfo& header,
                                                        int64_t position, const std::string& scriptPath)
{
    // Position 0 means there is no place for the details and counts as success; InsertAt itself
    // would refuse it.
    if (position == 0)
        return kErrNone;
    return InsertAt(scriptPath, position, AuthorBlock(header));
}

// Takes the position in bytes. With 300 bytes and position 120, the result is the first 120 bytes,
// the new text and the other 180; position 300 appends. The script keeps its old content until
// CommitTemp.
int CScriptAnnotationManager::InsertAt(const std::string& path, int64_t position, const std::u16string& units)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return kErrFileOpen;
    // The position comes from a recording or a painting file: only a place inside the file is taken.
    if (position < 1 || position > int64_t(info.st_size))
        return kErrBadParam;
    const int from = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return kErrFileOpen;
    platform::TempFile fresh;
    if (platform::CreateTempBeside(path, fresh) != 0) {
        ::close(from);
        return kErrFileOpen;
    }
    int rc = CopyBytes(from, fresh.fd, position);
    if (rc == kErrNone)
        rc = WriteUnits(fresh, units);
    // The descriptor still stands where the first copy ended, so copying to the end adds exactly
    // the remainder.
    if (rc == kErrNone)
        rc = CopyBytes(from, fresh.fd, -1);
    ::close(from);
    // The new file takes over the script's permissions; the mask drops the file type bits, so
    // 0100644 becomes 0644.
    if (rc == kErrNone && ::fchmod(fresh.fd, info.st_mode & 07777) != 0)
        rc = kErrFileReadWrite;
    if (rc != kErrNone)
        platform::DiscardTemp(fresh);
    else if (platform::CommitTemp(fresh, path, true) != 0)
        rc = kErrFileReadWrite;
    return rc;
}
