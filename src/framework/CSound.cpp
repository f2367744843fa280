/*
 * Keeps a sound's sample bytes and format, leaving playback to the application's audio manager and
 * the parsing of sound files to CSoundIO. SetFormat derives the frame size, and the resizing
 * methods turn frames or time into bytes with it, so the format has to be right before a length is
 * computed. Methods that resize, overwrite or reload the samples stop playback first. A load from
 * a resource finds the record, steps over its byte count and then reads like any other stream.
 */
#include "framework/CSound.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCStream.h"
#include "framework/CAppBase.h"
#include "framework/CPlatformAudioManager.h"
#include "framework/CSoundIO.h"
#include "framework/ErrorReport.h"

std::atomic<int32_t> CSound::m_nIDGen{0};

// The first sound gets 0; the atomic counter keeps ids distinct even when sounds are constructed
// on several threads.
CSound::CSound() : gCResourceObject(kResourceType), m_nID(m_nIDGen++) {}

// The manager is told to let go of this sound before its members are destroyed.
CSound::~CSound() { StopPlayback(); }

// Without an application object there is no audio manager and nothing plays.
CPlatformAudioManager* CSound::Manager() {
    return CAppBase::m_pApp ? CAppBase::m_pApp->PlatformAudioManager() : nullptr;
}

void CSound::StopPlayback() {
    if (CPlatformAudioManager* manager = Manager())
        manager->Abort(this);
}

// Any depth other than 16 is taken as 8 bits. The flags are set before the frame size that depends
// on them: 16-bit stereo gives 2 * 2 = 4 bytes.
void CSound::SetFormat(int bits, int stereo) {
    m_f16Bit = bits == 16;
    m_fStereo = stereo != 0;
    m_nFrameSize = (m_f16Bit ? 2 : 1) * Channels();
}

// Takes 64 bits so that a caller's product can be checked before it is narrowed to the 32-bit
// m_nLength. A negative length gets the same error as one that is too large.
int CSound::ResizeSamples(int64_t nLength) {
    if (nLength < 0 || nLength > INT32_MAX)
        return kErrOutOfMemory;
    m_nLength = int32_t(nLength);
    return m_Samples.Resize(uint64_t(nLength), 0) ? kErrNone : kErrOutOfMemory;
}

int CSound::Create(int bits, int stereo, int rate, int frames) {
    SetFormat(bits, stereo);
    m_nRate = rate;
    StopPlayback();
    m_nLength = frames * m_nFrameSize;
    return kErrNone;
}

int CSound::SetBitDepth(int bits) {
    StopPlayback();
    // Frames must be counted with the old frame size, before SetFormat changes it. Going from 8 to
    // 16 bits in mono, 1000 bytes are 1000 frames and become 2000 bytes. The frame size must not
    // be zero here.
    const int64_t frames = m_nLength / m_nFrameSize;
    SetFormat(bits, m_fStereo);
    return ResizeSamples(frames * m_nFrameSize);
}

int CSound::SetStereo(int stereo) {
    StopPlayback();
    SetFormat(m_f16Bit ? 16 : 8, stereo);
    // Keeps the byte length, not the frame count as SetBitDepth does: 4000 bytes of 16-bit mono
    // are 2000 frames, and 1000 frames once stereo.
    return ResizeSamples(m_nLength);
}

int CSound::SetRate(int rate) {
    m_nRate = rate;
    return kErrNone;
}

int CSound::SetSampleCount(int frames) {
    if (!CAppBase::m_pApp)
        return kErrGeneric;
    StopPlayback();
    // Widened before multiplying, so a product beyond 32 bits reaches the range check in
    // ResizeSamples instead of overflowing.
    return ResizeSamples(int64_t(frames) * m_nFrameSize);
}

int CSound::SetSampleTime(int milliseconds) {
    if (!CAppBase::m_pApp)
        return kErrGeneric;
    StopPlayback();
    // The division comes before the frame size is applied, so the length is a whole number of
    // frames: 10 ms at 22050 Hz gives 220 frames, or 880 bytes in 16-bit stereo.
    return ResizeSamples(int64_t(milliseconds) * m_nRate / 1000 * m_nFrameSize);
}

uint32_t CSound::SampleTime() {
    // Asking for the time also stops playback of this sound.
    StopPlayback();
    const uint32_t bytesPerSecond = uint32_t(m_nRate) * uint32_t(m_nFrameSize);
    // The result is in milliseconds, and 0 when the rate or frame size is zero. The product is
    // formed in 64 bits because the length times 1000 can exceed 32: 88200 bytes at 88200 bytes a
    // second give 1000.
    return bytesPerSecond ? uint32_t(uint64_t(uint32_t(m_nLength)) * 1000 / bytesPerSecond) : 0;
}

