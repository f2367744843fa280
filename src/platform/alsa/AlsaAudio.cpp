#include "platform/alsa/AlsaAudio.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

// How long a stream thread waits for the device before it looks at its stop flag.
constexpr int kWaitMs = 50;
// Latency asked of the device: short enough for interface sounds.
constexpr unsigned kLatencyMicros = 100000;

// Without a sound card the library would print its complaints on stderr.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// The device opened without blocking and set up for interleaved frames; null
// when there is no such device or it refuses the format.
snd_pcm_t* OpenPcm(snd_pcm_stream_t direction, const AudioFormat& format) {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", direction, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    const snd_pcm_format_t sampleFormat = format.nBits == 16 ? SND_PCM_FORMAT_S16_LE
                                          : format.fUnsigned ? SND_PCM_FORMAT_U8
                                                             : SND_PCM_FORMAT_S8;
    if (snd_pcm_set_params(pcm, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(format.nChannels),
                           unsigned(format.nRate), 1, kLatencyMicros) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

// The part both directions share: the device, the frame size and the thread
// that talks to the device; only that thread calls into the device until it
// has been joined.
class AlsaStream {
protected:
    AlsaStream(snd_pcm_t* pcm, int frameBytes) : m_pPcm(pcm), m_nFrameBytes(frameBytes) {}
    // The derived stream has joined its thread by now.
    ~AlsaStream() { snd_pcm_close(m_pPcm); }

    template <class Loop> void Launch(Loop loop) {
        if (!m_Thread.joinable())
            m_Thread = std::thread(loop);
    }
    void Join() {
        m_fStop = true;
        WakeUp();
        if (m_Thread.joinable())
            m_Thread.join();
        snd_pcm_drop(m_pPcm);
    }
    virtual void WakeUp() {}

    // Moves frames to or from the device until all are done or the stream
    // stops; false when the device failed for good.
    template <class Transfer> bool TransferAll(unsigned char* data, snd_pcm_uframes_t frames, Transfer transfer) {
        while (frames > 0 && !m_fStop) {
            snd_pcm_sframes_t n = transfer(m_pPcm, data, frames);
            if (n == -EAGAIN) {
                snd_pcm_wait(m_pPcm, kWaitMs);
                continue;
            }
            if (n < 0) {
                if (snd_pcm_recover(m_pPcm, int(n), 1) < 0)
                    return false;
                continue;
            }
            data += n * m_nFrameBytes;
            frames -= snd_pcm_uframes_t(n);
        }
        return true;
    }

    snd_pcm_t* m_pPcm;
    int m_nFrameBytes;
    std::atomic<bool> m_fStop{false};
    std::thread m_Thread;
};

class AlsaOutput : public AudioOutput, private AlsaStream {
public:
    AlsaOutput(snd_pcm_t* pcm, int frameBytes, Refill refill) : AlsaStream(pcm, frameBytes), m_Refill(std::move(refill)) {}
    ~AlsaOutput() override { Join(); }

    int Enqueue(AudioBuffer* buffer) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Queue.push_back(buffer);
        m_Ready.notify_one();
        return 0;
    }
    int Start() override {
        Launch([this] { Run(); });
        return 0;
    }
    void StopNow() override { Join(); }

private:
    void WakeUp() override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Ready.notify_one();
    }
    AudioBuffer* NextBuffer() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Ready.wait(lock, [this] { return m_fStop || !m_Queue.empty(); });
        if (m_fStop)
            return nullptr;
        AudioBuffer* buffer = m_Queue.front();
        m_Queue.pop_front();
        return buffer;
    }
    void Run() {
        auto write = [](snd_pcm_t* pcm, unsigned char* p, snd_pcm_uframes_t n) { return snd_pcm_writei(pcm, p, n); };
        while (AudioBuffer* buffer = NextBuffer()) {
            if (!TransferAll(buffer->pData.get(), buffer->nBytes / size_t(m_nFrameBytes), write))
                return;
            if (!m_fStop)
                m_Refill(*buffer);
        }
    }

    Refill m_Refill;
    std::mutex m_Mutex;
    std::condition_variable m_Ready;
    std::deque<AudioBuffer*> m_Queue;
};

class AlsaInput : public AudioInput, private AlsaStream {
public:
    AlsaInput(snd_pcm_t* pcm, int frameBytes, size_t blockBytes, Consume consume)
        : AlsaStream(pcm, frameBytes), m_Block(blockBytes - blockBytes % size_t(frameBytes)),
          m_Consume(std::move(consume)) {}
    ~AlsaInput() override { Join(); }

    int Start() override {
        if (m_Block.empty())
            return 1;
        Launch([this] { Run(); });
        return 0;
    }
    void StopNow() override { Join(); }

private:
    void Run() {
        auto read = [](snd_pcm_t* pcm, unsigned char* p, snd_pcm_uframes_t n) { return snd_pcm_readi(pcm, p, n); };
        while (!m_fStop) {
            if (!TransferAll(m_Block.data(), m_Block.size() / size_t(m_nFrameBytes), read))
                return;
            if (!m_fStop)
                m_Consume(m_Block.data(), m_Block.size());
        }
    }

    std::vector<unsigned char> m_Block;
    Consume m_Consume;
};

} // namespace

AlsaAudio::AlsaAudio() {
    snd_lib_error_set_handler(QuietAlsaErrors);
}

std::unique_ptr<AudioOutput> AlsaAudio::OpenOutput(const AudioFormat& format, AudioOutput::Refill refill) {
    snd_pcm_t* pcm = OpenPcm(SND_PCM_STREAM_PLAYBACK, format);
    if (!pcm)
        return nullptr;
    return std::make_unique<AlsaOutput>(pcm, format.FrameBytes(), std::move(refill));
}

std::unique_ptr<AudioInput> AlsaAudio::OpenInput(const AudioFormat& format, size_t blockBytes,
                                                 AudioInput::Consume consume) {
    snd_pcm_t* pcm = OpenPcm(SND_PCM_STREAM_CAPTURE, format);
    if (!pcm)
        return nullptr;
    return std::make_unique<AlsaInput>(pcm, format.FrameBytes(), blockBytes, std::move(consume));
}

} // namespace platform
