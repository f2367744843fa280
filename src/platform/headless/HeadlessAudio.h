#pragma once
#include "platform/PlatformAudio.h"

namespace platform {

// A machine without a sound device: playback is dropped and recording fails.
class HeadlessAudio : public PlatformAudio {
public:
    std::unique_ptr<AudioOutput> OpenOutput(const AudioFormat&, AudioOutput::Refill) override { return nullptr; }
    std::unique_ptr<AudioInput> OpenInput(const AudioFormat&, size_t, AudioInput::Consume) override { return nullptr; }
};

} // namespace platform
