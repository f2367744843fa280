#pragma once
#include <atomic>
#include <cstdint>

#include "base/CMemBlock.h"
#include "base/gFourCC.h"
#include "framework/CMusic.h"
#include "framework/gCResourceObject.h"

class gCFile;
class gCResourceIndex;
class gCStream;
class CPlatformAudioManager;

// A sound: its sample format and its frames, held in memory or played
// straight from a stream; interface sounds load from the 'audi' records of
// the resource files. Frames are interleaved channels of little-endian
// signed 16-bit or unsigned 8-bit samples, as a WAV file holds them.
//
// Every operation that changes the format or the data first stops each
// playing instance of the sound.
class CSound : public gCResourceObject {
public:
    static constexpr uint32_t kResourceType = gFourCC("audi");

    CSound();
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Sets the format and a length of frames × frame size; the block is not
    // resized. Any bit count other than 16 means 8-bit.
    int Create(int bits, int stereo, int rate, int frames);
    // Keeps the frame count; kErrNone or kErrOutOfMemory.
    int SetBitDepth(int bits);
    // Keeps the byte length; kErrNone or kErrOutOfMemory.
    int SetStereo(int stereo);
    int SetRate(int rate);
    // kErrNone, kErrOutOfMemory, or kErrGeneric without an application.
    int SetSampleCount(int frames);
    int SetSampleTime(int milliseconds);
    // The duration in milliseconds.
    uint32_t SampleTime();
    // Silences every sample.
    void Zero();

    // A playback id, or -1 when the sound cannot be played.
    int Play(CMusic::ENote note = CMusic::kOwnPitch);
    // count passes; -1 plays until aborted.
    int Loop(int count, CMusic::ENote note = CMusic::kOwnPitch);
    void Abort();
    void Abort(int id);
    int Busy();

    // Reads a WAV file from the stream's position into memory.
    int ReadSound(gCStream* stream);
    // Plays from the WAV file at the stream's position, which the caller
    // keeps open for as long as the sound lives.
    int SetSoundFile(gCStream* stream);
    // Loads an 'audi' resource record from a stream positioned at its data:
    // a 32-bit size, then the WAV file. A failing size read is reported
    // (error kErrResourceRead) and its code returned.
    int ReadRecord(gCStream* stream);

    // Loads the sound from the 'audi' record of that id (or name). A null
    // file, or the main resource file, means the main resource file with the
    // application's index; an index with entries places the file at the
    // record before the walk. kErrNone; kErrResourceNotFound when there is no such record, kErrInvalidFile without
    // an open file; otherwise ReadRecord's code.
    virtual int GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex);
    virtual int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex);
    // A new sound loaded by GetFromRes, owned by the caller; null without an
    // application or when loading fails.
    static CSound* CreateFromRes(int nID, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);
    static CSound* CreateFromRes(const gCString& name, gCFile* pFile = nullptr, gCResourceIndex* pIndex = nullptr);

    int Is16Bit() const { return m_f16Bit; }
    int IsStereo() const { return m_fStereo; }
    int Rate() const { return m_nRate; }
    int FrameSize() const { return m_nFrameSize; }
    int Length() const { return m_nLength; }
    int ID() const { return m_nID; }
    gCStream* SoundFile() const { return m_pSoundFile; }
    int64_t DataOffset() const { return m_nDataOffset; }
    CMemBlockT<char>& Samples() { return m_Samples; }

    // Plays from stream from offset on, length bytes; null plays from memory.
    void SetStreamSource(gCStream* stream, int64_t offset, int length);

    // The next sound id; atomic, so ids stay unique whichever thread takes one.
    static std::atomic<int32_t> m_nIDGen;

private:
    // The application's audio manager; null without one.
    static CPlatformAudioManager* Manager();
    int LoadFromRes(SResKey key, gCFile* pFile, gCResourceIndex* pIndex);
    static CSound* NewFromRes(SResKey key, gCFile* pFile, gCResourceIndex* pIndex);
    void StopPlayback();
    void SetFormat(int bits, int stereo);
    // Resizes the block to nLength; kErrNone or kErrOutOfMemory.
    int ResizeSamples(int64_t nLength);
    int Channels() const { return m_fStereo ? 2 : 1; }

    CMemBlockT<char> m_Samples;
    int32_t m_f16Bit = 0;
    int32_t m_fStereo = 0;
    int32_t m_nRate = 22000;
    int32_t m_nFrameSize = 1;
    gCStream* m_pSoundFile = nullptr; // not owned
    int64_t m_nDataOffset = 0;
    int32_t m_nLength = 0;
    int32_t m_nID;
};

// The frames of a sound for the length of a block: null when the sound plays
// from a file on disk.
class CSoundLock {
public:
    explicit CSoundLock(CSound* sound);
    ~CSoundLock() { Unlock(); }
    CSoundLock(const CSoundLock&) = delete;
    CSoundLock& operator=(const CSoundLock&) = delete;
    char* Data() const { return m_pData; }
    void Unlock();

private:
    char* m_pData = nullptr;
    CSound* m_pSound = nullptr;
};
