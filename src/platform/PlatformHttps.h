#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

// One GET over HTTPS with the system's certificate checks (GIO's TLS), run
// on a thread of its own so that nothing waits for the network. Plain HTTP
// is never spoken. Results are 0 or an errno value: EINVAL for an address
// that is not "https://host[:port]/...", EBUSY while a request runs,
// ECONNREFUSED, EHOSTUNREACH or ETIMEDOUT when no server answers, EPROTO
// when the secure connection cannot be made (no TLS support, a certificate
// that does not check out) or the reply is not a complete "200" answer, and
// EFBIG for a reply of more than kMaxReplyBytes.
namespace platform {

class HttpsRequest {
public:
    static constexpr size_t kMaxReplyBytes = 1 << 20;
    static constexpr unsigned kTimeoutSeconds = 20;

    HttpsRequest() = default;
    HttpsRequest(const HttpsRequest&) = delete;
    HttpsRequest& operator=(const HttpsRequest&) = delete;
    // Cancels a request that still runs and waits for its thread.
    ~HttpsRequest();

    // Starts fetching the address; the outcome is read once Running is false.
    int Start(const std::string& url);
    bool Running() const { return m_fRunning.load(std::memory_order_acquire); }
    // Cancels a running request; it ends with ECANCELED.
    void Cancel();
    // The outcome of the last request that ended, and the body of its reply.
    int Result() const;
    std::string Body() const;

    // Parts of an address: false unless it is "https://" followed by a host
    // (a name, an IPv4 address or a bracketed IPv6 one), an optional port
    // and a path starting with "/" (or nothing, which means "/").
    struct SAddress {
        std::string host;
        unsigned port = 443;
        std::string path = "/";
    };
    static bool ParseAddress(const std::string& url, SAddress& address);
    // The body of a whole HTTP/1.x reply with status 200; EPROTO otherwise.
    static int ParseReply(const std::string& reply, std::string& body);

private:
    void Run(SAddress address);
    void Finish(int result, std::string body);
    void Join();

    std::thread m_Thread;
    std::atomic<bool> m_fRunning{false};
    mutable std::mutex m_Mutex;
    int m_nResult = 0;
    std::string m_sBody;
    void* m_pCancellable = nullptr; // GCancellable of the running request
};

} // namespace platform
