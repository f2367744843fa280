#pragma once
#include "platform/PlatformAudio.h"

namespace platform {

// The desktop's sound device through ALSA ("default"). Each stream runs its
// own thread; without a sound card opening a stream gives null.
class AlsaAudio : public PlatformAudio {
public:
    AlsaAudio();
    std::unique_ptr<AudioOutput> OpenOutput(const AudioFormat& format, AudioOutput::Refill refill) override;
    std::unique_ptr<AudioInput> OpenInput(const AudioFormat& format, size_t blockBytes,
                                          AudioInput::Consume consume) override;
};

} // namespace platform
