/*
 * Tests sounds from file to device: reading and writing WAV and raw data, playback through the
 * audio manager, recording, and loading sounds from resource files. FakeAudio takes the place of
 * the sound device. The manager opens an output on it and queues buffers, and the test plays them
 * one by one, each time calling the refill callback that may queue the buffer again. Many sounds
 * hold their frame number in the left sample, so the bytes collected show exactly which frames
 * were played. Everything runs on the test's own thread, except in the test of sound ids.
 */
#include "TestApp.h"
#include "TrfTestFiles.h"
#include "base/ErrorCodes.h"
#include "base/CMemBlock.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "framework/CPlatformAudioManager.h"
#include "framework/CSound.h"
#include "framework/CSoundIO.h"
#include "framework/ErrorReport.h"
#include "platform/PlatformBackend.h"
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A sound device that plays nothing by itself: the test pulls each queued
// buffer, which calls the instance back at once, as the device thread would.
class FakeAudio : public platform::PlatformAudio {
public:
    class Output : public platform::AudioOutput {
    public:
        Output(FakeAudio& owner, platform::AudioFormat format, Refill refill)
            : m_Owner(owner), m_Format(format), m_Refill(std::move(refill)) {}
        // The owner's list therefore holds only living outputs, and the owner must outlive them
        // all.
        ~Output() override { std::erase(m_Owner.m_apOutputs, this); }
        int Enqueue(platform::AudioBuffer* buffer) override {
            // The buffer still belongs to the caller; only its address is queued here.
            m_aQueue.push_back(buffer);
            return 0;
        }
        int Start() override { return 0; }
        void StopNow() override { ++m_Owner.m_nStops; }
        // Plays the first queued buffer; false when none is queued.
        bool PlayNext() {
            if (m_aQueue.empty())
                return false;
            platform::AudioBuffer* buffer = m_aQueue.front();
            // Taken off the queue before the callback runs, because the callback may queue the
            // same buffer again.
            m_aQueue.erase(m_aQueue.begin());
            // Copied before the refill, which may overwrite the buffer with the next samples.
            m_aPlayed.insert(m_aPlayed.end(), buffer->pData.get(), buffer->pData.get() + buffer->nBytes);
            m_Refill(*buffer);
            return true;
        }
        FakeAudio& m_Owner;
        platform::AudioFormat m_Format;
        Refill m_Refill;
        std::vector<platform::AudioBuffer*> m_aQueue;
        Bytes m_aPlayed;
    };

    class Input : public platform::AudioInput {
    public:
        explicit Input(Consume consume) : m_Consume(std::move(consume)) {}
        int Start() override { return 0; }
        void StopNow() override {}
        Consume m_Consume;
    };

    // Puts itself in as the backend's sound device, so a headless backend must already be
    // installed; the destructor takes it out again.
    FakeAudio() { platform::PlatformBackend::Get().UseAudio(this); }
    ~FakeAudio() override { platform::PlatformBackend::Get().UseAudio(nullptr); }

    std::unique_ptr<platform::AudioOutput> OpenOutput(const platform::AudioFormat& format,
                                                      platform::AudioOutput::Refill refill) override {
        if (m_fNoDevice)
            return nullptr;
        auto output = std::make_unique<Output>(*this, format, std::move(refill));
        // The caller owns the output. This plain pointer lets the test reach it and is removed by
        // the output's destructor.
        m_apOutputs.push_back(output.get());
        return output;
    }
    std::unique_ptr<platform::AudioInput> OpenInput(const platform::AudioFormat& format, size_t,
                                                    platform::AudioInput::Consume consume) override {
        if (m_fNoDevice)
            return nullptr;
        m_InputFormat = format;
        auto input = std::make_unique<Input>(std::move(consume));
        // Valid only as long as the recording keeps the input it was given.
        m_pInput = input.get();
        return input;
    }
    // Plays everything the output queues until it stops queueing (or max buffers).
    Bytes PlayOut(Output* output, int max = 1000) {
        // A sound that loops forever queues a buffer after each one played, so max is what ends
        // this loop. The result holds everything played since the output was opened, not just in
        // this call.
        for (int i = 0; i < max && output->PlayNext(); ++i) {}
        return output->m_aPlayed;
    }

    bool m_fNoDevice = false;
    std::vector<Output*> m_apOutputs;
    Input* m_pInput = nullptr;
    platform::AudioFormat m_InputFormat;
    int m_nStops = 0;
};

