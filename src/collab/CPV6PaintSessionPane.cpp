#include "collab/CPV6PaintSessionPane.h"
#include "app/AppStrings.h"
#include "app/CCollabContact.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "text/CTxWidget.h"
#include "ui/CommandSupport.h"
#include <algorithm>

namespace {

constexpr float kStatusTop = 14.0f;
constexpr int kBelowStatus = 18, kBesideStatus = 20;

} // namespace

CPV6PaintSessionPane::CPV6PaintSessionPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
}

uint32_t CPV6PaintSessionPane::StatusText(const SPaintSessionState& status)
{
    if (status.nFriendID < 1)
        return kStrIdle;
    switch (status.nState) {
    case CCollabManager::kLinkNegotiation:
    case CCollabManager::kAnswering:
        return kStrLinking;
    case CCollabManager::kRequestSent:
        return kStrRequestSent;
    case CCollabManager::kHosting:
    case CCollabManager::kJoined:
        return kStrPainting;
    default:
        return kStrIdle;
    }
}

int CPV6PaintSessionPane::LocalSetup(int64_t)
{
    m_pStatus = AddContentLabel(kStatusLabel, kStatusTop);
    return m_pStatus ? UpdateForConnectionStatus(nullptr, 0) : int(kErrCreateObject);
}

int CPV6PaintSessionPane::PrepareForShow(int, int, int64_t)
{
    return UpdateForConnectionStatus(nullptr, 0);
}

int CPV6PaintSessionPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    if (id != CCollabManager::kDataPaintSession || !data || size < int64_t(sizeof(SPaintSessionState)))
        return kErrNone;
    (void)UpdateForConnectionStatus(static_cast<const SPaintSessionState*>(data), 1);
    return kErrNone;
}

int CPV6PaintSessionPane::UpdateForConnectionStatus(const SPaintSessionState* status, int redraw)
{
    if (!m_pStatus)
        return kErrNone;
    SPaintSessionState current;
    if (!status) {
        (void)commands::GetRecord(CCollabManager::kDataPaintSession, current);
        status = &current;
    }
    (void)m_pStatus->SetText(AppString(StatusText(*status)), 1, 0);
    const int width = std::max(int(kDefaultContentWidth), m_pStatus->UIWidth() + kBesideStatus);
    return SetContentSize(width, int(kStatusTop) + m_pStatus->UIHeight() + kBelowStatus, redraw, 0);
}
