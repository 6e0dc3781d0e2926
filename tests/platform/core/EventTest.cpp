/*
 * Checks what an Event does when its handler list changes, above all while it is being invoked. A
 * listener that can remove itself, remove another or add a handler is subscribed beside plain
 * ones, and a shared trace shows who was called and with which value. The other tests cover
 * removal by identity and an invoke inside an invoke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace {

struct Listener {
    std::vector<std::string>* trace;
    std::string name;
    engine::Event<int>* ev = nullptr;
    Listener* victim = nullptr;
    bool removeSelf = false;
    bool addNew = false;
    void OnValue(int v) {
        // Recorded before the list is changed, so the trace shows the call even if the handler
        // removes itself.
        trace->push_back(name + std::to_string(v));
        if (removeSelf) ev->Unsubscribe(this, &Listener::OnValue);
        // Runs on each call, so in the second dispatch the victim is already gone and this relies
        // on removing an absent handler doing nothing.
        if (victim) ev->Unsubscribe(victim, &Listener::OnValue);
        if (addNew) ev->Subscribe([this](int x) { trace->push_back("new" + std::to_string(x)); });
    }
};

}  // namespace

TEST(Event, SnapshotDispatchWithHandlersChangingTheList) {
    struct Case {
        const char* what;
        bool aRemovesSelf, aRemovesB, aAddsNew;
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"plain order", false, false, false, {"a1", "b1", "c1"}, {"a2", "b2", "c2"}},
        {"removes itself", true, false, false, {"a1", "b1", "c1"}, {"b2", "c2"}},
        // The dispatch in progress still calls a handler that another removed: the list is a snapshot.
        {"removes another", false, true, false, {"a1", "b1", "c1"}, {"a2", "c2"}},
        {"subscribes during dispatch", false, false, true, {"a1", "b1", "c1"}, {"a2", "b2", "c2", "new2"}},
    };
    // Two dispatches per case: the first shows that a change leaves the running one alone, the
    // second that it then takes effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> trace;
        engine::Event<int> ev;
        Listener a{&trace, "a", &ev}, b{&trace, "b", &ev}, cl{&trace, "c", &ev};
        a.removeSelf = c.aRemovesSelf;
        a.victim = c.aRemovesB ? &b : nullptr;
        ev.Subscribe(&a, &Listener::OnValue);
        ev.Subscribe(&b, &Listener::OnValue);
        ev.Subscribe(&cl, &Listener::OnValue);
        a.addNew = c.aAddsNew;
        ev.Invoke(1);
        // Switched off so that the second dispatch does not subscribe yet another handler.
        a.addNew = false;
        EXPECT_EQ(trace, c.first);
        trace.clear();
        ev.Invoke(2);
        EXPECT_EQ(trace, c.second);
    }
}

TEST(Event, UnsubscribeByIdentityAndAbsentIsNoOp) {
    std::vector<std::string> trace;
    engine::Event<int> ev;
    Listener a{&trace, "a", &ev};
    ev.Unsubscribe(&a, &Listener::OnValue);  // never subscribed
    ev.Subscribe(&a, &Listener::OnValue);
    auto id = ev.Subscribe([&](int v) { trace.push_back("l" + std::to_string(v)); });
    EXPECT_EQ(ev.Count(), 2);
    ev.Unsubscribe(id);
    // The id was used up by the line above; removing it again must leave a's handler in place.
    ev.Unsubscribe(id);
    ev.Invoke(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"a5"}));
    ev.UnsubscribeAll(&a);
    EXPECT_TRUE(ev.Empty());
}

TEST(Event, NestedInvokeKeepsOuterSnapshot) {
    engine::Event<int> ev;
    std::vector<int> seen;
    ev.Subscribe([&](int v) {
        seen.push_back(v);
        // The guard ends the recursion: the nested call passes 2. Both handlers see 2 before the
        // outer dispatch goes on, so 2 and 12 come ahead of 11.
        if (v == 1) ev.Invoke(2);
    });
    ev.Subscribe([&](int v) { seen.push_back(10 + v); });
    ev.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 12, 11}));
}
