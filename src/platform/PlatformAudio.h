#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Linear PCM, interleaved channels, one frame per packet.
struct AudioFormat {
    int nRate = 22000;
    int nBits = 16;      // 8 or 16
    int nChannels = 1;   // 1 or 2
    bool fUnsigned = false; // 8-bit WAV samples are unsigned, 16-bit ones signed
    int FrameBytes() const { return nChannels * nBits / 8; }
};

// One buffer of an output stream: the owner fills data and sets nBytes
// before enqueuing it.
struct AudioBuffer {
    explicit AudioBuffer(size_t capacity) : nCapacity(capacity), pData(new unsigned char[capacity]()) {}
    size_t nCapacity;
    size_t nBytes = 0;
    std::unique_ptr<unsigned char[]> pData;
};

// A playing stream fed through a queue of buffers. When a buffer has been
// handed to the device, the refill callback gets it back on the stream's own
// thread; the callback fills it again and enqueues it, or leaves it.
class AudioOutput {
public:
    using Refill = std::function<void(AudioBuffer& buffer)>;
    virtual ~AudioOutput() = default;
    // 0, or non-zero when the stream cannot take the buffer.
    virtual int Enqueue(AudioBuffer* buffer) = 0;
    virtual int Start() = 0;
    // Stops at once; returns only when no callback is running or will run.
    virtual void StopNow() = 0;
};

// A recording stream: the consume callback gets each block of captured
// frames on the stream's own thread.
class AudioInput {
public:
    using Consume = std::function<void(const void* data, size_t bytes)>;
    virtual ~AudioInput() = default;
    virtual int Start() = 0;
    // Stops at once; returns only when no callback is running or will run.
    virtual void StopNow() = 0;
};

// The sound device, as the backend hands it out (PlatformBackend::Audio).
// Opening returns null when there is no device (a machine without sound):
// playback is then dropped and recording fails.
class PlatformAudio {
public:
    virtual ~PlatformAudio() = default;
    virtual std::unique_ptr<AudioOutput> OpenOutput(const AudioFormat& format, AudioOutput::Refill refill) = 0;
    virtual std::unique_ptr<AudioInput> OpenInput(const AudioFormat& format, size_t blockBytes,
                                                  AudioInput::Consume consume) = 0;
};

} // namespace platform
