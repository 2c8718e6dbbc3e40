/*
 * Checks how an event keeps and calls its subscribers: equal pairs, removal, and changes made
 * while a raise is running. The handlers append a name to a log, so comparing the log shows who
 * was called, how often and in what order. Listeners write to a log local to the test; the free
 * handler needs one at file scope.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener {
    // Not owned. Listeners of one test share it, which is what makes the order between them
    // visible.
    std::vector<std::string>* log;
    std::string name;
    void On() { log->push_back(name); }
    void OnOther() { log->push_back(name + "-other"); }
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
};

std::vector<std::string> gFreeLog;
void FreeHandler() { gFreeLog.push_back("free"); }

TEST(Event, DuplicatesAreCalledOncePerSubscription) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    engine::Event<> e;
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&a, &Listener::On);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
}

TEST(Event, UnsubscribeRemovesTheLastEqualPair) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    engine::Event<int> e;
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    // The list is a, b, a at this point, so only dropping the third entry leaves a ahead of b.
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Raise(1);
    // Removing the first pair instead would give b1, a1.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
}

TEST(Event, PairsDifferByOwnerAndMethod) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    engine::Event<> e;
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&a, &Listener::OnOther);
    e.Unsubscribe(&b, &Listener::On);       // absent owner: nothing
    e.Unsubscribe(&a, &Listener::OnOther);  // other method of a stays
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(Event, RaiseUsesTheListAsItWasWhenItBegan) {
    std::vector<std::string> log;
    engine::Event<> e;
    Listener late{&log, "late"};
    Listener second{&log, "second"};
    e.Subscribe(&log, 1, [&] {
        log.push_back("first");
        e.Subscribe(&late, &Listener::On);
        e.Unsubscribe(&second, &Listener::On);
    });
    e.Subscribe(&second, &Listener::On);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    // The lambda runs again and subscribes late a second time, but this raise began with one late
    // in its list and calls it once.
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Event, EmptyRaiseAndClearAreHarmless) {
    engine::Event<float> e;
    e.Raise(1.f);
    e.Clear();
    EXPECT_EQ(e.Count(), 0u);
    engine::Event<> f;
    f.Subscribe(&FreeHandler);
    f.Raise();
    f.Unsubscribe(&FreeHandler);
    // Must add nothing: the log keeps the single entry of the first raise.
    f.Raise();
    EXPECT_EQ(gFreeLog, (std::vector<std::string>{"free"}));
}

}  // namespace
