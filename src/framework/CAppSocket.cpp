/*
 * Forwards network set-up and socket creation to the installed layer, whose pointers start null
 * and are tested before each call.
 */
#include "framework/CAppSocket.h"
#include "base/ErrorCodes.h"

std::atomic<uint32_t> CAppSocket::m_snGenUniqueID{1};
CAppSocket::SLayer CAppSocket::m_sLayer;

int CAppSocket::InitialiseNetworking() {
    return m_sLayer.m_pInitialiseNetworking ? m_sLayer.m_pInitialiseNetworking() : kErrNotImplemented;
}

CAppSocket* CAppSocket::NewSocket() {
    return m_sLayer.m_pNewSocket ? m_sLayer.m_pNewSocket() : nullptr;
}
