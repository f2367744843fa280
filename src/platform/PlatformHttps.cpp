/*
 * Fetches one https address with a GET on a thread of its own and keeps an errno-style result and
 * the body. Start checks the address, joins the earlier thread and launches Run, which connects,
 * sends, collects the reply, has ParseReply take it apart and hands the outcome to Finish. A mutex
 * guards result and body; the running flag falls only after both are stored. The cancellable is
 * made before the thread and released after joining it, so Run can use it throughout. Start,
 * Cancel and Join touch it without a lock, so they belong on one thread.
 */
#include "platform/PlatformHttps.h"
#include <gio/gio.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>

namespace platform {

namespace {

constexpr size_t kReadChunk = 16384;
// Room for the status line and headers above the body's limit.
constexpr size_t kMaxHeaderBytes = 64 * 1024;

// Only GIO's general and resolver errors are told apart; a rejected certificate, for one, becomes
// EPROTO, and so does a null error.
int ErrnoOf(const GError* error)
{
    if (error && error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_CANCELLED:
            return ECANCELED;
        case G_IO_ERROR_CONNECTION_REFUSED:
            return ECONNREFUSED;
        case G_IO_ERROR_TIMED_OUT:
            return ETIMEDOUT;
        case G_IO_ERROR_HOST_NOT_FOUND:
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
            return EHOSTUNREACH;
        default:
            break;
        }
    }
    if (error && error->domain == G_RESOLVER_ERROR)
        return EHOSTUNREACH;
    return EPROTO; // the secure connection and everything else
}

bool IsHostChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// The value of a header (name in lower case) in the header block, if any.
bool HeaderValue(std::string_view headers, std::string_view name, std::string_view& value)
{
    // The first "\r\n" ends the status line, so the search begins with the first real header. In
    // each turn start is the line break before the line examined.
    size_t start = headers.find("\r\n");
    while (start != std::string_view::npos && start + 2 < headers.size()) {
        const size_t lineStart = start + 2;
        const size_t end = headers.find("\r\n", lineStart);
        const std::string_view line = headers.substr(lineStart, end == std::string_view::npos ? end : end - lineStart);
        const size_t colon = line.find(':');
        // The length test comes first, so equal never reads past the line: "Content-Length: 5" has
        // its colon at 14, the length of "content-length".
        if (colon == name.size() &&
            std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.remove_suffix(1);
            return true;
        }
        start = end;
    }
    return false;
}

} // namespace

// Cancel comes first so that Join does not sit out a slow server; destroying a thread that was not
// joined would end the program.
HttpsRequest::~HttpsRequest()
{
    Cancel();
    Join();
}

bool HttpsRequest::ParseAddress(const std::string& url, SAddress& address)
{
    constexpr std::string_view kScheme = "https://";
    if (url.compare(0, kScheme.size(), kScheme) != 0)
        return false;
    const size_t hostStart = kScheme.size();
    const size_t pathStart = std::min(url.find('/', hostStart), url.size());
    std::string_view authority(url.data() + hostStart, pathStart - hostStart);
    SAddress parsed;
    size_t portColon = std::string_view::npos;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || close < 2)
            return false;
        const std::string_view inside = authority.substr(1, close - 1);
        if (!std::all_of(inside.begin(), inside.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }))
            return false;
        // The brackets stay on, so that the colons of the address can be told from the one before
        // a port.
        parsed.host = std::string(authority.substr(0, close + 1));
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':')
                return false;
            portColon = close + 1;
        }
    } else {
        portColon = authority.find(':');
        parsed.host = std::string(authority.substr(0, portColon));
        if (parsed.host.empty() || !std::all_of(parsed.host.begin(), parsed.host.end(), IsHostChar))
            return false;
    }
    if (portColon != std::string_view::npos) {
        const std::string_view port = authority.substr(portColon + 1);
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), parsed.port);
        // "443x" leaves end before the x, and an empty port sets ec; both are refused.
        if (ec != std::errc() || end != port.data() + port.size() || parsed.port == 0 || parsed.port > 65535)
            return false;
    }
    if (pathStart < url.size())
        parsed.path = url.substr(pathStart);
    // The request line must stay one line.
    if (parsed.path.find_first_of("\r\n ") != std::string::npos)
        return false;
    address = std::move(parsed);
    return true;
}

int HttpsRequest::ParseReply(const std::string& reply, std::string& body)
{
    const size_t headerEnd = reply.find("\r\n\r\n");
    // In "HTTP/1.1 200 OK" the minor version is at 7 and " 200 " at 8; the second form allows a
    // missing reason text. The size test must precede the compares at 8, which throw when the
    // string is shorter than that.
    if (headerEnd == std::string::npos || reply.compare(0, 7, "HTTP/1.") != 0 || reply.size() < 12 ||
        (reply.compare(8, 5, " 200 ") != 0 && reply.compare(8, 6, " 200\r\n") != 0))
        return EPROTO;
    const std::string_view headers(reply.data(), headerEnd + 2);
    const size_t bodyStart = headerEnd + 4;
    std::string_view length;
    if (HeaderValue(headers, "content-length", length)) {
        size_t expected = 0;
        const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), expected);
        // A stated length must equal the bytes received, so a reply cut short is not taken for a
        // whole one: 100 announced and 80 received give EPROTO.
        if (ec != std::errc() || end != length.data() + length.size() || expected != reply.size() - bodyStart)
            return EPROTO;
    }
    body = reply.substr(bodyStart);
    return 0;
}

