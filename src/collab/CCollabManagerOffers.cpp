// Files friends offer: the user is asked before one is used or filed; until
// the answer it waits where the file link wrote it. A decline stops the
// transfer on both sides and deletes what came.
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "collab/CCollabManager.h"
#include "collab/CollabText.h"
#include "raster/CImage.h"
#include <algorithm>

std::deque<CCollabManager::SAnnounced>::iterator CCollabManager::FindOffer(int32_t friendID, uint32_t transferID)
{
    return std::find_if(m_aAnnounced.begin(), m_aAnnounced.end(), [&](const SAnnounced& each) {
        return each.nFriendID == friendID && each.nTransferID == transferID;
    });
}

CCollabManager::SAnnounced& CCollabManager::KeepOffer(SAnnounced offer)
{
    if (m_aAnnounced.size() >= kMaxAnnouncements) {
        if (!m_aAnnounced.front().sArrived.empty())
            (void)gCFileIO::FileDelete(CollabText(m_aAnnounced.front().sArrived));
        m_aAnnounced.pop_front();
    }
    m_aAnnounced.push_back(std::move(offer));
    return m_aAnnounced.back();
}

int CCollabManager::AskForFile(const SAnnounced& offer)
{
    CCollabFileOffer asked;
    asked.nFriendID = offer.nFriendID;
    asked.nTransferID = offer.nTransferID;
    asked.sName = offer.sName;
    (void)SetUIData(int(kDataFileOffered), &asked, sizeof asked);
    return kErrNone;
}

int CCollabManager::AnswerFileOffer(const CCollabFileOffer& answer)
{
    const auto offer = FindOffer(answer.nFriendID, answer.nTransferID);
    CCollabContact* sender = ContactBySessionID(answer.nFriendID);
    if (offer == m_aAnnounced.end() || !sender)
        return kErrNone;
    if (answer.fAccept) {
        offer->nAnswer = SAnnounced::kAccepted;
        if (offer->sArrived.empty())
            return kErrNone;
        SAnnounced taken = std::move(*offer);
        m_aAnnounced.erase(offer);
        return TakeReceivedFile(*sender, std::move(taken));
    }
    const bool underWay = offer->sArrived.empty();
    if (!underWay) {
        (void)gCFileIO::FileDelete(CollabText(offer->sArrived));
    } else {
        // The link drops what came and answers the rest as done, which
        // stops any sender; the friend hears of it too.
        (void)sender->m_cLinks.StopTransfer(answer.nTransferID, 1);
        (void)m_pClient->StopAssetTransfer(sender->m_sAddress, answer.nTransferID, 1);
    }
    m_aAnnounced.erase(offer);
    if (m_aDeclined.size() >= kMaxAnnouncements)
        m_aDeclined.pop_front();
    m_aDeclined.emplace_back(answer.nFriendID, answer.nTransferID);
    (void)AddLogText(CollabText("Asset declined from " + sender->m_sAddress +
                                (underWay ? "; its transfer stopped" : "")));
    return kErrNone;
}

void CCollabManager::StopAssetTransfer(const std::string& address, uint32_t id, int flag)
{
    // The friend no longer receives ours (flag 1), or sends no more of its own.
    if (CCollabContact* contact = ContactByAddress(address)) {
        (void)contact->m_cLinks.StopTransfer(id, flag ? 0 : 1);
        (void)AddLogText(CollabText("Asset transfer stopped by " + address));
    }
}
