#include "engine/net/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
namespace net = engine::net;

namespace {

// Serves one httplib server on 127.0.0.1 from a thread for as long as it lives.
class ServerThread {
public:
    explicit ServerThread(httplib::Server& server) : server_(server) {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ServerThread() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

private:
    httplib::Server& server_;
    int port_ = -1;
    std::thread thread_;
};

// Drives the frame loop until the request ends; the cap keeps a broken client from hanging the run.
std::shared_ptr<net::HttpRequest> finish(std::shared_ptr<net::HttpRequest> r) {
    for (int i = 0; i < 10000 && !r->done(); ++i) {
        net::poll();
        std::this_thread::sleep_for(1ms);
    }
    return r;
}

class HttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new httplib::Server;
        server->Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server->Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        server->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server->Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server->Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'b'), "application/octet-stream");
        });
        // No Content-Length: the size is only known while reading.
        server->Get("/chunked", [](const httplib::Request& req, httplib::Response& res) {
            auto n = std::stoul(req.get_param_value("n"));
            res.set_chunked_content_provider("application/octet-stream", [n](std::size_t, httplib::DataSink& sink) {
                std::string part(n / 2, 'c');
                sink.write(part.data(), part.size());
                part.assign(n - n / 2, 'c');
                sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        server->Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
            int n = std::stoi(req.get_param_value("n"));
            if (n == 0) res.set_content("landed", "text/plain");
            else res.set_redirect("/redirect?n=" + std::to_string(n - 1));
        });
        server->Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(slowMutex);
            slowReleased.wait_for(lock, 2s, [] { return slowDone; });
            res.set_content("late", "text/plain");
        });
        running = new ServerThread(*server);
    }
    static void TearDownTestSuite() {
        {
            std::lock_guard lock(slowMutex);
            slowDone = true;
        }
        slowReleased.notify_all();
        delete running;
        delete server;
    }
    void TearDown() override { EXPECT_EQ(net::pendingRequests(), 0u); }

    static inline httplib::Server* server = nullptr;
    static inline ServerThread* running = nullptr;
    static inline std::mutex slowMutex;
    static inline std::condition_variable slowReleased;
    static inline bool slowDone = false;
};

TEST_F(HttpTest, ResponsesMapToOkStatusErrorAndBody) {
    struct Case {
        const char* path;
        std::size_t limit;
        bool ok;
        long status;  // -1: not checked
        const char* error;  // nullptr: any non-empty text
        std::string body;
    };
    const Case cases[] = {
        {"/ok", 64 * 1024, true, 200, "", "hello"},
        {"/empty", 64 * 1024, true, 204, "", ""},
        {"/missing", 64 * 1024, false, 404, "HTTP 404", "nope"},
        {"/broken", 64 * 1024, false, 500, "HTTP 500", ""},
        {"/bytes?n=65536", 64 * 1024, true, 200, "", std::string(65536, 'b')},
        {"/bytes?n=65537", 64 * 1024, false, -1, "response too large", ""},
        {"/chunked?n=100", 100, true, 200, "", std::string(100, 'c')},
        {"/chunked?n=101", 100, false, -1, "response too large", ""},
        {"/redirect?n=3", 64 * 1024, true, 200, "", "landed"},
        {"/redirect?n=4", 64 * 1024, false, -1, nullptr, ""},
        {"/to-file", 64 * 1024, false, -1, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        net::HttpOptions options;
        options.maxResponseBytes = c.limit;
        auto r = finish(net::get(running->url(c.path), options));
        ASSERT_TRUE(r->done());
        EXPECT_EQ(r->ok(), c.ok);
        if (c.status >= 0) {
            EXPECT_EQ(r->status(), c.status);
        }
        if (c.error) {
            EXPECT_EQ(r->error(), c.error);
        } else {
            EXPECT_FALSE(r->error().empty());
        }
        EXPECT_EQ(r->body(), c.body);
    }
}

TEST_F(HttpTest, SeveralRequestsRunSideBySide) {
    auto a = net::get(running->url("/ok"));
    auto b = net::get(running->url("/missing"));
    EXPECT_EQ(net::pendingRequests(), 2u);
    finish(a);
    finish(b);
    EXPECT_TRUE(a->ok());
    EXPECT_EQ(b->error(), "HTTP 404");
}

TEST_F(HttpTest, AServerThatDoesNotAnswerTimesOut) {
    net::HttpOptions options;
    options.timeoutSeconds = 0.3;
    auto r = finish(net::get(running->url("/slow"), options));
    ASSERT_TRUE(r->done());
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->error(), "timeout");
    EXPECT_EQ(r->status(), 0);
}

