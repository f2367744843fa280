#pragma once
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <memory>

class CHFMSound;
class CPV3PersistencyManager;
class gCFRef;
class gCMemFile;

// The user interface's manager, in the form the application core needs of
// it so far: the module that the user-interface bus reaches, holding the
// interface sounds with their switch and the agreement-accepted flag, both
// kept in the preferences.
class ZER3AVAzoride : public gCCmdTarget {
public:
    static constexpr uint32_t kPrefInterfaceSounds = 0xFF003013;   // flag, 1 when missing
    static constexpr uint32_t kPrefAgreementAccepted = 0xFF003EA8; // flag

    // The preferences (may be null) outlive this object.
    explicit ZER3AVAzoride(CPV3PersistencyManager* prefs);
    ~ZER3AVAzoride() override;
    ZER3AVAzoride(const ZER3AVAzoride&) = delete;
    ZER3AVAzoride& operator=(const ZER3AVAzoride&) = delete;

    // Reads the stored switches and loads the interface sounds: kErrNone, or
    // kErrCreateObject when the sound holder cannot be made.
    int Setup();
    // UI data: ask whether to rasterize text and sticker layers; the
    // answer goes back as backbone data (0 cancel, 1 rasterize, 2 do not).
    static constexpr int kDataAskRasterize = int(0xFF001152);
    static constexpr int kDataRasterizeAnswer = int(0xFF001153);
    // The question's texts: title, message ("@" a line break), buttons.
    static constexpr uint32_t kStrRasterizeTitle = 3000000478u, kStrRasterizeMessage = 3000000479u,
                              kStrRasterizeButton = 3000000480u, kStrNoButton = 3000000017u,
                              kStrCancelButton = 3000000015u;

    // Interface sounds go to the sound holder, the rasterize question to
    // the desktop; everything else is not handled.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    // Asks the rasterize question and sends the answer: 0.
    static int AskRasterize();
    // Adds this manager's records to the preferences being written.
    int WriteRecords(gCMemFile& records) const;

    // "eula.txt" in the current language folder, else in the Languages
    // folder: kErrNone with the reference set, kErrHandled when there is none.
    static int InitEULARef(gCFRef* pRef);

    int InterfaceSounds() const { return m_fInterfaceSounds; }
    void SetInterfaceSounds(int on) { m_fInterfaceSounds = on ? 1 : 0; }
    int AgreementAccepted() const { return m_fAgreementAccepted; }
    void SetAgreementAccepted(int accepted) { m_fAgreementAccepted = accepted ? 1 : 0; }
    CPV3PersistencyManager* Preferences() const { return m_pPreferences; }
    CHFMSound* Sounds() const { return m_pSounds.get(); }

private:
    CPV3PersistencyManager* m_pPreferences; // not owned
    int32_t m_fInterfaceSounds = 1;
    int32_t m_fAgreementAccepted = 0;
    std::unique_ptr<CHFMSound> m_pSounds;
};
