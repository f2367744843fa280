/*
 * Plays one sound by streaming it through two buffers. The constructor opens an output, fills and
 * queues the buffers and starts it; after that the device hands each played buffer to
 * WavePlayProc, which refills it through LoadBuffer. LoadBuffer repeats FillStep until little room
 * or no loop is left, and FillStep leaves the copying to CopyFrames or Resample. The position is a
 * fraction of one pass, from 0 to 1, and moves under m_Lock.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/gCStream.h"
#include "framework/CPlatformAudioManager.h"
#include "framework/CSound.h"
#include "platform/PlatformBackend.h"

namespace {
// A fill stops when fewer frames than this would fit; the next one goes on.
constexpr int64_t kMinRoomFrames = 256;
} // namespace

std::atomic<int32_t> CPlatformAudioManager::CPlaybackInstance::m_nInstanceIDGen{0};

CPlatformAudioManager::CPlaybackInstance::CPlaybackInstance(CSound* sound, int loops, CMusic::ENote note)
    : m_nID(m_nInstanceIDGen++), m_rMultiplier(CMusic::FrequencyMultiplier(note)), m_nLoops(loops), m_pSound(sound) {
    if (!sound) {
        Fail();
        return;
    }
    platform::AudioFormat format;
    format.nRate = sound->Rate();
    format.nBits = sound->Is16Bit() ? 16 : 8;
    format.nChannels = sound->IsStereo() ? 2 : 1;
    // 8-bit WAV samples are unsigned.
    format.fUnsigned = !sound->Is16Bit();
    m_pQueue = platform::PlatformBackend::Get().Audio().OpenOutput(format,
                                                         [this](platform::AudioBuffer& b) { WavePlayProc(b); });
    if (!m_pQueue) {
        Fail();
        return;
    }
    m_BufferA.nBytes = LoadBuffer(m_BufferA.pData.get());
    if (Enqueue(m_BufferA))
        return;
    // A position of 1 means that the first buffer already took the last pass to its end, so there
    // is nothing left for the second.
    if (m_rPosition < 1) {
        m_BufferB.nBytes = LoadBuffer(m_BufferB.pData.get());
        if (Enqueue(m_BufferB))
            return;
    }
    if (m_pQueue->Start())
        Fail();
}

CPlatformAudioManager::CPlaybackInstance::~CPlaybackInstance() {
    // The flag goes up before the stop, so that a callback arriving from here on returns without
    // refilling its buffer. The queue is released while the buffers and the lock that its callback
    // uses still exist.
    m_fAborting = 1;
    if (m_pQueue)
        m_pQueue->StopNow();
    m_pQueue.reset();
}

void CPlatformAudioManager::CPlaybackInstance::Fail() {
    m_fFinished = 1;
    m_nID = -1;
}

int CPlatformAudioManager::CPlaybackInstance::Enqueue(platform::AudioBuffer& buffer) {
    const int r = m_pQueue->Enqueue(&buffer);
    if (r)
        Fail();
    return r;
}

// A buffer that gets no frames is not queued again. Its partner may still be playing the last
// frames, so the sound counts as finished only when both have come back empty.
void CPlatformAudioManager::CPlaybackInstance::WavePlayProc(platform::AudioBuffer& buffer) {
    if (m_fAborting)
        return;
    buffer.nBytes = LoadBuffer(buffer.pData.get());
    if (buffer.nBytes > 0)
        Enqueue(buffer);
    else if (m_BufferA.nBytes == 0 && m_BufferB.nBytes == 0)
        m_fFinished = 1;
}

size_t CPlatformAudioManager::CPlaybackInstance::LoadBuffer(unsigned char* buffer) {
    CMutexLock lock(m_Lock);
    if (!m_pSound || m_rPosition >= 1)
        return 0;
    CSoundLock soundLock(m_pSound);
    const int64_t fs = m_pSound->FrameSize();
    // Frames in memory are bounded by the block as well as by the length.
    int64_t bytes = m_pSound->Length();
    if (!m_pSound->SoundFile())
        bytes = std::min<int64_t>(bytes, int64_t(m_pSound->Samples().m_nCount));
    const int64_t frames = bytes / fs;
    int64_t filled = 0;
    while (m_nLoops != 0) {
        const int64_t room = (int64_t(kBufferBytes) - filled) / fs;
        if (room < kMinRoomFrames)
            break;
        const int64_t n = FillStep(buffer + filled, soundLock.Data(), room, frames);
        // A failed step drops the whole buffer, including what earlier steps put into it.
        if (n < 0)
            return 0;
        filled += n * fs;
        // For such a length FillStep moves neither the position nor the loops, so one step per
        // fill keeps this loop from running on without end.
        if (frames <= 2)
            break;
    }
    return size_t(filled);
}

// The last two frames are never played: a pass covers frames 0 to frames - 3.
int64_t CPlatformAudioManager::CPlaybackInstance::FillStep(unsigned char* out, const char* samples, int64_t room,
                                                           int64_t frames) {
    if (frames <= 2)
        return CopyFrames(out, samples, 0, room, frames);
    const double last = double(frames - 2);
    const double start = m_rPosition * last;
    // With 2002 frames, room for 1024 and a multiplier of 1, the first step covers 0 to 1024 and
    // leaves the position at 0.512. The second stops at 2000 with 976 frames and a position of
    // exactly 1.
    const double end = std::min(last, room * double(m_rMultiplier) + start);
    const int64_t count = std::llround((end - start) / m_rMultiplier);
    m_rPosition = std::min(1.0, end / last);
    if (m_rPosition == 1.0) {
        // Two loops go to 1 and start again from 0, then go to 0 and leave the position at 1,
        // which ends playback. A count of -1 is not lowered and starts again each time.
        if (m_nLoops > 0 && --m_nLoops > 0)
            m_rPosition = 0;
        else if (m_nLoops == -1)
            m_rPosition = 0;
    }
    return CopyFrames(out, samples, start, count, frames);
}

int64_t CPlatformAudioManager::CPlaybackInstance::CopyFrames(unsigned char* out, const char* samples, double start,
                                                             int64_t count, int64_t frames) {
    const int64_t fs = m_pSound->FrameSize();
    // The start went through a fraction and back, so it may lie just beside a whole frame;
    // rounding finds that frame again.
    const int64_t first = std::llround(start);
    gCStream* file = m_pSound->SoundFile();
    // Sounds streamed from a file play only at their own speed; any other multiplier fails the
    // fill.
    if (m_rMultiplier != 1.0f)
        return file ? -1 : Resample(out, samples, start, count, frames);
    if (!file) {
        if (frames <= 2 || !samples) {
            m_fFinished = 1;
            return 0;
        }
        count = std::min(count, frames - first);
        std::memcpy(out, samples + first * fs, size_t(count * fs));
        return count;
    }
    if (frames > 2) {
        if (file->SetFilePos(m_pSound->DataOffset() + first * fs))
            return -1;
    } else {
        // Raw frames of unknown length: up to the end of the file.
        count = std::min<int64_t>(count, (file->Length() - file->GetFilePos()) / fs);
        if (count <= 0) {
            m_fFinished = 1;
            return 0;
        }
    }
    return file->ReadBlock(out, count * fs) ? -1 : count;
}

// Nearest frame at each step of the multiplier.
int64_t CPlatformAudioManager::CPlaybackInstance::Resample(unsigned char* out, const char* samples, double start,
                                                           int64_t count, int64_t frames) {
    if (frames <= 2 || !samples) {
        m_fFinished = 1;
        return 0;
    }
    const int64_t fs = m_pSound->FrameSize();
    for (int64_t i = 0; i < count; ++i) {
        // The source position is cut to a whole frame: a multiplier of 2 takes frames 0, 2, 4, and
        // 0.5 takes 0, 0, 1, 1. The bound keeps the read inside the samples.
        const int64_t from = std::min(frames - 1, int64_t(start + double(i) * m_rMultiplier));
        std::memcpy(out + i * fs, samples + from * fs, size_t(fs));
    }
    return count;
}