TEST_F(HttpTest, CancelEndsAPendingRequestAtOnce) {
    auto r = net::get(running->url("/slow"));
    net::poll();
    r->cancel();
    EXPECT_TRUE(r->done());
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->error(), "cancelled");
    r->cancel();  // harmless once done
    net::poll();
}

TEST_F(HttpTest, ARefusedConnectionFails) {
    // A port that was free a moment ago and has no listener now.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);

    auto r = finish(net::get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"));
    ASSERT_TRUE(r->done());
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->status(), 0);
    EXPECT_FALSE(r->error().empty());
    EXPECT_NE(r->error(), "timeout");
}

TEST_F(HttpTest, BadUrlsAndOptionsFailWithoutStarting) {
    const std::string urls[] = {"ftp://127.0.0.1/x",  "file:///etc/passwd", "127.0.0.1/ok", "",
                                "javascript:alert(1)", "http://",            "gopher://127.0.0.1/",
                                std::string("http://127.0.0.1/") + '\0' + "x"};
    for (const auto& url : urls) {
        auto r = net::get(url);
        EXPECT_TRUE(r->done()) << url;
        EXPECT_FALSE(r->ok()) << url;
        EXPECT_FALSE(r->error().empty()) << url;
    }
    for (double timeout : {0.0, -1.0, std::nan("")}) {
        net::HttpOptions options;
        options.timeoutSeconds = timeout;
        auto r = net::get(running->url("/ok"), options);
        EXPECT_TRUE(r->done());
        EXPECT_EQ(r->error(), "invalid timeout");
    }
    EXPECT_EQ(net::pendingRequests(), 0u);
    // The scheme is not case-sensitive.
    EXPECT_TRUE(finish(net::get("HTTP://127.0.0.1:" + std::to_string(running->port()) + "/ok"))->ok());
}

// Self-signed for 127.0.0.1, made for this test alone and trusted by nothing.
constexpr const char* kTestKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgzC+P9dRZvGJwH2a4\n"
    "QEOOCbUt5bEOGtHiun2BEqPp+bChRANCAARfncC+dc4WwIy9qpnbrEkceWiZfMQe\n"
    "SWMexpRma0q6nkWxoXSK7T+8l2BKf2JLQvnNjsqyH+7mopBmOG/t3o1a\n"
    "-----END PRIVATE KEY-----\n";
constexpr const char* kTestCert =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBkTCCATagAwIBAgIUKFGd823S39NTaU9oyfTWLw7mg4IwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMzA1NDkzNVoYDzIxMjYxMTI5\n"
    "MDU0OTM1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAARfncC+dc4WwIy9qpnbrEkceWiZfMQeSWMexpRma0q6nkWxoXSK7T+8\n"
    "l2BKf2JLQvnNjsqyH+7mopBmOG/t3o1ao2QwYjAdBgNVHQ4EFgQUn1okNA/Au0x1\n"
    "/xvHtTxxJYQPflAwHwYDVR0jBBgwFoAUn1okNA/Au0x1/xvHtTxxJYQPflAwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0kAMEYC\n"
    "IQDw20bKrTx5wYTrzk8YjDJ3LrATwHAA41BjqqXTOppUKAIhAJhNPABexiV2qaQ7\n"
    "tqkN7P5tvjmAaYIhpfRYbuNDrOVT\n"
    "-----END CERTIFICATE-----\n";

TEST_F(HttpTest, TlsCertificatesAreVerifiedUnlessTurnedOff) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nightlab-tls-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path dir = tmpl;
    std::ofstream(dir / "key.pem") << kTestKey;
    std::ofstream(dir / "cert.pem") << kTestCert;
    {
        httplib::SSLServer tls((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
        ASSERT_TRUE(tls.is_valid());
        tls.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        ServerThread serving(tls);

        auto verified = finish(net::get(serving.url("/ok", "https")));
        EXPECT_TRUE(verified->done());
        EXPECT_FALSE(verified->ok());  // nobody vouches for this certificate
        EXPECT_FALSE(verified->error().empty());
        EXPECT_TRUE(verified->body().empty());

        net::HttpOptions trusting;
        trusting.verifyTls = false;
        auto unverified = finish(net::get(serving.url("/ok", "https"), trusting));
        EXPECT_TRUE(unverified->ok()) << unverified->error();
        EXPECT_EQ(unverified->body(), "secret");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
