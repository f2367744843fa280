/*
 * Loads RIFF WAVE data or raw PCM into a sound, or ties a sound to a stream to play from, and
 * writes sounds back as WAV. Both ways of using a WAV file go through ReadWAVHeader, which walks
 * the RIFF, format and data headers in order and stops at the first sample; ReadWAV then copies
 * the frames into memory, while SetSoundFile hands that position to the sound. The helpers share
 * no state but the stream's position, so their order is fixed. The first non-zero code ends an
 * operation and is returned.
 */
#include "framework/CSoundIO.h"

#include <cstring>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gFourCC.h"
#include "framework/CSound.h"

namespace {

// Tags are compared as big-endian numbers while the sizes beside them are little-endian, hence
// ReadUint32Flip for the former and ReadUint32 for the latter.
constexpr uint32_t kRiff = gFourCC("RIFF");
constexpr uint32_t kWave = gFourCC("WAVE");
constexpr uint32_t kFmt = gFourCC("fmt ");
constexpr uint32_t kFact = gFourCC("fact");
constexpr uint32_t kData = gFourCC("data");
constexpr uint16_t kFormatPCM = 1;
constexpr int64_t kMinFileBytes = 20;
constexpr int64_t kHeaderBytes = 44;

// Reads a big-endian tag; kErrInvalidFile when it is not the one expected.
int ExpectTag(gCStream* stream, uint32_t expected) {
    uint32_t tag = 0;
    if (int r = stream->ReadUint32Flip(tag))
        return r;
    return tag == expected ? kErrNone : kErrInvalidFile;
}

// Skips n bytes, which must lie within the stream.
int SkipWithin(gCStream* stream, uint32_t n) {
    // The sum is 64-bit, so a size near 4 GB cannot wrap round to a position that passes the
    // check.
    const int64_t to = stream->GetFilePos() + n;
    return to > stream->Length() ? kErrInvalidFile : stream->SetFilePos(to);
}

struct WaveFormat {
    uint16_t nTag = 0, nChannels = 0, nAlign = 0, nBits = 0;
    uint32_t nRate = 0, nBytesPerSecond = 0;
};

// Takes 16 bytes in file order; nBytesPerSecond is read only to keep the position right and plays
// no part in CheckFormat.
int ReadFormatFields(gCStream* stream, WaveFormat& f) {
    int r = stream->ReadUint16(f.nTag);
    if (!r) r = stream->ReadUint16(f.nChannels);
    if (!r) r = stream->ReadUint32(f.nRate);
    if (!r) r = stream->ReadUint32(f.nBytesPerSecond);
    if (!r) r = stream->ReadUint16(f.nAlign);
    if (!r) r = stream->ReadUint16(f.nBits);
    return r;
}

// Only what plays as written: PCM of 8 or 16 bits in one or two channels,
// with a block align that matches. Old writers leave the bits of 8-bit mono
// files at 0. The header's fields are checked against these limits before
// any arithmetic is done with them.
int CheckFormat(WaveFormat& f) {
    // Two channels with align 1 still fail at the end: 8 × 2 / 8 is 2, not 1.
    if (f.nBits == 0 && f.nAlign == 1)
        f.nBits = 8;
    const bool pcm = f.nTag == kFormatPCM && (f.nBits == 8 || f.nBits == 16) && (f.nChannels == 1 || f.nChannels == 2);
    // The upper limit keeps the rate in range for ReadWAVHeader's cast to int.
    if (!pcm || f.nRate == 0 || f.nRate > INT32_MAX)
        return kErrInvalidFile;
    return uint32_t(f.nBits) * f.nChannels / 8 == f.nAlign ? kErrNone : kErrInvalidFile;
}

// The format chunk, which must come first; the stream is left after it.
int ReadFormatChunk(gCStream* stream, WaveFormat& f) {
    if (int r = ExpectTag(stream, kFmt))
        return r;
    uint32_t chunkSize = 0;
    if (int r = stream->ReadUint32(chunkSize))
        return r;
    const int64_t q = stream->GetFilePos();
    if (int r = ReadFormatFields(stream, f))
        return r;
    // The fields just read take 16 bytes; a longer chunk, say 18, ends in extra bytes that the
    // last SetFilePos steps over.
    if (chunkSize < 16 || q + chunkSize > stream->Length())
        return kErrInvalidFile;
    if (int r = CheckFormat(f))
        return r;
    return stream->SetFilePos(q + chunkSize);
}

// Finds the data chunk; only a "fact" chunk may stand before it.
int ReadDataChunkHeader(gCStream* stream, uint32_t& dataSize) {
    uint32_t tag = 0;
    if (int r = stream->ReadUint32Flip(tag))
        return r;
    if (tag == kFact) {
        uint32_t factSize = 0;
        int r = stream->ReadUint32(factSize);
        if (!r) r = SkipWithin(stream, factSize);
        if (!r) r = ExpectTag(stream, kData);
        if (r)
            return r;
    } else if (tag != kData) {
        return kErrInvalidFile;
    }
    if (int r = stream->ReadUint32(dataSize))
        return r;
    // Sizes above INT32_MAX are refused because the callers turn them into int frame counts and
    // lengths.
    const bool fits = stream->GetFilePos() + int64_t(dataSize) <= stream->Length() && dataSize <= INT32_MAX;
    return fits ? kErrNone : kErrInvalidFile;
}

} // namespace

