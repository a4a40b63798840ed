/*
 * Runs the region check against a real HTTP server on the loopback address and tests which answers
 * turn advertisements off. Each test sets the clock, the consent and the service host, creates a
 * check and steps the world until no request is pending. The flag, the names and the log then show
 * what the check made of the answer. The server runs on its own thread, so its reply is guarded by
 * a mutex and its counters are atomic. The last tests need no server: they cover the stored city
 * names and the settings behind the request URL.
 */
#include "game/publisher/RegionBlocking.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/net/Http.h"
#include "engine/scene/Project.h"
#include "game/publisher/BoxUiManager.h"
#include "game/publisher/LocalClock.h"
#include "game/publisher/PublisherSettings.h"
#include "game/sdk/GameEntry.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// The geolocation service, on 127.0.0.1 for as long as the test runs.
class FakeRegionService {
public:
    FakeRegionService() {
        // The hit is counted on arrival, before any waiting, so a test can tell that a request
        // came in even if it was never answered.
        server_.Get("/client/v1/Ip/getInfoNew", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            // Held answers wait for the test (bounded, so a failed test cannot hang the run).
            for (int i = 0; i < 5000 && hold; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Locked only after the wait, so a test can still change the answer while a request is
            // being held.
            std::lock_guard lock(mutex_);
            // A redirect that has been set takes the place of the status and body.
            if (!redirectTo_.empty()) return res.set_redirect(redirectTo_);
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        // This path never redirects, so a redirect to it ends here with the ordinary answer.
        server_.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        // The port is bound before the thread starts, so the address is known as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeRegionService() {
        // A held handler must be let go first, or stopping the server would have to wait for it.
        hold = false;
        server_.stop();
        thread_.join();
    }
    void answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The service's path answers with a redirect to `to`; "/moved" gives the answer.
    void redirect(std::string to) {
        std::lock_guard lock(mutex_);
        redirectTo_ = std::move(to);
    }

    // Written and read by both the test and the server thread without the mutex, hence atomic.
    std::atomic<int> hits{0};
    std::atomic<bool> hold{false};

private:
    httplib::Server server_;
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    std::string redirectTo_;
    int port_ = -1;
    std::thread thread_;
};

// A local peer that takes connections and hangs up at once, saying nothing; it counts them.
class SilentPeer {
public:
    SilentPeer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, which lets the system pick a free one; getsockname
        // then reads back which it was.
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                // A plain accept would block with no way out. Polling for 20 ms at a time lets the
                // loop notice the stop flag.
                pollfd p{fd_, POLLIN, 0};
                if (poll(&p, 1, 20) <= 0) continue;
                int c = accept(fd_, nullptr, nullptr);
                if (c < 0) continue;
                // Counted before the close, so a client that sees the hang-up has already been
                // counted.
                ++connections;
                close(c);
            }
        });
    }
    ~SilentPeer() {
        // The thread has to end before the descriptor it polls is closed.
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    // The scheme changes only the text of the address; the peer hangs up in the same way for
    // either.
    std::string origin(const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
    }
    std::atomic<int> connections{0};

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The two names are pasted into the JSON as they are, so they must not contain quotes or
// backslashes.
std::string answerFor(const std::string& province, const std::string& city) {
    return R"({"code": 200, "data": {"country": "中国", "province": ")" + province + R"(", "city": ")" + city +
           R"(", "ip": "203.0.113.7", "server_time": "2025-06-01 12:00:00"}})";
}

// A port nobody listens on: bound a moment ago (never listening), then released.
std::string closedOrigin() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

class RegionBlockingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Later than the date from which the check runs, so the tests reach the request.
        LocalClock::setFixed(2025, 6, 1, 12, 0, 0);
        // Without this consent the check sends nothing.
        GameEntry::Setting->SetBool("Agree", true);
        useHost(service.origin());
    }
    void TearDown() override {
        // The clock and the service override are both class-wide and must not reach the next test.
        LocalClock::clearFixed();
        PublisherSettings::overrideRegionService(std::nullopt);
    }
    // Replaces all the service settings, not just the host: the size limit goes back to its
    // default and the timeout to three seconds.
    void useHost(std::string host) {
        RegionServiceSettings s;
        s.host = std::move(host);
        s.timeoutSeconds = 3;
        PublisherSettings::overrideRegionService(s);
    }
    // Returns null if the world can't be built. A test may create several checks in one world, and
    // the names keep them apart.
    RegionBlocking* create(const std::string& name = "RegionBlocking") {
        if (!tw.build(R"({"name": ")" + name + R"(", "components": [{"type": "RegionBlocking"}]})")) return nullptr;
        return tw.get<RegionBlocking>(name);
    }
    // Frames run (simulated time) until the request has ended; the cap keeps a broken client
    // from hanging the run.
    void finishRequest() {
        // The answer takes real time while the frames run on simulated time, so the loop gives up
        // the processor between steps. It waits only if the request is already pending when it is
        // called.
        for (int i = 0; i < 200000 && net::pendingRequests() > 0; ++i) {
            tw.step(0.02f);
            std::this_thread::yield();
        }
        ASSERT_EQ(net::pendingRequests(), 0u);
        // One more frame, so that work left for the frame after the request's end is also done.
        tw.step(0.02f);
    }

    // Members are destroyed in reverse order, so the world goes first, while the service its
    // requests talk to is still running.
    FakeRegionService service;
    test::TestWorld tw;
};

TEST_F(RegionBlockingTest, AnswersDecideTheFlag) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool allowed;
        const char* city;  // cityName afterwards
    };
    // The rows are of three kinds. A readable answer with a listed city turns the flag off, and
    // one with another city leaves it on; names are compared exactly, so a trailing space is
    // enough to pass. An answer that is refused or can't be read leaves the flag on and the city
    // name empty.
    const Case cases[] = {
        {"blocked city", 200, answerFor("上海", "上海"), false, "上海"},
        {"first blocked city", 200, answerFor("广东", "广州"), false, "广州"},
        {"unblocked city", 200, answerFor("四川", "绵阳"), true, "绵阳"},
        {"trailing space", 200, answerFor("上海", "上海 "), true, "上海 "},
        {"Latin letters", 200, answerFor("Shanghai", "Shanghai"), true, "Shanghai"},
        {"only the stored three-character form is blocked", 200, answerFor("北京", "深圳"), true, "深圳"},
        {"the stored three-character form", 200, answerFor("北京", "西深圳"), false, "西深圳"},
        {"HTTP error with a blocked body", 500, answerFor("上海", "上海"), true, ""},
        {"not JSON", 200, "<html>busy</html>", true, ""},
        {"cut-off JSON", 200, R"({"code": 200, "data": {"city": "上海")", true, ""},
        {"no data", 200, R"({"code": 200})", true, ""},
        {"data is not an object", 200, R"({"code": 200, "data": "上海"})", true, ""},
        {"a used field of the wrong type reads as empty", 200, R"({"code": 200, "data": {"city": 1, "province": "上海"}})",
         true, ""},
        {"odd fields the check does not use", 200,
         R"({"code": "200", "data": {"country": 86, "ip": [], "server_time": {}, "city": "上海"}})", false, "上海"},
        {"a JSON array", 200, R"([{"data": {"city": "上海"}}])", true, ""},
        {"answer larger than the limit", 200, answerFor("上海", "上海" + std::string(20000, ' ')), true, ""},
        {"extra keys and missing ones", 200, R"({"msg": "ok", "data": {"city": "重庆", "isp": "x"}})", false, "重庆"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.answer(c.status, c.body);
        // Every row gets a new check, so neither the flag nor the names come from the row before.
        RegionBlocking* rb = create();
        ASSERT_NE(rb, nullptr);
        finishRequest();
        EXPECT_EQ(rb->IsCanShowAd, c.allowed);
        EXPECT_EQ(rb->cityName, c.city);
        EXPECT_EQ(RegionBlocking::ins.get(), rb);
        // The old check is gone before the next row creates its own.
        tw.world().destroy(rb->sceneObject());
        tw.step();
    }
    // This line belongs to the province test. The many rows blocked by their city alone don't log
    // it.
    EXPECT_EQ(tw.log().count("在屏蔽区域"), 1);  // only the answer from Guangdong
}

