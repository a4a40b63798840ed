#pragma once
// HTTP GET that never blocks a frame: get() queues a transfer, poll() (once per frame)
// advances every transfer a little, and the caller checks done() on its handle.
// Single-threaded: call everything from the frame loop.
#include <cstddef>
#include <memory>
#include <string>

namespace engine::net {

struct HttpOptions {
    double timeoutSeconds = 5.0;              // whole transfer, connect included; must be > 0
    std::size_t maxResponseBytes = 64 * 1024;  // a larger body fails instead of being cut short
    bool verifyTls = true;
    // Redirects only to the URL's own scheme: an https request is never led onto plain http.
    bool redirectsKeepScheme = false;
};

namespace detail {
class Transfers;
}

class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool done() const { return done_; }                   // finished, success or failure
    bool ok() const { return done_ && error_.empty(); }   // transport fine and status 2xx
    long status() const { return status_; }               // HTTP status, 0 if none arrived
    // Empty when ok; otherwise short text: "timeout", "HTTP 500", "response too large",
    // "cancelled", or the transport's own message.
    const std::string& error() const { return error_; }
    const std::string& body() const { return body_; }
    // Stops a pending transfer at once; it reads as done with error "cancelled".
    void cancel();

private:
    friend class detail::Transfers;
    HttpRequest() = default;

    bool done_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
    std::size_t maxBytes_ = 0;
    bool tooLarge_ = false;
    void* easy_ = nullptr;  // the transfer while pending; released once done
    char errorBuffer_[256] = {};
};

// Only http:// and https:// URLs are accepted; anything else returns a request that is
// already done with an error. Redirects: at most 3, to http/https only (to the URL's own
// scheme with redirectsKeepScheme).
std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {});

void poll();  // non-blocking; the engine calls it once per frame
std::size_t pendingRequests();

}  // namespace engine::net