int CSoundIO::ReadSound(gCStream* stream, CSound* sound) {
    if (!stream || stream->Length() - stream->GetFilePos() < kMinFileBytes)
        return kErrInvalidFile;
    const int64_t start = stream->GetFilePos();
    uint32_t tag = 0;
    if (int r = stream->ReadUint32Flip(tag))
        return r;
    // Goes back over the peeked tag, since ReadWAVHeader reads RIFF itself.
    if (int r = stream->SetFilePos(start))
        return r;
    return tag == kRiff ? ReadWAV(stream, sound) : kErrNotImplemented;
}

int CSoundIO::ReadSound(CMemBlock& block, CSound* sound) {
    gCMemFile file(&block);
    return ReadSound(&file, sound);
}

int CSoundIO::ReadWAVHeader(gCStream* stream, CSound* sound, uint32_t& size) {
    const int64_t p = stream->GetFilePos();
    const int64_t length = stream->Length();
    if (length - p < kMinFileBytes)
        return kErrInvalidFile;
    if (int r = ExpectTag(stream, kRiff))
        return r;
    uint32_t riffSize = 0;
    if (int r = stream->ReadUint32(riffSize))
        return r;
    if (int64_t(riffSize) > length - p - 4)
        return kErrInvalidFile;
    if (int r = ExpectTag(stream, kWave))
        return r;
    WaveFormat format;
    if (int r = ReadFormatChunk(stream, format))
        return r;
    uint32_t dataSize = 0;
    if (int r = ReadDataChunkHeader(stream, dataSize))
        return r;
    // Comes after both chunks have passed, with 0 frames: this sets the frame size that ReadWAV
    // needs to turn bytes into frames.
    if (int r = sound->Create(format.nBits, format.nChannels == 2, int(format.nRate), 0))
        return r;
    size = dataSize;
    return kErrNone;
}

int CSoundIO::ReadWAV(gCStream* stream, CSound* sound) {
    // Detaches an earlier stream: CSoundLock gives null for a sound that plays from a file, which
    // would end below as kErrOutOfMemory.
    sound->SetStreamSource(nullptr, 0, 0);
    uint32_t size = 0;
    if (int r = ReadWAVHeader(stream, sound, size))
        return r;
    // A partial frame at the end is dropped: 10 bytes at frame size 4 give 2 frames, so 8 bytes
    // are read.
    const int frames = int(size / uint32_t(sound->FrameSize()));
    if (int r = sound->SetSampleCount(frames))
        return r;
    // An empty data chunk is a valid sound; it returns before the lock, where null data would
    // count as an error.
    if (frames == 0)
        return kErrNone;
    CSoundLock lock(sound);
    if (!lock.Data())
        return kErrOutOfMemory;
    return stream->ReadBlock(lock.Data(), int64_t(frames) * sound->FrameSize());
}