// Low byte first, as WAV files store numbers: 0x1234 is written as 0x34, 0x12.
void Put16(Bytes& b, unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A WAV file; each field can be set wrong on purpose.
struct Wav {
    // The defaults describe a valid 16-bit mono file: 8 data bytes at 2 bytes a frame make 4
    // frames. A test changes only the fields it is about, and Build writes them without checking.
    unsigned nTag = 1, nChannels = 1, nBits = 16, nAlign = 2;
    uint32_t nRate = 22050;
    uint32_t nFmtSize = 16;
    const char* pszExtraChunk = nullptr; // a chunk before "data"
    Bytes aData = Bytes(8, 0x11);
    int64_t nDataSize = -1; // -1: the data's length
    int64_t nRiffSize = -1; // -1: the right size

    Bytes Build() const {
        Bytes b;
        PutTag(b, "RIFF");
        // Holds the place of the RIFF size, which is known only when everything else has been
        // written.
        Put32(b, 0);
        PutTag(b, "WAVE");
        PutTag(b, "fmt ");
        Put32(b, nFmtSize);
        Put16(b, nTag);
        Put16(b, nChannels);
        Put32(b, nRate);
        Put32(b, nRate * nAlign);
        Put16(b, nAlign);
        Put16(b, nBits);
        // A size below 16 only makes the header lie: all 16 bytes of the format are written
        // anyway.
        if (nFmtSize > 16)
            b.resize(b.size() + (nFmtSize - 16), 0);
        if (pszExtraChunk) {
            PutTag(b, pszExtraChunk);
            Put32(b, 4);
            // The value need not fit the data: a "fact" chunk saying 1000 still leaves the sound
            // at 4 frames.
            Put32(b, 1000);
        }
        PutTag(b, "data");
        Put32(b, nDataSize < 0 ? uint32_t(aData.size()) : uint32_t(nDataSize));
        b.insert(b.end(), aData.begin(), aData.end());
        // The RIFF size leaves out the first 8 bytes. The default file is 44 + 8 = 52 bytes long,
        // so it holds 44.
        const uint32_t riff = nRiffSize < 0 ? uint32_t(b.size() - 8) : uint32_t(nRiffSize);
        std::memcpy(&b[4], &riff, 4);
        return b;
    }
};

void Fill(gCMemFile& file, const Bytes& bytes) {
    file.WriteBlock(bytes.data(), (long long)bytes.size());
    // Writing leaves the position at the end, and the readers start from where the file stands.
    file.Rewind();
}

Bytes Contents(gCStream& stream) {
    // The whole stream is read from its start, wherever it stood, and is left at its end.
    Bytes b(size_t(stream.Length()));
    stream.Rewind();
    stream.ReadBlock(b.data(), (long long)b.size());
    return b;
}

uint32_t At32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    // Copied byte by byte because the offset need not be aligned. The four bytes must lie within
    // the vector.
    std::memcpy(&v, &b[at], 4);
    return v;
}

// A 16-bit stereo sound whose frame i holds i in its left sample.
void MakeCountingSound(CSound& sound, int frames) {
    sound.Create(16, 1, 22050, 0);
    // With no samples at creation, this call makes the room that the loop below fills, so it must
    // come first.
    ASSERT_EQ(sound.SetSampleCount(frames), 0);
    int16_t* s = reinterpret_cast<int16_t*>(sound.Samples().m_pData);
    for (int i = 0; i < frames; ++i) {
        // Left and right samples alternate. Up to 32768 frames the index fits a 16-bit sample.
        s[2 * i] = int16_t(i);
        s[2 * i + 1] = 0;
    }
}

// The left samples of played 16-bit stereo frames.
std::vector<int> LeftSamples(const Bytes& played) {
    std::vector<int> left;
    // Four bytes make one stereo frame, and a partial frame at the end is dropped. The cast to 16
    // bits restores the sign of the joined bytes.
    for (size_t at = 0; at + 4 <= played.size(); at += 4)
        left.push_back(int16_t(played[at] | played[at + 1] << 8));
    return left;
}

// Both ends are included: Span(0, 997) has 998 values.
std::vector<int> Span(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() { m_pApp = new TestApp; }
    platform::HeadlessBackend& m_Backend = UseHeadlessBackend(); // before the fake sound device goes in
    // A plain pointer, so that a test can delete the application early to see what happens without
    // one. It must then set the pointer to null, because the destructor deletes it too.
    TestApp* m_pApp = nullptr;
    // Stays above the manager, so that it is destroyed after it: outputs take themselves off this
    // object's list as they go.
    FakeAudio m_Audio;
    CSound m_Sound;
    CPlatformAudioManager m_Manager; // destroyed first: it stops every instance
    ~AudioTest() override {
        // Instances are stopped while the application and the sounds still exist.
        m_Manager.AbortAll();
        delete m_pApp;
    }
};

TEST(MusicTest, SemitonesScaleTheSpeed) {
    EXPECT_EQ(CMusic::FrequencyMultiplier(CMusic::kOwnPitch), 1.0f);
    // Twelve semitones are an octave, so the factor is 2 to the power 12/12, or 2, and going down
    // twelve gives a half. The sound's own pitch is exactly 1, without rounding.
    EXPECT_NEAR(CMusic::FrequencyMultiplier(CMusic::ENote(12)), 2.0, 1e-7);
    EXPECT_NEAR(CMusic::FrequencyMultiplier(CMusic::ENote(-12)), 0.5, 1e-7);
}

