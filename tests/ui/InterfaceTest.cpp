// The user interface's manager in a started application: the interface
// sounds, the stored switches, the agreement and the rasterize question.
#include "../app/AppTestSupport.h"
#include "app/CEULAPrompt.h"
#include "app/CHFMSound.h"
#include "app/CPV3PersistencyManager.h"
#include "framework/CSound.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// A sound device that takes every stream and plays none of it, so that a
// started sound stays busy.
class SilentAudio : public platform::PlatformAudio {
public:
    class Output : public platform::AudioOutput {
    public:
        // The buffer is neither played nor kept, and the refill callback given to OpenOutput is
        // dropped, so nothing here ever signals that a stream has ended.
        int Enqueue(platform::AudioBuffer*) override { return 0; }
        int Start() override { return 0; }
        void StopNow() override {}
    };
    // Construct this before Start(), as the tests do, so that the application comes up with the
    // device already in place. It is local to the test body and so destroyed before the fixture;
    // Output therefore keeps no pointer back to it.
    SilentAudio() { platform::PlatformBackend::Get().UseAudio(this); }
    ~SilentAudio() override { platform::PlatformBackend::Get().UseAudio(nullptr); }
    std::unique_ptr<platform::AudioOutput> OpenOutput(const platform::AudioFormat&,
                                                      platform::AudioOutput::Refill) override {
        ++m_nOpened;
        return std::make_unique<Output>();
    }
    std::unique_ptr<platform::AudioInput> OpenInput(const platform::AudioFormat&, size_t,
                                                    platform::AudioInput::Consume) override {
        return nullptr;
    }
    // Counts streams opened, not streams playing: an unchanged count shows that a request never
    // reached the device.
    int m_nOpened = 0;
};

// The application started with the user interface's manager.
class InterfaceTest : public StartedAppTest {
protected:
    // The maker has to be set before the test body calls Start(). It is static state, so the
    // destructor clears it for the tests that follow.
    InterfaceTest() { CHFMApp::SetUIMaker(&ZER3AVAzoride::Make); }
    ~InterfaceTest() override { CHFMApp::SetUIMaker(nullptr); }
    // Null when there is no manager or it is of another class. Sounds() dereferences the result
    // unchecked, so it is for use after Start() only.
    ZER3AVAzoride* UI() { return dynamic_cast<ZER3AVAzoride*>(m_cApp.UIManager()); }
    // Sends the number by address with its size, the value argument being the size; the other form
    // passes null data and the number itself as the value.
    static void Send(int32_t sound) { gCCmdTarget::SetUIData(CHFMSound::kIdPlaySound, &sound, sizeof sound); }
    CHFMSound& Sounds() { return *UI()->Sounds(); }
    // The sounds that play, by number.
    std::vector<int> Busy() {
        // Filled in ascending number, not in the order the sounds were started, so expected lists
        // must be sorted.
        std::vector<int> busy;
        for (int i = 0; i < Sounds().SoundCount(); ++i)
            if (Sounds().SoundAt(i) && Sounds().SoundAt(i)->Busy())
                busy.push_back(i);
        return busy;
    }
};

} // namespace

TEST_F(InterfaceTest, TheEightSoundsLoadAndEachNumberPlaysItsOwn) {
    SilentAudio audio;
    Start();
    ASSERT_NE(UI(), nullptr);
    EXPECT_EQ(gCCmdTarget::UIModule(), m_cApp.UIManager());
    ASSERT_EQ(Sounds().SoundCount(), CHFMSound::kSoundCount);
    for (int i = 0; i < CHFMSound::kSoundCount; ++i) {
        ASSERT_NE(Sounds().SoundAt(i), nullptr) << i;
        EXPECT_GT(Sounds().SoundAt(i)->Length(), 0) << i;
    }
    EXPECT_EQ(Sounds().SoundAt(-1), nullptr);
    EXPECT_EQ(Sounds().SoundAt(8), nullptr);

    Send(3);
    EXPECT_EQ(Busy(), std::vector<int>{3});
    EXPECT_EQ(audio.m_nOpened, 1);
    for (int32_t outside : {8, -1, 90000})
        Send(outside);
    EXPECT_EQ(audio.m_nOpened, 1) << "numbers outside 0..7 play nothing";
    Send(7);
    // Sound 3 is still busy because the silent device never finishes it, so both are listed.
    EXPECT_EQ(Busy(), (std::vector<int>{3, 7}));
}

