#pragma once
#include <cstdint>

class CMemBlock;
class CSound;
class gCStream;

// Sounds as RIFF WAVE files (PCM, 8 or 16 bits, mono or stereo) and as raw
// PCM data. Each operation returns kErrNone or an error code; a file that breaks
// the rules is refused with kErrInvalidFile before the sound changes.
class CSoundIO {
public:
    // A WAV file at the stream's position into memory; kErrNotImplemented for other kinds of file.
    static int ReadSound(gCStream* stream, CSound* sound);
    static int ReadSound(CMemBlock& block, CSound* sound);
    static int ReadWAV(gCStream* stream, CSound* sound);
    // Checks the header and sets the sound's format; leaves the stream at the
    // first sample and size at the bytes of sample data.
    static int ReadWAVHeader(gCStream* stream, CSound* sound, uint32_t& size);
    // The sound then plays from the stream, which must outlive it.
    static int SetSoundFile(gCStream* stream, CSound* sound);
    // Plays raw frames from the stream's position until it ends.
    static int SetSoundFilePCM(gCStream* stream, CSound* sound, int f16Bit, int stereo, int rate);
    // Copies the whole frames of raw PCM data into the sound.
    static int ReadPCM(const CMemBlock& block, int bits, int stereo, int rate, CSound* sound);

    // The sound as a WAV file: the 44-byte header, then its whole frames.
    static int WriteWAV(gCStream* stream, CSound* sound);
    static int WriteWAV(CMemBlock& block, CSound* sound);
    // The 44-byte header for dataSize bytes of frames; the positions of the
    // two size fields come back where asked for.
    static int WriteWaveHeader(gCStream* stream, int rate, int f16Bit, int stereo, uint32_t dataSize,
                               int64_t* riffSizePos = nullptr, int64_t* dataSizePos = nullptr);
};