int HttpsRequest::Start(const std::string& url)
{
    // GIO's TLS runs its handshakes on GLib's shared worker threads, which
    // otherwise end on their own 15 s after their last job, whatever the
    // process is doing then; kept, they stay put for the process's life.
    static const bool s_fKeepWorkers = (g_thread_pool_set_max_idle_time(0), true);
    (void)s_fKeepWorkers;
    if (Running())
        return EBUSY;
    SAddress address;
    if (!ParseAddress(url, address))
        return EINVAL;
    // The last run is over but its thread may still be joinable, and assigning to a joinable
    // std::thread ends the program. Join also releases the old cancellable.
    Join();
    m_pCancellable = g_cancellable_new();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_nResult = 0;
        m_sBody.clear();
    }
    // Raised before the thread exists; raised later, it could overwrite the false that a quick
    // Finish has stored.
    m_fRunning.store(true, std::memory_order_release);
    m_Thread = std::thread(&HttpsRequest::Run, this, std::move(address));
    return 0;
}

void HttpsRequest::Cancel()
{
    if (m_pCancellable)
        g_cancellable_cancel(static_cast<GCancellable*>(m_pCancellable));
}

int HttpsRequest::Result() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_nResult;
}

std::string HttpsRequest::Body() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_sBody;
}

void HttpsRequest::Join()
{
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_pCancellable)
        g_object_unref(m_pCancellable);
    m_pCancellable = nullptr;
}

void HttpsRequest::Finish(int result, std::string body)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_nResult = result;
        m_sBody = std::move(body);
    }
    // Lowered after the locked writes and with release order, so that a reader who acquires the
    // lowered flag finds the new result and body.
    m_fRunning.store(false, std::memory_order_release);
}

// The whole exchange, on the request's own thread: the connection is made
// with TLS (the certificate checked against the system's authorities and the
// host name), the request sent, and the reply read to its end.
void HttpsRequest::Run(SAddress address)
{
    GCancellable* cancellable = static_cast<GCancellable*>(m_pCancellable);
    GSocketClient* client = g_socket_client_new();
    g_socket_client_set_tls(client, TRUE);
    g_socket_client_set_timeout(client, kTimeoutSeconds);
    GError* error = nullptr;
    GSocketConnection* connection =
        g_socket_client_connect_to_host(client, address.host.c_str(), guint16(address.port), cancellable, &error);
    g_object_unref(client);
    if (!connection) {
        const int result = ErrnoOf(error);
        g_clear_error(&error);
        Finish(result, std::string());
        return;
    }
    const std::string host = address.port == 443 ? address.host : address.host + ":" + std::to_string(address.port);
    // HTTP/1.0 keeps the server from sending a chunked body, which ParseReply does not decode, and
    // the closing connection marks the reply's end.
    const std::string request =
        "GET " + address.path + " HTTP/1.0\r\nHost: " + host + "\r\nUser-Agent: Pictova\r\nConnection: close\r\n\r\n";
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    std::string reply;
    int result = 0;
    if (!g_output_stream_write_all(out, request.data(), request.size(), nullptr, cancellable, &error))
        result = ErrnoOf(error);
    while (result == 0) {
        char chunk[kReadChunk];
        const gssize got = g_input_stream_read(in, chunk, sizeof chunk, cancellable, &error);
        // A server that closes without the TLS farewell ends the reply too;
        // the reply's own length (when it gives one) tells a cut-off answer.
        if (got == 0 || (got < 0 && g_error_matches(error, G_TLS_ERROR, G_TLS_ERROR_EOF)))
            break;
        // The size test bounds the memory while reading; headers get their own allowance, so the
        // exact body limit is checked after ParseReply.
        if (got < 0)
            result = ErrnoOf(error);
        else if (reply.size() + size_t(got) > kMaxReplyBytes + kMaxHeaderBytes)
            result = EFBIG;
        else
            reply.append(chunk, size_t(got));
    }
    // error can be set even when result is 0, after a G_TLS_ERROR_EOF.
    g_clear_error(&error);
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    g_object_unref(connection);
    std::string body;
    if (result == 0)
        result = ParseReply(reply, body);
    if (result == 0 && body.size() > kMaxReplyBytes)
        result = EFBIG;
    Finish(result, result == 0 ? std::move(body) : std::string());
}

} // namespace platform
