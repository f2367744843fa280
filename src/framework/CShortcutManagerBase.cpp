/*
 * Translates key codes through one table that serves both directions, and hands translated key
 * presses to the virtual ProcessShortcut. A key without a table entry passes through unchanged,
 * which is how printable characters keep their code. Modifier and modal state are read from the
 * application and the shared modal stack at the moment of the call, not carried with the key.
 */
#include "framework/CShortcutManagerBase.h"
#include "framework/CAppBase.h"
#include "framework/CBackdropBase.h"

namespace {

constexpr CShortcutManagerBase::SKeyPair Pair(uint32_t platformKey, uint32_t frameworkKey) {
    return {platformKey, frameworkKey};
}

// F1 + n on the platform (0xF704 + n) is kKeyF1 + n in the framework.
constexpr CShortcutManagerBase::SKeyPair FunctionKey(uint32_t n) {
    // For n = 19 this pairs 0xF717 with 0xFFFFFF1B. The twenty function keys and the twelve pairs
    // listed before them fill kKeyPairCount exactly.
    return {0xF704 + n, kKeyF1 + n};
}

// A modal widget is up when the shared modal stack's top is set.
int ModalWidgetUp() {
    const gCArray<CWidget*>& stack = CBackdropBase::m_aModality;
    int count = stack.GetSize();
    return count > 0 && stack[count - 1] != nullptr;
}

// Taking the query as a member pointer lets the three modifiers share one null check; without an
// application each counts as up, and any nonzero answer becomes 1.
int IsDown(int (CAppBase::*query)() const) {
    CAppBase* app = CAppBase::m_pApp;
    return app && (app->*query)() ? 1 : 0;
}

} // namespace

// Searched in this order both ways: the first match wins, so 8 goes back to
// 0x7F and kKeyF1 goes back to help.
const CShortcutManagerBase::SKeyPair CShortcutManagerBase::m_nKeyMap[kKeyPairCount] = {
    Pair(0x7F, kKeyBackspace),   Pair(0xF702, kKeyLeft),    Pair(0xF703, kKeyRight),
    Pair(0xF700, kKeyUp),        Pair(0xF701, kKeyDown),    Pair(0xF746, kKeyF1),
    Pair(0xF729, kKeyHome),      Pair(0xF72B, kKeyEnd),     Pair(0xF72C, kKeyPageUp),
    Pair(0xF72D, kKeyPageDown),  Pair(0xF728, kKeyBackspace), Pair(0xF73E, kKeyBackspace),
    FunctionKey(0),  FunctionKey(1),  FunctionKey(2),  FunctionKey(3),  FunctionKey(4),
    FunctionKey(5),  FunctionKey(6),  FunctionKey(7),  FunctionKey(8),  FunctionKey(9),
    FunctionKey(10), FunctionKey(11), FunctionKey(12), FunctionKey(13), FunctionKey(14),
    FunctionKey(15), FunctionKey(16), FunctionKey(17), FunctionKey(18), FunctionKey(19),
};

CShortcutManagerBase::~CShortcutManagerBase() {
    CAppBase* app = CAppBase::m_pApp;
    // Unregisters only itself: a different manager set in the meantime stays in place.
    if (app && app->KeyMap() == this)
        app->SetKeyMap(nullptr);
}

uint32_t CShortcutManagerBase::OSKeyToTrevikKey(uint32_t platformKey) {
    for (const SKeyPair& pair : m_nKeyMap)
        if (pair.m_nPlatformKey == platformKey)
            return pair.m_nFrameworkKey;
    return platformKey;
}

// Not a full inverse of OSKeyToTrevikKey: 0xF728 becomes 8, and 8 comes back as 0x7F.
uint32_t CShortcutManagerBase::TrevikKeyToOSKey(uint32_t frameworkKey) {
    for (const SKeyPair& pair : m_nKeyMap)
        if (pair.m_nFrameworkKey == frameworkKey)
            return pair.m_nPlatformKey;
    return frameworkKey;
}

int CShortcutManagerBase::OSEntry(unsigned platformKey) {
    uint32_t key = OSKeyToTrevikKey(platformKey);
    // This return comes before ProcessShortcut, so m_fHandled keeps its earlier value.
    if (!m_fActiveUnderModal && ModalWidgetUp())
        return kErrNone;
    int result = ProcessShortcut(key, IsDown(&CAppBase::IsShiftKeyDown), IsDown(&CAppBase::IsCtrlKeyDown),
                                 IsDown(&CAppBase::IsAltKeyDown));
    // Only kErrHandled sets the flag; an error code clears it and still reaches the caller.
    m_fHandled = result == kErrHandled;
    return result;
}