// The sticker sheet's peel and drop send the number as the value.
TEST_F(InterfaceTest, ANumberSentAsTheValuePlaysItsSound) {
    SilentAudio audio;
    Start();
    gCCmdTarget::SetUIData(CHFMSound::kIdPlaySound, nullptr, 5);
    EXPECT_EQ(Busy(), std::vector<int>{5});
    // Shift binds tighter than or, so this is 4294967302, whose low 32 bits are 6. Cutting it to
    // 32 bits before the range check would start sound 6.
    gCCmdTarget::SetUIData(CHFMSound::kIdPlaySound, nullptr, int64_t(1) << 32 | 6);
    EXPECT_EQ(Busy(), std::vector<int>{5}) << "a value beyond the numbers plays nothing";
}

TEST_F(InterfaceTest, SoundsSwitchedOffPlayNothing) {
    SilentAudio audio;
    Start();
    UI()->SetInterfaceSounds(0);
    Send(3);
    EXPECT_EQ(audio.m_nOpened, 0);
    UI()->SetInterfaceSounds(1);
    Send(3);
    EXPECT_EQ(audio.m_nOpened, 1);
}

TEST_F(InterfaceTest, WithoutASoundDeviceSoundsAreDroppedSilently) {
    Start();
    Send(0);
    EXPECT_TRUE(Busy().empty());
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

TEST_F(InterfaceTest, TheStoredSwitchesAreReadAndWrittenBack) {
    // Written before Start() so that the starting application finds the record. The sounds are
    // stored as 0 and the agreement as 1, so a mix-up of the two would show.
    Write(m_folders.Config() + "/Pictova0Studio.prs",
          Record(ZER3AVAzoride::kPrefInterfaceSounds, Int32Bytes(0)) +
              Record(ZER3AVAzoride::kPrefAgreementAccepted, Int32Bytes(1)));
    Start();
    EXPECT_EQ(UI()->InterfaceSounds(), 0);
    EXPECT_EQ(UI()->AgreementAccepted(), 1);
    UI()->SetInterfaceSounds(1);
    ASSERT_EQ(m_cApp.WritePreferences(), kErrNone);
    // Starts at 0, so the 1 expected below can only come from the store.
    int32_t sounds = 0;
    ASSERT_EQ(m_cApp.Preferences()->GetPersistedData(ZER3AVAzoride::kPrefInterfaceSounds, &sounds), kErrNone);
    EXPECT_EQ(sounds, 1);
}

// --- The agreement ---------------------------------------------------------------------

TEST_F(InterfaceTest, AcceptingRecordsTheAgreementAndDecliningQuitsWithoutPreferences) {
    Start();
    ZER3AVAzoride* ui = UI();
    {
        CEULAPrompt pane(ui);
        // An unknown button returns the same code as accepting does; only the hide code tells them
        // apart.
        EXPECT_EQ(pane.LocalButtonClicked(12345), kErrNone);
        EXPECT_EQ(pane.HideCode(), 0);
        EXPECT_EQ(pane.LocalButtonClicked(CEULAPrompt::kAcceptButton), kErrNone);
        EXPECT_EQ(pane.HideCode(), CEULAPrompt::kHideAccepted);
        EXPECT_EQ(ui->AgreementAccepted(), 1);
        EXPECT_EQ(m_cApp.IsAppClosing(), 0);
    }
    {
        // Declining comes second because it leaves the application closing, which would spoil the
        // check above that accepting does not.
        CEULAPrompt pane(ui);
        EXPECT_EQ(pane.RootKey('a'), kErrNone);
        EXPECT_EQ(pane.HideCode(), 0);
        EXPECT_EQ(pane.RootKey(27), kErrCompleted) << "Escape declines, also on an empty pane";
        EXPECT_EQ(pane.HideCode(), CEULAPrompt::kHideDeclined);
        EXPECT_EQ(m_cApp.Preferences()->IsEnabled(), 0);
        EXPECT_EQ(m_cApp.IsAppClosing(), 1);
    }
}
