#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>

class CCoWidget;
struct CCollabLoginCredentials;
class CPV3TextEdit;
class CPV4ToggleControl;
class CTxWidget;

// The log-in of live painting: the account's user name and password, the
// server that serves it (host and port, both left empty for the domain's
// own), and whether the log-in is remembered and made at start. OK hands the account
// to the collaboration manager and asks it to connect; the pane stays up
// and follows the connection (connecting, connected, failed) until OK
// closes it once connected, or Cancel (which logs out) does. The password
// is never shown: a stored account keeps its password in the keyring, and
// an empty password field logs in with it.
class CPV6LoginPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 160000;
    enum EWidget : uint32_t {
        kUserField = 160010, kPasswordField = 160011, kUserLabel = 160012, kPasswordLabel = 160013,
        kServerLabel = 160014, kPortLabel = 160015, kServerField = 160016, kPortField = 160017,
        kRememberToggle = 160020, kAtStartToggle = 160021, kStatusArea = 160050, kStatusText = 160051,
    };
    // The status area's fill in the dark interface (the light one has none).
    static constexpr uint32_t kDarkStatusFill = 0xFF000000;
    // The connection states; a failure is reported as kFailed and kept as kIdle.
    enum EState : int32_t { kIdle = 0, kConnecting = 1, kFailed = 2, kConnected = 3 };
    static constexpr uint32_t kStrTitle = 160000u, kStrLogIn = 160040u, kStrConnecting = 160051u,
                              kStrConnected = 3000000938u, kStrLogOut = 3000000939u, kStrOK = 3000000016u,
                              kStrCancel = 3000000015u, kStrFailedTitle = 3000000941u,
                              kStrDetailsMissing = 3000000942u, kStrNoDetails = 3000000943u,
                              kStrRefused = 3000000944u, kStrServerInvalid = 160018u;

    CPV6LoginPane();
    int32_t ConnectionState() const { return m_nState; }
    CPV3TextEdit* Field(uint32_t id) const;
    // Moves to the state (no change: nothing) and, with a message, asks
    // whether to open the account page.
    void SetConnectingStatus(int32_t state, int redraw, int64_t message);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalCloseModalPane(int result) override;
    // The status area is black in the dark interface, its line white.
    int LocalUpdatePanelForUILightingModeChange(int mode) override;

private:
    int PlaceField(uint32_t label, uint32_t field, float x, float y, float width, int secure);
    // The typed server and port into the record: false, with the fields
    // that are wrong marked, when either is no server or port.
    bool TypedServer(CCollabLoginCredentials& typed);
    CPV4ToggleControl* PlaceToggle(uint32_t id, float y);
    // Hands the typed account over and asks for the connection: kErrHandled
    // keeps the pane up.
    int LogIn();
    void AskAboutAccount(uint32_t message);
    void SetButtonLabel(int32_t button, uint32_t text);

    int32_t m_nState = kIdle;
    CPV4ToggleControl* m_pRemember = nullptr;
    CPV4ToggleControl* m_pAtStart = nullptr;
    CCoWidget* m_pStatusArea = nullptr;
    CTxWidget* m_pStatusText = nullptr;
};