void CSound::Zero() {
    StopPlayback();
    // 8-bit samples are unsigned: their silence is the middle value.
    if (m_Samples.m_pData)
        std::memset(m_Samples.m_pData, m_f16Bit ? 0 : 0x80, m_Samples.m_nCount);
}

int CSound::Play(CMusic::ENote note) {
    CPlatformAudioManager* manager = Manager();
    // Without a manager the answer is -1, as in Loop; otherwise it is the manager's own result.
    return manager ? manager->Play(this, note) : -1;
}

int CSound::Loop(int count, CMusic::ENote note) {
    CPlatformAudioManager* manager = Manager();
    return manager ? manager->Loop(this, count, note) : -1;
}

void CSound::Abort() { StopPlayback(); }

// Passes on only the id, unlike the form without arguments, which names this sound to the manager.
void CSound::Abort(int id) {
    if (CPlatformAudioManager* manager = Manager())
        manager->Abort(id);
}

int CSound::Busy() {
    CPlatformAudioManager* manager = Manager();
    return manager ? manager->Busy(this) : 0;
}

int CSound::ReadSound(gCStream* stream) {
    if (!CAppBase::m_pApp)
        return kErrGeneric;
    StopPlayback();
    return CSoundIO::ReadSound(stream, this);
}

int CSound::SetSoundFile(gCStream* stream) {
    if (!CAppBase::m_pApp)
        return kErrGeneric;
    StopPlayback();
    return CSoundIO::SetSoundFile(stream, this);
}

int CSound::ReadRecord(gCStream* stream) {
    if (!stream)
        return kErrInvalidFile;
    int size = 0;
    // The count is read only to move the stream past it; its value is not used. On failure the
    // report carries kErrResourceRead, but the caller gets the stream's own code.
    if (int r = stream->ReadInt32(size)) {
        gCString detail;
        detail.CopyString("Sound load size failed.");
        ReportError(kErrResourceRead, detail);
        return r;
    }
    return ReadSound(stream);
}

int CSound::GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex) {
    // A lookup by id leaves the name pointer null; one by name sets the id to 0 and points to the
    // caller's string for the length of the call.
    return LoadFromRes(SResKey{nID, nullptr}, pFile, pIndex);
}

int CSound::GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex) {
    return LoadFromRes(SResKey{0, &name}, pFile, pIndex);
}

int CSound::LoadFromRes(SResKey key, gCFile* pFile, gCResourceIndex* pIndex) {
    ChooseMainResourceFile(pFile, pIndex);
    if (int rc = FindBlock(int(kResourceType), key, pFile, pIndex))
        return rc;
    // Reading starts wherever FindBlock left the file, so nothing may move it in between.
    return ReadRecord(pFile);
}

CSound* CSound::CreateFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex) {
    return NewFromRes(SResKey{nID, nullptr}, pFile, pIndex);
}

CSound* CSound::CreateFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex) {
    return NewFromRes(SResKey{0, &name}, pFile, pIndex);
}

// A sound cannot be read without an application, so neither form tries.
CSound* CSound::NewFromRes(SResKey key, gCFile* pFile, gCResourceIndex* pIndex) {
    if (!CAppBase::m_pApp)
        return nullptr;
    // The pointer deletes the new sound when loading fails; the error code is dropped and the
    // caller sees only null. On success, ownership passes to the caller.
    std::unique_ptr<CSound> sound(new (std::nothrow) CSound);
    if (!sound || sound->LoadFromRes(key, pFile, pIndex))
        return nullptr;
    return sound.release();
}

// Only records where the data lies: nothing is read, and the sample buffer stays as it was.
// m_nLength now counts bytes in the stream.
void CSound::SetStreamSource(gCStream* stream, int64_t offset, int length) {
    m_pSoundFile = stream;
    m_nDataOffset = offset;
    m_nLength = length;
}

CSoundLock::CSoundLock(CSound* sound) : m_pSound(sound) {
    const gCStream* file = sound ? sound->SoundFile() : nullptr;
    // Sample memory is handed out unless the sound has a source stream of the file kind; a null
    // sound is accepted and gives no data.
    if (sound && !(file && file->StreamKind() == gCStream::kKindFile))
        m_pData = sound->Samples().m_pData;
}

void CSoundLock::Unlock() {
    m_pData = nullptr;
    m_pSound = nullptr;
}