// Sounds made on several threads at once still get ids of their own.
TEST(SoundIdTest, SoundsMadeOnManyThreadsAtOnceGetDistinctIds) {
    constexpr int kThreads = 8, kEach = 200;
    // The outer vector has its full size before any thread starts, and each thread adds only to
    // its own inner vector, so no lock is needed.
    std::vector<std::vector<int>> ids(kThreads);
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing t.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&ids, t] {
            for (int i = 0; i < kEach; ++i)
                ids[t].push_back(CSound().ID());
        });
    // All threads must have ended before their lists are read.
    for (std::thread& thread : threads)
        thread.join();
    std::set<int> distinct;
    for (const std::vector<int>& some : ids)
        distinct.insert(some.begin(), some.end());
    EXPECT_EQ(distinct.size(), size_t(kThreads * kEach));
}

TEST_F(AudioTest, WavHeaders) {
    // The last three fields count only when the result is 0; a refused file ends its case early.
    struct Case {
        const char* name;
        Wav wav;
        int result, bits16 = 0, stereo = 0, frames = 0;
    };
    // Starts from a valid file and applies one change, so a refusal can be traced to that change.
    auto with = [](auto change) { Wav w; change(w); return w; };
    // With 0 bits the depth comes from the block align: one byte for one channel is 8-bit, while
    // one byte shared by two channels fits no supported depth. Where a larger frame is tested, the
    // data is resized to whole frames (9 bytes for 24-bit, 12 for six channels), so that the
    // format alone is at fault.
    const Case cases[] = {
        {"16-bit mono", Wav{}, 0, 1, 0, 4},
        {"16-bit stereo", with([](Wav& w) { w.nChannels = 2; w.nAlign = 4; }), 0, 1, 1, 2},
        {"8-bit mono", with([](Wav& w) { w.nBits = 8; w.nAlign = 1; }), 0, 0, 0, 8},
        {"8-bit stereo", with([](Wav& w) { w.nBits = 8; w.nChannels = 2; }), 0, 0, 1, 4},
        {"fact chunk", with([](Wav& w) { w.pszExtraChunk = "fact"; }), 0, 1, 0, 4},
        {"format extension skipped", with([](Wav& w) { w.nFmtSize = 18; }), 0, 1, 0, 4},
        {"bits 0, align 1, mono", with([](Wav& w) { w.nBits = 0; w.nAlign = 1; }), 0, 0, 0, 8},
        {"bits 0, align 1, stereo", with([](Wav& w) { w.nBits = 0; w.nAlign = 1; w.nChannels = 2; }), kErrInvalidFile},
        {"LIST chunk", with([](Wav& w) { w.pszExtraChunk = "LIST"; }), kErrInvalidFile},
        {"float format", with([](Wav& w) { w.nTag = 3; }), kErrInvalidFile},
        {"extensible format", with([](Wav& w) { w.nTag = 0xFFFE; }), kErrInvalidFile},
        {"24-bit", with([](Wav& w) { w.nBits = 24; w.nAlign = 3; w.aData.resize(9); }), kErrInvalidFile},
        {"six channels", with([](Wav& w) { w.nChannels = 6; w.nAlign = 12; w.aData.resize(12); }), kErrInvalidFile},
        {"odd block align", with([](Wav& w) { w.nAlign = 3; }), kErrInvalidFile},
        {"block align 0", with([](Wav& w) { w.nAlign = 0; }), kErrInvalidFile},
        {"rate 0", with([](Wav& w) { w.nRate = 0; }), kErrInvalidFile},
        {"rate above the largest int", with([](Wav& w) { w.nRate = 0x80000000u; }), kErrInvalidFile},
        // Bits times channels of the largest fields would overflow an int.
        {"bits and channels at their largest",
         with([](Wav& w) { w.nBits = 0xFFFF; w.nChannels = 0xFFFF; w.nAlign = 0xFFFF; }), kErrInvalidFile},
        {"format chunk too short", with([](Wav& w) { w.nFmtSize = 12; }), kErrInvalidFile},
        {"data larger than the file", with([](Wav& w) { w.nDataSize = 9; }), kErrInvalidFile},
        {"RIFF larger than the file", with([](Wav& w) { w.nRiffSize = 100; }), kErrInvalidFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCMemFile file;
        Fill(file, c.wav.Build());
        CSound sound;
        ASSERT_EQ(sound.ReadSound(&file), c.result);
        if (c.result)
            continue;
        EXPECT_EQ(sound.Is16Bit(), c.bits16);
        EXPECT_EQ(sound.IsStereo(), c.stereo);
        EXPECT_EQ(sound.Rate(), 22050);
        // Length is in bytes: the 16-bit stereo case has 8 bytes at 4 a frame, which makes 2
        // frames.
        EXPECT_EQ(sound.Length() / sound.FrameSize(), c.frames);
        EXPECT_EQ(Bytes(sound.Samples().m_pData, sound.Samples().m_pData + 8), c.wav.aData);
    }
}

TEST_F(AudioTest, ShortAndForeignFiles) {
    const Bytes wav = Wav{}.Build();
    struct Case { const char* name; Bytes bytes; int result; };
    Bytes fact = [] { Wav w; w.pszExtraChunk = "fact"; return w.Build(); }();
    // The extra chunk's tag stands at offset 36 and its size at 40, which now reads 65535.
    std::memcpy(&fact[40], "\xFF\xFF\x00\x00", 4); // the fact chunk claims more than the file
    // 19 bytes are one too few for the smallest header accepted, and 30 bytes end inside the
    // format chunk. A file that is not RIFF at all gets a different code from a damaged one.
    const Case cases[] = {
        {"under 20 bytes", Bytes(wav.begin(), wav.begin() + 19), kErrInvalidFile},
        {"cut short", Bytes(wav.begin(), wav.begin() + 30), kErrInvalidFile},
        {"fact chunk beyond the end", fact, kErrInvalidFile},
        {"not RIFF", [&] { Bytes b = wav; std::memcpy(b.data(), "FORM", 4); return b; }(), kErrNotImplemented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gCMemFile file;
        Fill(file, c.bytes);
        EXPECT_EQ(m_Sound.ReadSound(&file), c.result);
        EXPECT_EQ(m_Sound.Length(), 0);
    }
}

TEST_F(AudioTest, SoundOperationsNeedAnApplication) {
    delete m_pApp;
    // Keeps the fixture's destructor from deleting the application a second time.
    m_pApp = nullptr;
    gCMemFile file;
    Fill(file, Wav{}.Build());
    EXPECT_EQ(m_Sound.ReadSound(&file), kErrGeneric);
    EXPECT_EQ(m_Sound.SetSampleCount(10), kErrGeneric);
    EXPECT_EQ(m_Sound.Play(), -1);
    EXPECT_EQ(m_Sound.Busy(), 0);
}

TEST_F(AudioTest, FormatAndLength) {
    // A depth of 24 is not supported and ends up as 8-bit: two channels of one byte make a frame
    // of 2, so 10 frames take 20 bytes.
    m_Sound.Create(24, 1, 22050, 10);
    EXPECT_EQ(m_Sound.Is16Bit(), 0);
    EXPECT_EQ(m_Sound.FrameSize(), 2);
    EXPECT_EQ(m_Sound.Length(), 20);

    m_Sound.Create(16, 0, 22050, 0);
    // 22050 mono frames of 2 bytes are 44100 bytes, and at this rate they last one second.
    ASSERT_EQ(m_Sound.SetSampleCount(22050), 0);
    EXPECT_EQ(m_Sound.Length(), 44100);
    EXPECT_EQ(m_Sound.SampleTime(), 1000u);
    // The same 44100 bytes now count as 11025 stereo frames of 4 bytes, and the change to 8-bit
    // keeps those frames at 2 bytes each.
    ASSERT_EQ(m_Sound.SetStereo(1), 0); // keeps the bytes
    EXPECT_EQ(m_Sound.Length(), 44100);
    ASSERT_EQ(m_Sound.SetBitDepth(8), 0); // keeps the frames
    EXPECT_EQ(m_Sound.Length(), 11025 * 2);
    // 200 ms at 22050 frames a second are 4410 frames, or 8820 bytes.
    ASSERT_EQ(m_Sound.SetSampleTime(200), 0);
    EXPECT_EQ(m_Sound.Length(), 4410 * 2);
    EXPECT_EQ(m_Sound.Samples().m_nCount, 8820u);
}

TEST_F(AudioTest, WriteWavDropsAPartialFrame) {
    m_Sound.Create(8, 0, 8000, 0);
    ASSERT_EQ(m_Sound.SetSampleCount(5), 0);
    ASSERT_EQ(m_Sound.SetStereo(1), 0); // 5 bytes: two frames and a half
    gCMemFile file;
    ASSERT_EQ(CSoundIO::WriteWAV(&file, &m_Sound), 0);
    const Bytes b = Contents(file);
    // Two whole stereo frames are 4 bytes behind a 44-byte header. The RIFF size is thus 40, the
    // data size 4, and the byte rate 8000 times 2.
    ASSERT_EQ(b.size(), 48u);
    EXPECT_EQ(At32(b, 4), 40u);
    EXPECT_EQ(At32(b, 40), 4u);
    EXPECT_EQ(At32(b, 28), 16000u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
}

TEST_F(AudioTest, EightBitSamplesPlayUnsignedAndUnchanged) {
    Wav wav;
    wav.nBits = 8;
    wav.nAlign = 1;
    wav.aData.clear();
    // Steps of 7 wrap around modulo 256 and reach every byte value within the 600 samples, so a
    // shift or a change of sign would show.
    for (int i = 0; i < 600; ++i)
        wav.aData.push_back((unsigned char)(i * 7));
    gCMemFile file;
    Fill(file, wav.Build());
    ASSERT_EQ(m_Sound.ReadSound(&file), 0);
    ASSERT_GE(m_Manager.Play(&m_Sound, CMusic::kOwnPitch), 0);
    ASSERT_EQ(m_Audio.m_apOutputs.size(), 1u);
    FakeAudio::Output* out = m_Audio.m_apOutputs[0];
    EXPECT_TRUE(out->m_Format.fUnsigned);
    EXPECT_EQ(out->m_Format.nBits, 8);
    // A mono 8-bit frame is one byte, so the last two frames held back are the last two bytes.
    EXPECT_EQ(m_Audio.PlayOut(out), Bytes(wav.aData.begin(), wav.aData.end() - 2));

    // No instance may still be playing the samples when they are overwritten.
    m_Manager.AbortAll();
    m_Sound.Zero(); // silence of unsigned samples is the middle value
    EXPECT_EQ((unsigned char)m_Sound.Samples().m_pData[0], 0x80);
}

TEST_F(AudioTest, PlaysAllButTheLastTwoFramesPerLoop) {
    MakeCountingSound(m_Sound, 1000);
    const std::vector<int> once = Span(0, 997);
    struct Case { int loops; int passes; };
    for (Case c : {Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.loops);
        const int id = m_Manager.Loop(&m_Sound, c.loops, CMusic::kOwnPitch);
        ASSERT_GE(id, 0);
        FakeAudio::Output* out = m_Audio.m_apOutputs.back();
        EXPECT_FALSE(out->m_Format.fUnsigned);
        EXPECT_EQ(out->m_Format.nChannels, 2);
        std::vector<int> expected;
        // Each pass leaves out the last two frames, not just the final pass: three loops give 0 to
        // 997 three times over.
        for (int i = 0; i < c.passes; ++i)
            expected.insert(expected.end(), once.begin(), once.end());
        EXPECT_EQ(LeftSamples(m_Audio.PlayOut(out)), expected);
        // A finished instance is no longer busy, yet it stays in the manager until the garbage
        // collection removes it.
        EXPECT_EQ(m_Manager.Busy(id), 0);
        m_Manager.GarbageCollection();
        EXPECT_EQ(m_Manager.InstanceCount(), 0);
    }
}

TEST_F(AudioTest, LoopForeverUntilAborted) {
    MakeCountingSound(m_Sound, 1000);
    const int id = m_Manager.Loop(&m_Sound, -1, CMusic::kOwnPitch);
    FakeAudio::Output* out = m_Audio.m_apOutputs.back();
    // The sound never ends by itself, so playing is limited to 40 buffers. One pass of 998 frames
    // fits a buffer and each pass starts a new one, which gives 40 times 998 samples.
    const std::vector<int> left = LeftSamples(m_Audio.PlayOut(out, 40));
    ASSERT_EQ(left.size(), 40u * 998);
    EXPECT_EQ(std::vector<int>(left.end() - 998, left.end()), Span(0, 997));
    EXPECT_EQ(m_Manager.Busy(&m_Sound), 1);
    // The collection must leave an instance that is still playing.
    m_Manager.GarbageCollection();
    EXPECT_EQ(m_Manager.InstanceCount(), 1);
    // Aborting removes the instance at once, without a collection: its output is stopped once and
    // destroyed.
    m_Manager.Abort(id);
    EXPECT_EQ(m_Manager.InstanceCount(), 0);
    EXPECT_TRUE(m_Audio.m_apOutputs.empty());
    EXPECT_EQ(m_Audio.m_nStops, 1);
}

TEST_F(AudioTest, LongSoundsFillBothBuffers) {
    MakeCountingSound(m_Sound, 3000); // 16-bit stereo: 1024 frames a buffer
    m_Manager.Play(&m_Sound, CMusic::kOwnPitch);
    FakeAudio::Output* out = m_Audio.m_apOutputs.back();
    // Both buffers are queued before any has been played. At 4 bytes a frame 4096 bytes hold 1024
    // frames, so the 2998 frames played take three fillings: 1024, 1024 and 950.
    ASSERT_EQ(out->m_aQueue.size(), 2u);
    EXPECT_EQ(out->m_aQueue[0]->nBytes, 4096u);
    EXPECT_EQ(out->m_aQueue[1]->nBytes, 4096u);
    EXPECT_EQ(LeftSamples(m_Audio.PlayOut(out)), Span(0, 2997));
}

TEST_F(AudioTest, AbortAndCleanUpChooseTheirInstances) {
    MakeCountingSound(m_Sound, 1000);
    CSound other;
    MakeCountingSound(other, 1000);
    const int a = m_Manager.Play(&m_Sound, CMusic::kOwnPitch);
    const int b = m_Manager.Loop(&other, -1, CMusic::kOwnPitch);
    const int c = m_Manager.Play(&other, CMusic::kOwnPitch);
    // Outputs are listed in the order they were opened, so the first belongs to a.
    m_Audio.PlayOut(m_Audio.m_apOutputs[0]); // a plays to its end
    EXPECT_EQ(m_Manager.Busy(a), 0);
    EXPECT_EQ(m_Manager.Busy(&m_Sound), 0);
    EXPECT_EQ(m_Manager.Busy(b), 1);
    m_Manager.GarbageCollection();
    EXPECT_EQ(m_Manager.InstanceCount(), 2);
    // An id ends just that instance, even though b plays the same sound. Aborting by sound ends
    // whatever still plays it, which must happen before the local sound goes out of scope.
    m_Manager.Abort(c);
    EXPECT_EQ(m_Manager.Busy(b), 1);
    EXPECT_EQ(m_Manager.InstanceCount(), 1);
    m_Manager.Abort(&other);
    EXPECT_EQ(m_Manager.InstanceCount(), 0);
}

TEST_F(AudioTest, StreamedSoundPlaysFromItsFile) {
    Wav wav;
    wav.nChannels = 2;
    wav.nAlign = 4;
    wav.aData.clear();
    for (int i = 0; i < 300; ++i) {
        Put16(wav.aData, unsigned(i));
        Put16(wav.aData, 0);
    }
    gCMemFile file;
    Fill(file, wav.Build());
    // Only the header is read here: the samples start at offset 44 and are fetched during
    // playback, so the file has to stay alive until then. 300 frames of 4 bytes give the length of
    // 1200.
    ASSERT_EQ(m_Sound.SetSoundFile(&file), 0);
    EXPECT_EQ(m_Sound.DataOffset(), 44);
    EXPECT_EQ(m_Sound.Length(), 1200);
    m_Manager.Play(&m_Sound, CMusic::kOwnPitch);
    EXPECT_EQ(LeftSamples(m_Audio.PlayOut(m_Audio.m_apOutputs.back())), Span(0, 297));
}

TEST_F(AudioTest, RawPcm) {
    CMemBlock block;
    block.Resize(5, 1);
    std::memcpy(block.m_pData, "\x01\x02\x03\x04\x05", 5);
    // 16-bit mono frames take 2 bytes, so the fifth byte is half a frame and is dropped.
    ASSERT_EQ(CSoundIO::ReadPCM(block, 16, 0, 8000, &m_Sound), 0);
    EXPECT_EQ(m_Sound.Length(), 4); // whole frames only
    EXPECT_EQ(std::memcmp(m_Sound.Samples().m_pData, "\x01\x02\x03\x04", 4), 0);

    // Raw frames of unknown length play until the file ends.
    gCMemFile file;
    Bytes raw;
    for (int i = 0; i < 700; ++i) {
        Put16(raw, unsigned(i));
        Put16(raw, 0);
    }
    Fill(file, raw);
    // Without a known length the last two frames are not held back: all 700 are played, where a
    // sound of known length would stop at 697.
    ASSERT_EQ(CSoundIO::SetSoundFilePCM(&file, &m_Sound, 1, 1, 8000), 0);
    m_Manager.Play(&m_Sound, CMusic::kOwnPitch);
    EXPECT_EQ(LeftSamples(m_Audio.PlayOut(m_Audio.m_apOutputs.back())), Span(0, 699));
    EXPECT_EQ(m_Manager.Busy(&m_Sound), 0);
}

TEST_F(AudioTest, HigherNotesSkipFrames) {
    MakeCountingSound(m_Sound, 1002);
    m_Manager.Play(&m_Sound, CMusic::ENote(12));
    const std::vector<int> left = LeftSamples(m_Audio.PlayOut(m_Audio.m_apOutputs.back()));
    // An octave up moves two frames at a time. Of the 1002 frames 1000 can be played, which gives
    // frames 0, 2, 4 up to 998, or 500 samples.
    ASSERT_EQ(left.size(), 500u);
    EXPECT_EQ(left[1], 2);
    EXPECT_EQ(left.back(), 998);
}

TEST_F(AudioTest, WithoutADevicePlaybackIsDroppedAndRecordingFails) {
    m_Audio.m_fNoDevice = true;
    MakeCountingSound(m_Sound, 1000);
    // A negative id tells the caller that nothing is playing, and no instance is left after the
    // collection.
    EXPECT_EQ(m_Manager.Play(&m_Sound, CMusic::kOwnPitch), -1);
    EXPECT_EQ(m_Manager.Busy(&m_Sound), 0);
    m_Manager.GarbageCollection();
    EXPECT_EQ(m_Manager.InstanceCount(), 0);

    gCMemFile file;
    // The header is written before the device is opened, so a failed start still leaves 44 bytes
    // in the file.
    EXPECT_NE(m_Manager.StartRecording(&file, 8000, 0, 0), 0);
    EXPECT_EQ(file.Length(), 44); // the header with both sizes 0
    EXPECT_NE(m_Manager.StartRecording(nullptr, 8000, 0, 0), 0);
}

TEST_F(AudioTest, RecordingPatchesTheSizesAndReadsBack) {
    const ScratchFolder scratch;
    const std::string path = scratch / "recording.wav";
    scratch.Touch("recording.wav");
    gCString name;
    name.CopyStringUtf8(path);
    {
        gCFile file;
        ASSERT_EQ(file.Open(name, kOpenReadWrite), 0);
        ASSERT_EQ(m_Manager.StartRecording(&file, 8000, 0, 0), 0);
        EXPECT_TRUE(m_Audio.m_InputFormat.fUnsigned);
        EXPECT_EQ(m_Audio.m_InputFormat.nRate, 8000);
        const Bytes block(4096, 0x80);
        m_Audio.m_pInput->m_Consume(block.data(), 4096);
        // Together with the first block this makes 4096 + 3904 = 8000 bytes. The empty block after
        // it must add nothing.
        m_Audio.m_pInput->m_Consume(block.data(), 3904);
        m_Audio.m_pInput->m_Consume(block.data(), 0);
        // The sizes are complete only after the recording has stopped: 44 + 8000 = 8044 bytes in
        // the file, 8036 in the RIFF size and 8000 in the data size.
        ASSERT_EQ(m_Manager.StopRecording(), 0);
        const Bytes b = Contents(file);
        ASSERT_EQ(b.size(), 8044u);
        EXPECT_EQ(At32(b, 4), 8036u);
        EXPECT_EQ(At32(b, 40), 8000u);
        // Closed before the file is opened again for reading, so that the second open sees all
        // that was written.
        ASSERT_EQ(file.Close(), 0);
    }
    gCFile file;
    ASSERT_EQ(file.Open(name, kOpenReadOnly), 0);
    ASSERT_EQ(m_Sound.ReadSound(&file), 0);
    EXPECT_EQ(m_Sound.Length(), 8000);
    EXPECT_EQ(m_Sound.Rate(), 8000);
    EXPECT_EQ(m_Sound.Is16Bit(), 0);
    EXPECT_EQ(m_Sound.IsStereo(), 0);
    ASSERT_EQ(file.Close(), kErrNone);
}

TEST_F(AudioTest, ResourceRecordStartsWithItsSize) {
    const Bytes wav = Wav{}.Build();
    gCMemFile record;
    // The record holds the byte count first and the WAV file behind it. An empty record fails at
    // the count already, with the code of the read.
    record.WriteInt32(int(wav.size()));
    record.WriteBlock(wav.data(), (long long)wav.size());
    record.Rewind();
    EXPECT_EQ(m_Sound.ReadRecord(&record), 0);
    EXPECT_EQ(m_Sound.Length(), 8);

    gCMemFile empty;
    EXPECT_EQ(m_Sound.ReadRecord(&empty), kErrFileReadWrite);
}

// A main resource file with an 8-bit mono sound (id 10, "click") and a 16-bit
// stereo one (id 20, "chime") after a layout of the same id 20, and last a
// sound record cut off before its size.
class SoundResourceTest : public AudioTest {
protected:
    SoundResourceTest() {
        m_Click.nBits = 8;
        m_Click.nAlign = 1;
        m_Click.aData.clear();
        for (int i = 0; i < 300; ++i)
            m_Click.aData.push_back((unsigned char)(i * 3));
        m_Chime.nChannels = 2;
        m_Chime.nAlign = 4;
        m_Chime.aData.clear();
        for (int i = 0; i < 400; ++i) {
            Put16(m_Chime.aData, unsigned(i));
            Put16(m_Chime.aData, 0);
        }
        TrfBytes trf;
        // The layout shares id 20 with the chime and stands before it, so a search that looked at
        // ids alone would find the wrong record.
        trf.Record("wdgt", 20, u"layout", "WWWW")
            .Record("audi", 10, u"click", SoundData(m_Click.Build()))
            .Record("audi", 20, u"chime", SoundData(m_Chime.Build()))
            .Record("audi", 30, u"cut");
        const std::filesystem::path path = m_Folder / "system.trf";
        trf.WriteTo(path);
        gCString name;
        name.CopyStringUtf8(path.string());
        // Only the file is opened here; each test decides whether to build an index. A constructor
        // cannot use ASSERT, which returns from the function, so this is an EXPECT.
        EXPECT_EQ(m_pApp->MainResourceFile().Open(name, kOpenReadOnly), 0);
    }

    // An 'audi' record's data: the byte count, then the WAV file.
    static std::string SoundData(const Bytes& wav) {
        const int32_t count = int32_t(wav.size());
        return std::string(reinterpret_cast<const char*>(&count), 4) + std::string(wav.begin(), wav.end());
    }
    static gCString Name(const char* text) {
        gCString name;
        name.CopyString(text);
        return name;
    }
    static const std::vector<platform::HeadlessBackend::ShownAlert>& Alerts() {
        // The cast holds because the base fixture has installed the headless backend.
        return static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get()).Alerts();
    }
    // Plays the sound through the application's audio manager to its end.
    Bytes PlayedBy(CSound& sound) {
        // Exactly one new output must appear. Otherwise the result is empty and the caller's
        // comparison fails, instead of reading the output of an earlier sound.
        const size_t outputs = m_Audio.m_apOutputs.size();
        if (sound.Play() < 0 || m_Audio.m_apOutputs.size() != outputs + 1)
            return {};
        return m_Audio.PlayOut(m_Audio.m_apOutputs.back());
    }

    ScratchFolder m_Folder;
    Wav m_Click, m_Chime;
};

TEST_F(SoundResourceTest, LoadsByIdAndByNameAndPlays) {
    const Bytes clickPlayed(m_Click.aData.begin(), m_Click.aData.end() - 2);
    // The same lookups run twice, first with an empty index, where the records are walked, and
    // then with a built one. Both ways must give the same sounds.
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "walked");
        gCResourceIndex& index = m_pApp->MainResourceIndex();
        index.ClearContents();
        if (indexed) {
            ASSERT_EQ(index.SetupIndex(&m_pApp->MainResourceFile()), 0);
        }

        std::unique_ptr<CSound> click(CSound::CreateFromRes(10));
        ASSERT_TRUE(click);
        EXPECT_EQ(click->ResourceType(), gFourCC("audi"));
        EXPECT_EQ(click->ResourceName().Utf8(), "click");
        EXPECT_EQ(click->Is16Bit(), 0);
        EXPECT_EQ(click->IsStereo(), 0);
        EXPECT_EQ(PlayedBy(*click), clickPlayed);
        EXPECT_TRUE(m_Audio.m_apOutputs.back()->m_Format.fUnsigned);

        // The layout of the same id comes first; the walk passes over it.
        std::unique_ptr<CSound> chime(CSound::CreateFromRes(Name("chime"), &m_pApp->MainResourceFile()));
        ASSERT_TRUE(chime);
        EXPECT_EQ(chime->ResourceID(), 20u);
        EXPECT_EQ(chime->Is16Bit(), 1);
        EXPECT_EQ(chime->IsStereo(), 1);
        EXPECT_EQ(LeftSamples(PlayedBy(*chime)), Span(0, 397));

        // An existing sound takes another record; the walk wraps to the start.
        ASSERT_EQ(chime->GetFromRes(Name("click"), nullptr, nullptr), 0);
        EXPECT_EQ(chime->ResourceID(), 10u);
        EXPECT_EQ(PlayedBy(*chime), clickPlayed);
    }
    // A file of the caller's own, without an index.
    gCFile own;
    ASSERT_EQ(own.Open(m_pApp->MainResourceFile().FileName(), kOpenReadOnly), 0);
    CSound sound;
    // 400 stereo frames of 4 bytes make 1600. Id 20 again has to pass over the layout, here in a
    // file without any index.
    ASSERT_EQ(sound.GetFromRes(20, &own, nullptr), 0);
    EXPECT_EQ(sound.Length(), 1600);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(SoundResourceTest, FailuresLeaveNoSound) {
    ASSERT_EQ(m_pApp->MainResourceIndex().SetupIndex(&m_pApp->MainResourceFile()), 0);
    CSound sound;
    // A resource that does not exist is an ordinary result: the code says so and no alert is
    // shown.
    EXPECT_EQ(sound.GetFromRes(99, nullptr, nullptr), kErrResourceNotFound);
    EXPECT_EQ(sound.GetFromRes(Name("nothing"), nullptr, nullptr), kErrResourceNotFound);
    EXPECT_EQ(CSound::CreateFromRes(99), nullptr);
    EXPECT_TRUE(Alerts().empty());

    // The record ends where its size should be: reported, the read's code returned.
    EXPECT_EQ(sound.GetFromRes(30, nullptr, nullptr), kErrFileReadWrite);
    // One alert for one failed load. Its text names the resource error, although the caller gets
    // the code of the read.
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts().back().message, std::string(ErrorText(kErrResourceRead)) + "\nSound load size failed.");
    EXPECT_EQ(CSound::CreateFromRes(Name("cut")), nullptr);
    EXPECT_EQ(sound.Length(), 0);

    gCFile closed;
    // A file that was never opened is refused; only a null file falls back to the main one.
    EXPECT_EQ(sound.GetFromRes(10, &closed, nullptr), kErrInvalidFile);
    delete m_pApp;
    // Set to null for the fixture's destructor; without an application, creating a sound from a
    // resource gives null.
    m_pApp = nullptr;
    EXPECT_EQ(CSound::CreateFromRes(10), nullptr);
}

} // namespace