int CSoundIO::SetSoundFile(gCStream* stream, CSound* sound) {
    sound->SetStreamSource(nullptr, 0, 0);
    uint32_t size = 0;
    if (int r = ReadWAVHeader(stream, sound, size))
        return r;
    // Must follow the header, which leaves the position at the first sample and, through Create,
    // resets the length that is set here.
    sound->SetStreamSource(stream, stream->GetFilePos(), int(size));
    return kErrNone;
}

int CSoundIO::SetSoundFilePCM(gCStream* stream, CSound* sound, int f16Bit, int stereo, int rate) {
    if (int r = sound->Create(f16Bit ? 16 : 8, stereo, rate, 0))
        return r;
    sound->SetStreamSource(stream, stream->GetFilePos(), 0);
    return kErrNone;
}

int CSoundIO::ReadPCM(const CMemBlock& block, int bits, int stereo, int rate, CSound* sound) {
    sound->SetStreamSource(nullptr, 0, 0);
    if (int r = sound->Create(bits, stereo, rate, 0))
        return r;
    // Rounds down to whole frames: 7 bytes of 16-bit mono give 3 frames, and 6 bytes are copied.
    const int frames = int(block.m_nCount / uint64_t(sound->FrameSize()));
    if (int r = sound->SetSampleCount(frames))
        return r;
    CSoundLock lock(sound);
    if (!lock.Data())
        return kErrOutOfMemory;
    std::memcpy(lock.Data(), block.m_pData, size_t(frames) * size_t(sound->FrameSize()));
    return kErrNone;
}

int CSoundIO::WriteWaveHeader(gCStream* stream, int rate, int f16Bit, int stereo, uint32_t dataSize,
                              int64_t* riffSizePos, int64_t* dataSizePos) {
    const uint16_t channels = stereo ? 2 : 1;
    const uint16_t bits = f16Bit ? 16 : 8;
    const uint16_t frameSize = uint16_t(channels * bits / 8);
    int r = stream->WriteBlock("RIFF", 4);
    if (!r && riffSizePos) *riffSizePos = stream->GetFilePos();
    // Counts everything after this field: 36 header bytes plus the data, so 1000 bytes of frames
    // give 1036. Each position is taken just before its field is written, 4 and 40 bytes from the
    // header's start, so a caller can return to fill in the sizes.
    if (!r) r = stream->WriteUint32(uint32_t(kHeaderBytes - 8) + dataSize);
    if (!r) r = stream->WriteBlock("WAVEfmt ", 8);
    if (!r) r = stream->WriteUint32(16);
    if (!r) r = stream->WriteUint16(kFormatPCM);
    if (!r) r = stream->WriteUint16(channels);
    if (!r) r = stream->WriteUint32(uint32_t(rate));
    if (!r) r = stream->WriteUint32(uint32_t(rate) * frameSize);
    if (!r) r = stream->WriteUint16(frameSize);
    if (!r) r = stream->WriteUint16(bits);
    if (!r) r = stream->WriteBlock("data", 4);
    if (!r && dataSizePos) *dataSizePos = stream->GetFilePos();
    if (!r) r = stream->WriteUint32(dataSize);
    return r;
}

int CSoundIO::WriteWAV(gCStream* stream, CSound* sound) {
    CSoundLock lock(sound);
    if (!lock.Data())
        return kErrOutOfMemory;
    const uint32_t dataSize = uint32_t(sound->Length() - sound->Length() % sound->FrameSize());
    // Create sets a length without resizing the block, so the length alone does not prove that the
    // bytes are there to write.
    if (dataSize > sound->Samples().m_nCount)
        return kErrBadParam;
    if (int r = WriteWaveHeader(stream, sound->Rate(), sound->Is16Bit(), sound->IsStereo(), dataSize))
        return r;
    return stream->WriteBlock(lock.Data(), dataSize);
}

int CSoundIO::WriteWAV(CMemBlock& block, CSound* sound) {
    gCMemFile file(&block);
    file.SetLength(0);
    int r = WriteWAV(&file, sound);
    // The stream grows its block ahead of the data; the caller gets the file only.
    if (!r && !block.Resize(uint64_t(file.Length()), 0))
        r = kErrOutOfMemory;
    return r;
}