TEST_F(RegionBlockingTest, TheBlockedProvinceTurnsAdsOffAndSaysSo) {
    // Foshan is not among the stored cities, so it is the province alone that blocks here.
    service.answer(200, answerFor("广东", "佛山"));
    RegionBlocking* rb = create();
    finishRequest();
    EXPECT_FALSE(rb->IsCanShowAd);
    EXPECT_EQ(rb->provinceName, "广东");
    EXPECT_EQ(rb->cityName, "佛山");
    EXPECT_EQ(tw.log().count("在屏蔽区域"), 1);
}

TEST_F(RegionBlockingTest, NoAnswerChangesNothing) {
    useHost(closedOrigin());
    RegionBlocking* rb = create();
    finishRequest();
    // Advertisements stay allowed when nothing is known about the region.
    EXPECT_TRUE(rb->IsCanShowAd);
    EXPECT_EQ(rb->cityName, "");
    EXPECT_EQ(rb->provinceName, "");
}

TEST_F(RegionBlockingTest, AFailedRequestSaysWhyInOneLine) {
    SilentPeer silent;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* reason;
    };
    // Each entry changes the set-up only when it is called, so it can replace the host that the
    // loop has just put back.
    const Case cases[] = {
        {"closed port", [&] { useHost(closedOrigin()); }, "Region check: refused ("},
        {"HTTP error", [&] { service.answer(503, answerFor("上海", "上海")); }, "Region check: refused (HTTP 503)"},
        {"hung up without a word", [&] { useHost(silent.origin()); }, "Region check: no answer ("},
        {"not JSON", [&] { service.answer(200, "<html>busy</html>"); }, "Region check: malformed answer"},
        {"too large", [&] { service.answer(200, answerFor("上海", std::string(20000, 'x'))); },
         "Region check: malformed answer (larger"},
        {"timeout", [&] {
             service.answer(200, answerFor("上海", "上海"));
             // The service holds its answer for up to about five seconds, while the client waits
             // only 0.2, so the client gives up first.
             service.hold = true;
             RegionServiceSettings s;
             s.host = service.origin();
             s.timeoutSeconds = 0.2;
             PublisherSettings::overrideRegionService(s);
         }, "Region check: timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the normal host and timeout, which an earlier row may have replaced.
        useHost(service.origin());
        c.arrange();
        // The log grows over all rows, so only the difference shows that a failure writes exactly
        // one line.
        const int before = tw.log().count("Region check: ");
        RegionBlocking* rb = create();
        finishRequest();
        // Lets the handler of the timed-out request finish and later rows be answered at once.
        service.hold = false;
        EXPECT_TRUE(rb->IsCanShowAd);
        EXPECT_EQ(tw.log().count("Region check: "), before + 1);
        EXPECT_TRUE(tw.log().contains(c.reason));
        tw.world().destroy(rb->sceneObject());
        tw.step();
    }
}

TEST_F(RegionBlockingTest, RedirectsNeverChangeTheScheme) {
    // The local test host is plain http, so a redirect must stay on http: the https peer
    // is never even connected to.
    SilentPeer tlsPeer;
    service.redirect(tlsPeer.origin("https") + "/client/v1/Ip/getInfoNew");
    RegionBlocking* rb = create();
    finishRequest();
    // One hit and no connection: the client followed nothing and refused as soon as it had read
    // the redirect.
    EXPECT_EQ(service.hits, 1);
    EXPECT_EQ(tlsPeer.connections, 0);
    EXPECT_TRUE(tw.log().contains("Region check: refused (a redirect to another scheme"));
    EXPECT_TRUE(rb->IsCanShowAd);

    // Within the scheme a redirect is followed as before.
    service.answer(200, answerFor("上海", "上海"));
    // The first path still redirects, but now to the same scheme, and the blocked city comes from
    // the second path.
    service.redirect(service.origin() + "/moved");
    tw.world().destroy(rb->sceneObject());
    tw.step();
    rb = create();
    finishRequest();
    EXPECT_FALSE(rb->IsCanShowAd);
}

