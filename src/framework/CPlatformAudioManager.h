#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "base/gCArray.h"
#include "framework/CMusic.h"
#include "base/CMutex.h"
#include "platform/PlatformAudio.h"

class CSound;
class gCStream;

// The application's one audio engine: any number of sounds playing at once,
// each as an instance with an id, and one recording. The manager, its list
// and the sounds are used on the main thread only; the instances fill and
// save their buffers on the device's threads.
class CPlatformAudioManager {
public:
    class CPlaybackInstance;
    class CRecordInstance;

    CPlatformAudioManager() = default;
    ~CPlatformAudioManager();
    CPlatformAudioManager(const CPlatformAudioManager&) = delete;
    CPlatformAudioManager& operator=(const CPlatformAudioManager&) = delete;

    // The playback id, or -1 when the sound could not be started.
    int Play(CSound* sound, CMusic::ENote note);
    // count passes; -1 plays until aborted.
    int Loop(CSound* sound, int count, CMusic::ENote note);
    // Stops and deletes every instance of the sound, or the one with the id.
    void Abort(CSound* sound);
    void Abort(int id);
    // Stops and deletes everything, the recording included.
    void AbortAll();
    int Busy(CSound* sound) const;
    int Busy(int id) const;
    // Deletes the instances that have finished.
    void GarbageCollection();
    int InstanceCount() const { return m_aInstances.GetSize(); }

    // Records into the stream as a WAV file, replacing any recording; kErrNone, or
    // non-zero when nothing can be recorded (no stream, no input device, or
    // the header could not be written).
    int StartRecording(gCStream* stream, int rate, int f16Bit, int stereo);
    // Finishes the file: its size fields are written.
    int StopRecording();

private:
    template <class Match> void DeleteWhere(Match match);
    int Add(CPlaybackInstance* instance);

    gCArray<CPlaybackInstance*> m_aInstances; // owned
    CRecordInstance* m_pRecording = nullptr;  // owned
};

// One playing sound: two buffers that take turns on the device.
class CPlatformAudioManager::CPlaybackInstance {
public:
    static constexpr size_t kBufferBytes = 4096;

    CPlaybackInstance(CSound* sound, int loops, CMusic::ENote note);
    ~CPlaybackInstance();
    CPlaybackInstance(const CPlaybackInstance&) = delete;
    CPlaybackInstance& operator=(const CPlaybackInstance&) = delete;

    int ID() const { return m_nID; }
    int IsFinished() const { return m_fFinished; }
    CSound* Sound() const { return m_pSound; }

    // Fills a buffer with the next frames; the bytes filled.
    size_t LoadBuffer(unsigned char* buffer);

    // The next instance id; atomic, so ids stay unique whichever thread takes one.
    static std::atomic<int32_t> m_nInstanceIDGen;

private:
    // A buffer has played out: refill it and queue it again (device thread).
    void WavePlayProc(platform::AudioBuffer& buffer);
    int Enqueue(platform::AudioBuffer& buffer);
    void Fail();
    // One step of a fill over up to room frames: advances the position and
    // the loops, then writes the frames; their count, or -1 on failure.
    int64_t FillStep(unsigned char* out, const char* samples, int64_t room, int64_t frames);
    int64_t CopyFrames(unsigned char* out, const char* samples, double start, int64_t count, int64_t frames);
    int64_t Resample(unsigned char* out, const char* samples, double start, int64_t count, int64_t frames);

    std::atomic<int32_t> m_fFinished{0};
    std::atomic<int32_t> m_fAborting{0};
    std::atomic<int32_t> m_nID;
    CMutex m_Lock;
    float m_rMultiplier;
    double m_rPosition = 0;
    int32_t m_nLoops;
    CSound* m_pSound; // not owned
    platform::AudioBuffer m_BufferA{kBufferBytes};
    platform::AudioBuffer m_BufferB{kBufferBytes};
    std::unique_ptr<platform::AudioOutput> m_pQueue;
};

// The recording: a WAV file whose size fields are written when it ends.
class CPlatformAudioManager::CRecordInstance {
public:
    static constexpr size_t kBufferBytes = 4096;

    CRecordInstance(gCStream* stream, int rate, int f16Bit, int stereo);
    ~CRecordInstance();
    CRecordInstance(const CRecordInstance&) = delete;
    CRecordInstance& operator=(const CRecordInstance&) = delete;

    // 0 while recording, else why nothing is recorded.
    int Result() const { return m_nResult; }
    // Appends captured frames to the file (device thread).
    void SaveBuffer(const void* data, size_t n);

private:
    void WriteWAVSizeBlocks();

    std::atomic<int32_t> m_fStopped{0};
    gCStream* m_pStream; // not owned
    int32_t m_nBytesWritten = 0;
    int64_t m_nRiffSizePos = 0;
    int64_t m_nDataSizePos = 0;
    int32_t m_nResult = 0;
    CMutex m_Lock;
    std::unique_ptr<platform::AudioInput> m_pQueue;
};
