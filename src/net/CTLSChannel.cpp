/*
 * Wraps one GnuTLS client session and turns the library's return codes into the four results of
 * the class. Start must succeed once before Handshake, and Handshake must reach kDone before data
 * is sent or received. The descriptor is only borrowed: the destructor frees the session and
 * credentials but does not close it.
 */
#include "net/CTLSChannel.h"
#include <cstdlib>
#include <gnutls/gnutls.h>

namespace {

gnutls_session_t SessionOf(void* p)
{
    return static_cast<gnutls_session_t>(p);
}

bool Waiting(int rc)
{
    return rc == GNUTLS_E_AGAIN || rc == GNUTLS_E_INTERRUPTED;
}

} // namespace

CTLSChannel::~CTLSChannel()
{
    // The session refers to the credentials, so it has to go first.
    if (m_pSession)
        gnutls_deinit(SessionOf(m_pSession));
    if (m_pCredentials)
        gnutls_certificate_free_credentials(static_cast<gnutls_certificate_credentials_t>(m_pCredentials));
}

int CTLSChannel::Start(int fd, const std::string& hostName)
{
    gnutls_certificate_credentials_t credentials = nullptr;
    if (gnutls_certificate_allocate_credentials(&credentials) < 0)
        return kFailed;
    // Stored at once, so that the destructor frees it whichever later step fails.
    m_pCredentials = credentials;
    int trusted = gnutls_certificate_set_x509_system_trust(credentials);
    // Both calls return the number of certificates loaded. The file's result replaces the
    // system's, so a named file that yields none makes Start fail even when the system's trust was
    // loaded.
    if (const char* caFile = std::getenv("PICTOVA_TLS_CA_FILE"); caFile && *caFile)
        trusted = gnutls_certificate_set_x509_trust_file(credentials, caFile, GNUTLS_X509_FMT_PEM);
    if (trusted <= 0)
        return kFailed;
    gnutls_session_t session = nullptr;
    if (gnutls_init(&session, GNUTLS_CLIENT | GNUTLS_NONBLOCK) < 0)
        return kFailed;
    m_pSession = session;
    if (gnutls_set_default_priority(session) < 0 ||
        gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials) < 0)
        return kFailed;
    // A dotted address is not a server name to announce, but the
    // certificate must still name it.
    if (hostName.find_first_not_of("0123456789.") != std::string::npos &&
        gnutls_server_name_set(session, GNUTLS_NAME_DNS, hostName.data(), hostName.size()) < 0)
        return kFailed;
    // Only registers the check; it runs inside gnutls_handshake, so a bad certificate shows up as
    // kFailed from Handshake.
    gnutls_session_set_verify_cert(session, hostName.c_str(), 0);
    gnutls_transport_set_int(session, fd);
    return kDone;
}

int CTLSChannel::Handshake()
{
    const int rc = gnutls_handshake(SessionOf(m_pSession));
    if (rc == GNUTLS_E_SUCCESS)
        return kDone;
    if (Waiting(rc) || (rc < 0 && !gnutls_error_is_fatal(rc)))
        return kAgain;
    return kFailed;
}

int CTLSChannel::Receive(char* data, size_t size, size_t& got)
{
    got = 0;
    const ssize_t n = gnutls_record_recv(SessionOf(m_pSession), data, size);
    if (n > 0) {
        got = size_t(n);
        return kDone;
    }
    // A server that closes without its close notice ends the data as well:
    // the length checks of the layer above judge what arrived.
    if (n == 0 || n == GNUTLS_E_PREMATURE_TERMINATION)
        return kClosed;
    return Waiting(int(n)) ? kAgain : kFailed;
}

int CTLSChannel::Send(const char* data, size_t size, size_t& sent)
{
    sent = 0;
    const ssize_t n = gnutls_record_send(SessionOf(m_pSession), data, size);
    if (n >= 0) {
        // May be less than size; the caller moves on by sent and offers the rest again.
        sent = size_t(n);
        return kDone;
    }
    return Waiting(int(n)) ? kAgain : kFailed;
}
