#pragma once
#include "collab/CCollabManager.h"
#include <string>

// A friend's file as its link hands it over, and the user's answer to it.
inline int AnswerOffer(CCollabManager& manager, const CCollabContact* sender, uint32_t transfer, int accept)
{
    CCollabFileOffer answer;
    answer.nFriendID = sender ? sender->m_nID : 0;
    answer.nTransferID = transfer;
    answer.fAccept = accept;
    return manager.AnswerFileOffer(answer);
}
inline int ReceiveAccepted(CCollabManager& manager, CCollabContact* sender, uint32_t kind, const std::string& path,
                           uint32_t transfer = 0)
{
    if (const int rc = manager.ReceivedAssetFile(sender, kind, path, transfer))
        return rc;
    return AnswerOffer(manager, sender, transfer, 1);
}
