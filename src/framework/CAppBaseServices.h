#pragma once
#include "base/gCAppServices.h"
#include "framework/ErrorReport.h"
#include <optional>

// The framework's answer to what the foundation asks (gCAppServices): the
// error and message boxes of ErrorReport, and the application object's
// message path, cursors and roots. The application object installs it while
// it exists.
class CAppBaseServices : public gCAppServices {
public:
    void ReportError(int nCode, const gCString& detail) override;
    int ShowMessageBox(const gCString& message, const gCString& title) override;
    int PassProgress(EProgress nMessage, gCProgress* pProgress, uint64_t nValue) override;
    void DoSystemCursorTemp() override;
    void EndSystemCursorTemp() override;
    void BeginChooser() override;
    void EndChooser() override;
    gCString ApplicationRoot() override;
    gCString SupportRoot() override;

private:
    int32_t m_fChooserHidTrevik = 0;
    std::optional<CShowSystemCursor> m_ChooserArrow;
};