TEST_F(RegionBlockingTest, TheCheckRunsOnlyStrictlyAfterItsDate) {
    service.answer(200, answerFor("上海", "上海"));
    // The last second of 24 October sends nothing, and the next one, midnight on the 25th, does.
    LocalClock::setFixed(2024, 10, 24, 23, 59, 59);
    RegionBlocking* early = create("Early");
    // Checked straight after creation and again after ten frames, so a request sent late would be
    // noticed too.
    EXPECT_EQ(net::pendingRequests(), 0u);
    tw.frames(10);
    EXPECT_TRUE(early->IsCanShowAd);
    EXPECT_EQ(service.hits, 0);
    EXPECT_EQ(early->Are, RegionBlocking::storedCities());  // filled all the same

    // The early check is still in the world. The single hit below shows that moving the clock does
    // not make it send after all.
    LocalClock::setFixed(2024, 10, 25, 0, 0, 0);
    RegionBlocking* late = create("Late");
    finishRequest();
    EXPECT_FALSE(late->IsCanShowAd);
    EXPECT_EQ(service.hits, 1);
    // Each copy runs its own check; the older one keeps its own flag.
    EXPECT_TRUE(early->IsCanShowAd);
    EXPECT_EQ(RegionBlocking::ins.get(), late);
}

TEST_F(RegionBlockingTest, NothingIsSentWithoutConsentOrWithoutAHost) {
    service.answer(200, answerFor("上海", "上海"));
    // The host is valid here, so the missing consent is the only thing that can stop the request.
    GameEntry::Setting->SetBool("Agree", false);
    RegionBlocking* a = create("A");
    tw.frames(5);
    EXPECT_TRUE(a->IsCanShowAd);
    EXPECT_TRUE(tw.log().contains("has not agreed"));

    GameEntry::Setting->SetBool("Agree", true);
    // Now the consent is given and the host is empty. The hit count at the end covers both cases.
    useHost("");
    RegionBlocking* b = create("B");
    tw.frames(5);
    EXPECT_TRUE(b->IsCanShowAd);
    EXPECT_TRUE(tw.log().contains("no region service host set"));
    EXPECT_EQ(service.hits, 0);
}

TEST_F(RegionBlockingTest, ThePendingRequestNeverHoldsAFrameAndDiesWithItsCheck) {
    service.answer(200, answerFor("上海", "上海"));
    service.hold = true;
    RegionBlocking* waiting = create("Waiting");
    // The answer is held throughout, yet all 30 frames pass and the request is still pending:
    // waiting for it does not block the world.
    const auto before = tw.world().clock().frameCount;
    tw.frames(30);
    EXPECT_EQ(tw.world().clock().frameCount, before + 30);
    EXPECT_TRUE(waiting->IsCanShowAd);
    EXPECT_EQ(net::pendingRequests(), 1u);
    tw.world().destroy(waiting->sceneObject());
    tw.step();
    // The service still holds its answer, so the request can only have ended because its check was
    // destroyed.
    EXPECT_EQ(net::pendingRequests(), 0u);

    service.hold = false;
    RegionBlocking* answered = create("Answered");
    finishRequest();
    EXPECT_FALSE(answered->IsCanShowAd);
}

TEST_F(RegionBlockingTest, ALateAnswerOnlyAffectsLaterBoxCalls) {
    service.answer(200, answerFor("上海", "上海"));
    service.hold = true;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "BoxManager", "components": [{"type": "BoxUiManager", "OpenboxForm": {"ref": "form"}}],
         "children": [{"name": "OpenBoxForm", "id": "form"}]},
        {"name": "RegionBlocking", "components": [{"type": "RegionBlocking"}]}]})"));
    SceneObject* form = tw.find("BoxManager/OpenBoxForm");
    ASSERT_NE(form, nullptr);
    tw.step();
    EXPECT_FALSE(form->activeSelf());  // hidden on the manager's first frame
    auto* box = tw.get<BoxUiManager>("BoxManager");
    // The flag starts as allowed, so the form may be shown while the request is still under way.
    box->ShowBox();
    EXPECT_TRUE(form->activeSelf());  // shown before the answer came
    service.hold = false;
    finishRequest();
    EXPECT_TRUE(form->activeSelf());  // the answer does not take it away
    form->setActive(false);
    // The flag is read at the moment of the call, so the answer counts from here on.
    box->ShowBox();
    EXPECT_FALSE(form->activeSelf());
}

