#pragma once
#include "base/gCArray.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>

class CSound;

// The interface sounds: eight short sounds from the framework's resources,
// one of which plays when a pane or manager sends kIdPlaySound to the user
// interface, while the interface sounds are switched on.
class CHFMSound : public gCCmdTarget {
public:
    // UI data: play an interface sound, numbered 0 to kSoundCount - 1: the
    // data is the address of the int32 number, or null with the number as
    // the value (as the panes and managers send it).
    static constexpr int kIdPlaySound = int(0xFF000024);
    static constexpr int32_t kFirstSoundID = 90000;
    static constexpr int32_t kSoundCount = 8;

    // soundsOn is the interface-sounds switch of the user interface, read at
    // every request; it outlives this object.
    explicit CHFMSound(const int32_t& soundsOn) : m_rSoundsOn(soundsOn) {}
    ~CHFMSound() override;
    CHFMSound(const CHFMSound&) = delete;
    CHFMSound& operator=(const CHFMSound&) = delete;

    // Loads the sounds in id order; a sound that cannot be loaded leaves a
    // null entry that plays nothing. The result of the last append.
    int SetupObject();
    // Plays the sound for kIdPlaySound; every call returns kErrNone.
    int ProcessData(int id, const void* data, int64_t size, int set) override;

    int SoundCount() const { return m_aSounds.GetSize(); }
    CSound* SoundAt(int index) const;

private:
    const int32_t& m_rSoundsOn;
    gCArray<CSound*> m_aSounds; // owned, null where loading failed
};
