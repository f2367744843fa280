/*
 * Records from the input device into a WAV stream. The constructor writes a header with empty
 * sizes, remembers where they stand and starts the input; SaveBuffer then appends and counts the
 * data on the device's thread. The destructor stops the input and fills in the sizes, so the
 * stream has to outlive the recording.
 */
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "framework/CPlatformAudioManager.h"
#include "framework/CSoundIO.h"
#include "platform/PlatformBackend.h"

CPlatformAudioManager::CRecordInstance::CRecordInstance(gCStream* stream, int rate, int f16Bit, int stereo)
    : m_pStream(stream) {
    if (!stream) {
        m_nResult = kErrBadParam;
        return;
    }
    CMutexLock lock(m_Lock);
    // Both sizes stay 0 until the recording ends.
    m_nResult = CSoundIO::WriteWaveHeader(stream, rate, f16Bit, stereo, 0, &m_nRiffSizePos, &m_nDataSizePos);
    if (m_nResult)
        return;
    platform::AudioFormat format;
    format.nRate = rate;
    format.nBits = f16Bit ? 16 : 8;
    format.nChannels = stereo ? 2 : 1;
    format.fUnsigned = !f16Bit;
    m_pQueue = platform::PlatformBackend::Get().Audio().OpenInput(format, kBufferBytes,
                                                        [this](const void* data, size_t n) { SaveBuffer(data, n); });
    // SaveBuffer takes the same lock, so it is released before the input starts to deliver data.
    lock.Unlock();
    if (!m_pQueue || m_pQueue->Start()) {
        m_pQueue.reset();
        m_nResult = kErrGeneric;
    }
}

CPlatformAudioManager::CRecordInstance::~CRecordInstance() {
    if (!m_pQueue)
        return;
    m_pQueue->StopNow();
    // Set after the stop, so data delivered while the input is stopping is still saved. The sizes
    // are written once the input is gone and the count is final.
    m_fStopped = 1;
    m_pQueue.reset();
    WriteWAVSizeBlocks();
}

void CPlatformAudioManager::CRecordInstance::SaveBuffer(const void* data, size_t n) {
    if (n == 0 || !m_pStream || m_fStopped)
        return;
    CMutexLock lock(m_Lock);
    if (m_pStream->WriteBlock(data, (long long)n) == kErrNone)
        m_nBytesWritten += int32_t(n);
}

// A failing seek or write leaves the file as it is.
void CPlatformAudioManager::CRecordInstance::WriteWAVSizeBlocks() {
    const int64_t end = m_pStream->GetFilePos();
    const uint32_t bytes = uint32_t(m_nBytesWritten);
    int r = m_pStream->SetFilePos(m_nRiffSizePos);
    // The RIFF size also counts the 36 header bytes that follow it: 8192 recorded bytes give 8228
    // here and 8192 in the data size.
    if (!r) r = m_pStream->WriteUint32(36 + bytes);
    if (!r) r = m_pStream->SetFilePos(m_nDataSizePos);
    if (!r) r = m_pStream->WriteUint32(bytes);
    if (!r) m_pStream->SetFilePos(end);
}