TEST(RegionBlockingDiagnostics, Base64CodeLogsBothForms) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "R", "components": [{"type": "RegionBlocking"}]})"));
    ASSERT_TRUE(tw.find("R")->sendMessage("Base64Code", std::string("上海")));
    // The two characters take six bytes in UTF-8, and Base64 makes four characters of every three
    // bytes: eight in all, with no padding.
    EXPECT_TRUE(tw.log().contains("Base64加密：5LiK5rW3"));
    EXPECT_TRUE(tw.log().contains("Base64解密：上海"));
}

TEST(RegionBlockingDiagnostics, TheStoredCitiesDecodeToTheirNames) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "R", "components": [{"type": "RegionBlocking"}]})"));
    auto* rb = tw.get<RegionBlocking>("R");
    ASSERT_EQ(rb->Are.size(), 15u);
    const char* names[] = {"广州", "厦门", "北京", "西安", "西深圳", "苏州", "长沙", "南京",
                           "东莞", "杭州", "重庆", "成都", "武汉", "福州", "上海"};
    for (const char* n : names) {
        // A match only turns the flag off. Without this reset the first match would make every
        // later name pass.
        rb->IsCanShowAd = true;
        rb->CheckBanCity(n);
        EXPECT_FALSE(rb->IsCanShowAd) << n;
    }
    rb->IsCanShowAd = true;
    // The province is compared exactly too, so the added space prevents a match.
    rb->CheckProvince("广东 ");
    EXPECT_TRUE(rb->IsCanShowAd);
}

TEST(PublisherSettingsTest, HostsBecomeHttpsUrlsByDefault) {
    // An empty or blank host gives an empty URL, not one with only a path. Otherwise a missing
    // scheme becomes https, a given one is kept, and a closing slash is dropped before the path is
    // added.
    EXPECT_EQ(PublisherSettings::regionUrl(""), "");
    EXPECT_EQ(PublisherSettings::regionUrl("  "), "");
    EXPECT_EQ(PublisherSettings::regionUrl("geo.example.net"), "https://geo.example.net/client/v1/Ip/getInfoNew");
    EXPECT_EQ(PublisherSettings::regionUrl("geo.example.net:8443/"), "https://geo.example.net:8443/client/v1/Ip/getInfoNew");
    EXPECT_EQ(PublisherSettings::regionUrl("http://127.0.0.1:9"), "http://127.0.0.1:9/client/v1/Ip/getInfoNew");
}

TEST(PublisherSettingsTest, TheShippedFileSendsNothing) {
    test::TestWorld tw;
    // With the override removed, the settings come from the shipped file.
    PublisherSettings::overrideRegionService(std::nullopt);
    RegionServiceSettings s = PublisherSettings::regionService();
    EXPECT_EQ(s.host, "");
    EXPECT_GT(s.timeoutSeconds, 0);
    EXPECT_LE(s.timeoutSeconds, 10);
    EXPECT_FALSE(tw.log().contains("publisher.json"));
}

TEST(PublisherSettingsTest, BadFieldsAreNamedAndKeepTheirDefaults) {
    test::TestWorld tw;
    PublisherSettings::overrideRegionService(std::nullopt);
    const auto dir = tw.dataDir() / "assets";
    std::filesystem::create_directories(dir);
    {
        // The stream lives in its own block, so the file is written out and closed before the
        // settings are read.
        std::ofstream f(dir / "publisher.json");
        // Two fields are bad and one is good. The 2048 must still be taken, so a bad field does
        // not discard the rest.
        f << R"({"regionService": {"host": 7, "timeoutSeconds": -1, "maxResponseBytes": 2048}})";
    }
    // The assets folder is shared by the whole process. It is put back right after the read,
    // before any expectation is checked.
    const auto previous = assetsDir();
    setAssetsDir(dir);
    RegionServiceSettings s = PublisherSettings::regionService();
    setAssetsDir(previous);
    EXPECT_EQ(s.host, "");
    EXPECT_EQ(s.timeoutSeconds, RegionServiceSettings{}.timeoutSeconds);
    EXPECT_EQ(s.maxResponseBytes, 2048u);
    EXPECT_TRUE(tw.log().contains("publisher.json: regionService.host: expected a string"));
    EXPECT_TRUE(tw.log().contains("publisher.json: regionService.timeoutSeconds"));
}

}  // namespace
