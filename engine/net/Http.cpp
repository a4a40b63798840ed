/*
 * Runs HTTP GET transfers side by side on one libcurl multi handle. get() validates the URL and
 * options, configures an easy handle and places the request in a shared pending list; poll() lets
 * curl move data, which reaches the request through the write callback. When curl reports a
 * transfer complete, finish() turns its result into a status, body and error text, and release()
 * frees the handle and drops the list's reference. Cancelling goes through the same release(), so
 * a request leaves the list by one route. Nothing advances between polls.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace engine::net {

namespace detail {

// Owns libcurl's global state and the multi handle that drives every transfer.
class Transfers {
    // curl writes up to CURL_ERROR_SIZE bytes into this buffer without being told its length. The
    // header gives the size as a plain number and does not include curl, so the match is checked
    // here.
    static_assert(sizeof(HttpRequest::errorBuffer_) >= CURL_ERROR_SIZE);

public:
    static Transfers& instance() {
        static Transfers t;
        return t;
    }

    // Failures come back as a request that is already done and was never added to pending_, so
    // callers check one kind of handle whatever happened.
    std::shared_ptr<HttpRequest> start(std::string url, const HttpOptions& options) {
        std::shared_ptr<HttpRequest> req(new HttpRequest);
        auto fail = [&](std::string error) {
            req->done_ = true;
            req->error_ = std::move(error);
            return req;
        };
        // NaN and infinity are turned away before the conversion to whole milliseconds below.
        if (!std::isfinite(options.timeoutSeconds) || options.timeoutSeconds <= 0)
            return fail("invalid timeout");
        if (!isHttpUrl(url)) return fail("only http:// and https:// URLs are allowed");

        CURL* easy = curl_easy_init();
        if (!easy) return fail("cannot start a transfer");
        req->easy_ = easy;
        req->maxBytes_ = options.maxResponseBytes;
        // Capped at a day and kept to at least 1 ms, because curl reads 0 as no timeout: 0.0001 s
        // is 0.1 ms, rounds to 0 and becomes 1.
        long timeoutMs = std::max(1L, std::lround(std::min(options.timeoutSeconds, 86400.0) * 1000.0));
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        const bool https = url.size() >= 8 && curl_strnequal(url.c_str(), "https://", 8);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                         !options.redirectsKeepScheme ? "http,https" : https ? "https" : "http");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM-based DNS timeouts in a game
        // Requests are rare; holding idle connections open between them only ties up sockets.
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, options.verifyTls ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, options.verifyTls ? 2L : 0L);
        // Lets curl refuse an oversized body from its Content-Length before reading it.
        auto maxSize = std::min<std::uintmax_t>(options.maxResponseBytes, std::numeric_limits<curl_off_t>::max());
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxSize));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfers::onWrite);
        // curl keeps this raw pointer, which stays valid because pending_ owns the request until
        // release() has cleaned up the handle.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req->errorBuffer_);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, req.get());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "nightlab");
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            // The handle never joined the multi handle or pending_, so it is freed directly, not
            // through release().
            curl_easy_cleanup(easy);
            req->easy_ = nullptr;
            return fail("cannot start a transfer");
        }
        pending_.push_back(req);
        return req;
    }

    void poll() {
        if (pending_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        // Walks curl's completion messages rather than pending_, since finish() erases from that
        // list.
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copy out first: the message dies with the handle's removal.
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            char* priv = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
            if (priv) finish(*reinterpret_cast<HttpRequest*>(priv), result);
        }
    }

    void cancel(HttpRequest& req) {
        // A finished request has no handle left to release and keeps the result it already has.
        if (req.done_) return;
        req.body_.clear();
        release(req, "cancelled");
    }

    std::size_t pending() const { return pending_.size(); }

private:
    Transfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    // Each cancel removes the last entry, so the loop ends with the list empty. The easy handles
    // have to go before the multi handle, and both before curl's global state.
    ~Transfers() {
        while (!pending_.empty()) cancel(*pending_.back());
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    static bool isHttpUrl(const std::string& url) {
        // c_str() would end at an embedded null, so curl would check and fetch only the part
        // before it.
        if (url.find('\0') != std::string::npos) return false;
        CURLU* u = curl_url();
        if (!u) return false;
        bool ok = false;
        char* scheme = nullptr;
        if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
            ok = std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0;
        }
        curl_free(scheme);
        curl_url_cleanup(u);
        return ok;
    }

    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
        auto* req = static_cast<HttpRequest*>(user);
        std::size_t n = size * count;
        // Written as a subtraction so the sum cannot overflow; body_ never exceeds maxBytes_, so
        // it cannot wrap either. With a limit of 65536 and 65000 bytes held, a chunk of 536 fits
        // and one of 537 aborts. This also covers bodies sent without a Content-Length.
        if (n > req->maxBytes_ - req->body_.size()) {
            req->tooLarge_ = true;
            return 0;  // anything short of n aborts the transfer
        }
        req->body_.append(data, n);
        return n;
    }

    void finish(HttpRequest& req, CURLcode result) {
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(req.easy_), CURLINFO_RESPONSE_CODE, &status);
        req.status_ = status;
        std::string error;
        // Tested first because stopping in onWrite reaches here as a general write error, which
        // would hide the real cause.
        if (req.tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            error = "response too large";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            error = "timeout";
        } else if (result != CURLE_OK) {
            error = req.errorBuffer_[0] ? req.errorBuffer_ : curl_easy_strerror(result);
        } else if (status < 200 || status > 299) {
            error = "HTTP " + std::to_string(status);
        }
        // A failed transfer's partial body is not data; an error status keeps the server's text.
        if (result != CURLE_OK) req.body_.clear();
        release(req, std::move(error));
    }

    // Removes the handle from the multi handle, then frees it, then drops the list's reference.
    // That may be the last one, so callers must not touch req after this returns.
    void release(HttpRequest& req, std::string error) {
        auto* easy = static_cast<CURL*>(req.easy_);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        req.easy_ = nullptr;
        req.done_ = true;
        req.error_ = std::move(error);
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.get() == &req; });
        if (it != pending_.end()) {
            std::shared_ptr<HttpRequest> keep = std::move(*it);  // outlive the erase
            pending_.erase(it);
        }
    }

    CURLM* multi_ = nullptr;
    // Pending transfers stay alive here even if the caller drops its handle.
    std::vector<std::shared_ptr<HttpRequest>> pending_;
};

}  // namespace detail

// easy_ is already null here: pending_ keeps a request alive until release() has freed its handle.
HttpRequest::~HttpRequest() = default;

void HttpRequest::cancel() {
    if (!done_) detail::Transfers::instance().cancel(*this);
}

std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options) {
    return detail::Transfers::instance().start(std::move(url), options);
}

void poll() { detail::Transfers::instance().poll(); }

std::size_t pendingRequests() { return detail::Transfers::instance().pending(); }

}  // namespace engine::net
