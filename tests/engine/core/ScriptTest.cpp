#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/Script.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class Target : public Behaviour {
    NL_CLASS(Target, Behaviour)
public:
    std::vector<std::string> got;
    void Ping() { got.push_back("ping"); }
    void Say(std::string s) { got.push_back(s); }
};
NL_REGISTER(Target) { c.op("Ping", &Target::Ping).op("Say", &Target::Say); }
}  // namespace

TEST(Script, CallsOperationsWhenDueInWrittenOrder) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Box", "children": [{"name": "T", "components": [{"type": "Target"}]}]})"));
    Script s;
    std::string error;
    ASSERT_TRUE(s.parse(R"([{"at": 0.5, "object": "Box/T", "op": "Say", "arg": "late"},
                            {"frame": 0, "object": "Box/T", "op": "Ping"},
                            {"at": 0.5, "object": "Box/T", "component": "Target", "op": "Say", "arg": "later"},
                            {"at": 0.2, "object": "Box", "op": "SetActive", "arg": false}])",
                        "s", error))
        << error;
    auto* t = tw.get<Target>("Box/T");
    double time = 0;
    for (std::uint64_t f = 0; f < 40; ++f, time += 0.05) {
        s.apply(tw.world(), time, f);
        tw.step(0.05f);
    }
    EXPECT_EQ(t->got, (std::vector<std::string>{"ping"})) << "the object was hidden before the later calls";
    EXPECT_TRUE(tw.log().contains("no active object \"Box/T\""));
    EXPECT_TRUE(s.finished());
}

TEST(Script, BadScriptsNameTheEvent) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"at": 1})", "s: a script is a list of events"},
        {R"([{"op": "Ping", "object": "A"}])", "s: event 0: needs \"at\" (seconds) or \"frame\""},
        {R"([{"at": 1, "op": "Ping"}])", "s: event 0: an \"op\" needs the \"object\" path it is called on"},
        {R"([{"at": 1, "key": "escape"}, {"at": 2, "key": "warp"}])", "s: event 1: unknown key \"warp\""},
        {R"([{"at": -1, "log": "x"}])", "s: event 0: \"at\" must be a number of seconds >= 0"},
    };
    for (auto& k : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(s.parse(k.text, "s", error));
        EXPECT_EQ(error, k.expect);
    }
}
