/*
 * Tests coroutine routines, delayed calls and messages by stepping a TestWorld. A routine started
 * on a Waiter runs straight away to its first co_await; the world resumes it in a later frame once
 * its wait is over, and the log vector shows how far it got. Delayed calls and messages instead
 * look operations up by the names given in NL_REGISTER. Holder covers a wait condition that owns
 * shared data.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class Waiter : public Behaviour {
    NL_CLASS(Waiter, Behaviour)
public:
    std::vector<std::string> log;
    int calls = 0;
    bool flag = false;

    Routine waitSeconds(float s) {
        co_await seconds(s);
        log.push_back("waited");
    }
    Routine inner() {
        log.push_back("inner start");
        co_await seconds(1.f);
        log.push_back("inner end");
    }
    Routine outer() {
        log.push_back("outer start");
        // Awaiting a routine starts it at once and resumes this one only when it has finished.
        co_await inner();
        log.push_back("outer end");
    }
    Routine untilFlag() {
        // Captures just this, which owns nothing; waitOnShared shows the form for a capture that
        // does.
        co_await until([this] { return flag; });
        log.push_back("flag");
    }
    Routine frames() {
        for (int i = 0; i < 3; ++i) {
            co_await nextFrame();
            log.push_back("f" + std::to_string(Time::frameCount()));
        }
    }
    Routine deactivateSelf() {
        co_await nextFrame();
        sceneObject().setActive(false);
        log.push_back("after deactivate");  // runs: the routine ends at its next wait
        co_await nextFrame();
        log.push_back("never");
    }
    void Count() { ++calls; }
    void Again() { startRoutine(waitSeconds(1.f)); }
};
// These strings are what invoke() and sendMessage() look up, so a method has to be listed here to
// be reached by name.
NL_REGISTER(Waiter) { c.op("Count", &Waiter::Count).op("Again", &Waiter::Again); }
}  // namespace

TEST(Routines, SecondsFollowTheTimeScale) {
    struct Case {
        float scale;
        float realSeconds;
        bool done;
    };
    for (Case k : {Case{1.f, 0.9f, false}, Case{1.f, 1.05f, true}, Case{0.5f, 1.9f, false}, Case{0.5f, 2.1f, true},
                   Case{0.f, 100.f, false}}) {
        test::TestWorld tw;
        auto* w = tw.world().createObject("W").addComponent<Waiter>();
        Time::setTimeScale(k.scale);
        w->startRoutine(w->waitSeconds(1.f));
        // Waits count scaled time: at scale 0.5, 1.9 real seconds make 0.95, too few, while 2.1
        // make 1.05. At scale 0 the wait makes no progress.
        tw.advance(k.realSeconds, 0.05f);
        EXPECT_EQ(!w->log.empty(), k.done) << "scale " << k.scale << " after " << k.realSeconds << " s";
    }
}

TEST(Routines, RunAtOnceUpToTheFirstWaitAndNest) {
    test::TestWorld tw;
    auto* w = tw.world().createObject("W").addComponent<Waiter>();
    w->startRoutine(w->outer());
    EXPECT_EQ(w->log, (std::vector<std::string>{"outer start", "inner start"}));
    tw.advance(1.1f, 0.1f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
    // The nested routine must be gone from the count as well as the outer one.
    EXPECT_EQ(tw.world().routineCount(), 0u);
}

TEST(Routines, NextFrameAndUntil) {
    test::TestWorld tw;
    auto* w = tw.world().createObject("W").addComponent<Waiter>();
    // Uses up frame 1, so the three waits end in frames 2, 3 and 4.
    tw.step();
    w->startRoutine(w->frames());
    w->startRoutine(w->untilFlag());
    tw.frames(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"f2", "f3", "f4"}));
    w->flag = true;
    tw.step();
    EXPECT_EQ(w->log.back(), "flag");
}

TEST(Routines, StopByHandleAllAndOnDeactivation) {
    test::TestWorld tw;
    auto* w = tw.world().createObject("W").addComponent<Waiter>();
    auto h = w->startRoutine(w->waitSeconds(1.f));
    w->startRoutine(w->waitSeconds(1.f));
    // Stops only the first of two equal routines, so a single "waited" is left.
    w->stopRoutine(h);
    tw.advance(1.2f, 0.1f);
    EXPECT_EQ(w->log.size(), 1u);

    w->log.clear();
    w->startRoutine(w->outer());
    // The nested wait goes with the outer routine: neither "inner end" nor "outer end" follows.
    w->stopAllRoutines();
    tw.advance(1.2f, 0.1f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"outer start", "inner start"}));

    w->log.clear();
    w->startRoutine(w->deactivateSelf());
    tw.frames(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"after deactivate"}));
    w->sceneObject().setActive(true);
    tw.frames(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"after deactivate"})) << "a stopped routine does not come back";
}

TEST(Routines, CallingAgainRunsAFurtherCopy) {
    test::TestWorld tw;
    auto* w = tw.world().createObject("W").addComponent<Waiter>();
    w->Again();
    tw.advance(0.5f, 0.1f);
    // The first copy is due at 1.0 s and this one at 1.5 s, so the checks at 1.1 s and 1.6 s find
    // one entry, then two.
    w->Again();
    tw.advance(0.6f, 0.1f);
    EXPECT_EQ(w->log.size(), 1u);
    tw.advance(0.5f, 0.1f);
    EXPECT_EQ(w->log.size(), 2u);
}

TEST(DelayedCalls, OnceRepeatingCancelAndDestroyedOwner) {
    test::TestWorld tw;
    auto* w = tw.world().createObject("W").addComponent<Waiter>();
    w->invoke("Count", 0.5f);
    EXPECT_TRUE(w->isInvoking("Count"));
    tw.advance(0.4f, 0.1f);
    EXPECT_EQ(w->calls, 0);
    tw.advance(0.2f, 0.1f);
    EXPECT_EQ(w->calls, 1);
    EXPECT_FALSE(w->isInvoking("Count"));

    w->invokeRepeating("Count", 0.f, 0.25f);
    tw.advance(1.0f, 0.05f);  // at 0, .25, .5, .75, (1.0 lands on the last frame)
    // One call was already counted above, so four or five more give 5 or 6.
    EXPECT_GE(w->calls, 5);
    EXPECT_LE(w->calls, 6);
    w->cancelInvoke("Count");
    int n = w->calls;
    tw.advance(1.f, 0.05f);
    EXPECT_EQ(w->calls, n);

    auto* other = tw.world().createObject("O").addComponent<Waiter>();
    other->invoke("Count", 0.2f);
    // The object goes at the end of the next 0.1 s frame, before its call is due at 0.2 s.
    tw.world().destroy(other->sceneObject());
    tw.advance(0.5f, 0.1f);  // the call must never reach a destroyed behaviour (ASan/valgrind would see it)
    EXPECT_EQ(tw.world().find("O"), nullptr);
}

TEST(DelayedCalls, UnknownOperationIsLoggedNotCalled) {
    test::TestWorld tw;
    auto* w = tw.world().createObject("W").addComponent<Waiter>();
    w->invoke("Nope", 0.f);
    // The name is checked when invoke() is called, so nothing is left pending.
    EXPECT_TRUE(tw.log().contains("Waiter has no operation 'Nope'"));
    EXPECT_FALSE(w->isInvoking());
}

TEST(Messages, ReachEveryBehaviourWithTheOperation) {
    test::TestWorld tw;
    SceneObject& o = tw.world().createObject("W");
    auto* a = o.addComponent<Waiter>();
    auto* b = o.addComponent<Waiter>();
    EXPECT_TRUE(o.sendMessage("Count"));
    EXPECT_FALSE(o.sendMessage("Missing"));
    EXPECT_EQ(a->calls + b->calls, 2);
}

namespace {
class Holder : public Behaviour {
    NL_CLASS(Holder, Behaviour)
public:
    int seen = 0;
    Routine waitOnShared() {
        auto flag = std::make_shared<std::string>("not yet");
        auto* raw = flag.get();
        // Holds a bare pointer, so kick does not keep the string alive; only the suspended routine
        // does. Were its captures released early, this would write to freed memory.
        kick = [raw] { *raw = "go"; };
        // An owning capture goes through a local (see until()); the local lives in the frame.
        auto ready = [flag] { return *flag == "go"; };
        co_await until(ready);
        seen = 1;
    }
    // Empty until waitOnShared has run to its first wait, so startRoutine() must come before the
    // call.
    std::function<void()> kick;
};
NL_REGISTER(Holder) {}
}  // namespace

TEST(Routines, UntilKeepsItsConditionsCapturesAlive) {
    test::TestWorld tw;
    auto* h = tw.world().createObject("H").addComponent<Holder>();
    h->startRoutine(h->waitOnShared());
    tw.frames(3);
    EXPECT_EQ(h->seen, 0);
    h->kick();
    tw.frames(2);
    EXPECT_EQ(h->seen, 1);
}
