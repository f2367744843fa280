#pragma once
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>

// Framework key codes for the keys that have no character. Printable keys
// keep their character code; backspace and both delete keys are 8.
enum EFrameworkKey : uint32_t {
    kKeyBackspace = 8,
    kKeyLeft = 0xFFFFFF00,
    kKeyRight = 0xFFFFFF01,
    kKeyUp = 0xFFFFFF02,
    kKeyDown = 0xFFFFFF03,
    kKeyHome = 0xFFFFFF04,
    kKeyEnd = 0xFFFFFF05,
    kKeyPageUp = 0xFFFFFF06,
    kKeyPageDown = 0xFFFFFF07,
    kKeyF1 = 0xFFFFFF08, // F1 + n is kKeyF1 + n, up to F20
};

// The keyboard map between platform keys and framework keys, and the entry
// point of key presses for shortcuts: the view offers every key press to the
// application's shortcut manager (a subclass) before the window sees it.
class CShortcutManagerBase : public gCCmdTarget {
public:
    struct SKeyPair {
        uint32_t m_nPlatformKey;
        uint32_t m_nFrameworkKey;
    };
    static constexpr int kKeyPairCount = 32;
    static const SKeyPair m_nKeyMap[kKeyPairCount];

    CShortcutManagerBase() = default;
    ~CShortcutManagerBase() override;

    // kErrHandled when the key ran a shortcut; this class handles nothing.
    virtual int ProcessShortcut(unsigned key, int shift, int control, int alt) { return kErrNone; }

    // A key press from the view: translates the key and hands it, with the
    // modifier state, to ProcessShortcut, unless a modal widget is up and
    // shortcuts are not active under it (0 then).
    int OSEntry(unsigned platformKey);

    static uint32_t OSKeyToTrevikKey(uint32_t platformKey);
    static uint32_t TrevikKeyToOSKey(uint32_t frameworkKey);

    int Handled() const { return m_fHandled; }
    void ClearHandled() { m_fHandled = 0; }
    int ActiveUnderModal() const { return m_fActiveUnderModal; }
    void SetActiveUnderModal(int active) { m_fActiveUnderModal = active; }

protected:
    int32_t m_fHandled = 0;
    int32_t m_fActiveUnderModal = 0;
};
