// The game with no usable network: the region host is a closed local port, or a server that
// takes the connection and never answers. Boot still reaches the menu, and no frame waits
// on the request.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/net/Http.h"
#include "game/publisher/LocalClock.h"
#include "game/publisher/PublisherSettings.h"
#include "game/sdk/GameEntry.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// A loopback socket: listening (connections are taken and never answered) or closed.
struct LocalPort {
    int fd = -1;
    int port = 0;
    explicit LocalPort(bool listening) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        if (listening) listen(fd, 4);
        else close(fd), fd = -1;
    }
    ~LocalPort() {
        if (fd >= 0) close(fd);
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }
};
}  // namespace

TEST(NoNetwork, BootReachesTheMenuWithoutAFrameWaitingOnTheRegionCheck) {
    for (bool listening : {false, true}) {
        SCOPED_TRACE(listening ? "a server that never answers" : "a closed port");
        LocalPort port(listening);
        LocalClock::setFixed(2025, 6, 1, 12, 0, 0);
        RegionServiceSettings s;
        s.host = port.origin();
        s.timeoutSeconds = 5;
        PublisherSettings::overrideRegionService(s);
        {
            test::TestWorld tw;
            GameEntry::Setting->SetBool("Agree", true);
            ASSERT_TRUE(tw.loadScene("Boot"));
            using clock = std::chrono::steady_clock;
            double longest = 0;  // seconds of wall time in one frame that loaded no scene
            bool requested = false;
            for (int frame = 0; frame < 60 * 15 && tw.world().activeScene().name != "MainMenu"; ++frame) {
                std::string before = tw.world().activeScene().name;
                auto t0 = clock::now();
                tw.step(1.f / 60.f);
                double took = std::chrono::duration<double>(clock::now() - t0).count();
                requested = requested || net::pendingRequests() > 0;
                if (tw.world().activeScene().name == before) longest = std::max(longest, took);
            }
            EXPECT_EQ(tw.world().activeScene().name, "MainMenu");
            if (listening) EXPECT_TRUE(requested) << "the check never asked the silent server";
            // A request that blocked would hold a frame for its whole timeout (5 s here); a
            // normal frame of these scenes takes a few milliseconds, even under the sanitizers.
            EXPECT_LT(longest, 0.25) << "a frame waited on the network";
        }
        PublisherSettings::overrideRegionService(std::nullopt);
        LocalClock::clearFixed();
    }
}
