#pragma once
#include "ui/CPV3YesNoDialog.h"
#include <cstdint>

class CShortcutKeyData;
class CTxWidget;

// The small question in which the user presses the keys for a command. The
// keyboard shortcuts pane opens it with the command (and, for a shortcut
// being changed, its keys) in the set-up's data items; every key press,
// whichever window has the focus, comes to it while it is up and the last
// combination pressed is kept in the data items and shown. Return confirms
// (the owner hears answer 1 and reads the items), Escape drops it.
class CPV3AssignShortcutDialog : public CPV3YesNoDialog {
public:
    static constexpr int32_t kPanelID = 124820;
    static constexpr uint32_t kShortcutTextID = 124821;
    static constexpr int32_t kTitleID = int32_t(3000000427u);
    static constexpr uint32_t kStrPressKeys = 3000000429u;
    // The data items of the combination (flags 0 or 1) and of the shortcut being edited.
    enum EKey : int32_t {
        kKeyCommand = int32_t(3001000522u),
        kKeyCode = int32_t(3001000523u),
        kKeyCtrl = int32_t(3001000524u),
        kKeyShift = int32_t(3001000525u),
        kKeyAlt = int32_t(3001000526u),
        kKeyConflicting = int32_t(3001000527u),
        kKeyEdited = int32_t(3001000528u),
    };

    CPV3AssignShortcutDialog();
    ~CPV3AssignShortcutDialog() override;

    // One key press; always kErrHandled (the press is used up).
    int HandleIncomingShortcut(unsigned key, int shift, int ctrl, int alt);
    int StoreLocalShortcut(unsigned key, int ctrl, int alt, int shift, int redraw);
    int UpdateShortcutText(int redraw);
    // The combination of the items (the key's 8 as 127): false without a key item.
    static bool ShortcutFromItems(CPV5Pane& pane, CShortcutKeyData& key);
    // The dialog that key presses go to while it is up, else null.
    static CPV3AssignShortcutDialog* Capturing() { return s_pCapturing; }

protected:
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;

private:
    void SetItem(int32_t key, int64_t value);
    static inline CPV3AssignShortcutDialog* s_pCapturing = nullptr;
    CTxWidget* m_pShortcutText = nullptr;
};
