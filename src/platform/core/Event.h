#pragma once
// Event: a multicast callback list with snapshot dispatch.
//
// Guarantees:
// - handlers run in subscription order;
// - Invoke works on the list as it was when the dispatch began: a handler may unsubscribe itself or
//   others, or subscribe new ones, without disturbing that dispatch (new handlers are first called by the
//   next Invoke; a handler removed during a dispatch that had already begun still runs in it, as with an
//   immutable delegate list);
// - Subscribe(obj, &T::Method) has the identity (obj, method): Unsubscribe(obj, &T::Method) removes the
//   earliest such subscription; unsubscribing an absent handler is a no-op;
// - no allocation per Invoke; subscribing allocates only when the list grows.
// Main thread only. Long-lived events must not outlive their subscribers' lifetimes: components
// unsubscribe in OnDestroy (or OnDisable when they subscribed in OnEnable).
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Allocation-free apart from list growth: the receiver and the method are kept in the entry itself
    // (a std::function of an object plus a member pointer would not fit its inline storage).
    template <class T>
    SubscriptionId Subscribe(T* obj, void (T::*method)(Args...)) {
        Entry& e = Append(nullptr);
        e.object = obj;
        e.receiver = obj;
        static_assert(sizeof(method) <= sizeof(e.methodKey), "member pointer too large");
        std::memcpy(e.methodKey, &method, sizeof(method));
        e.methodSize = sizeof(method);
        e.thunk = &CallMethod<T>;
        return e.id;
    }

    SubscriptionId Subscribe(std::function<void(Args...)> fn) { return Append(std::move(fn)).id; }

    template <class T>
    void Unsubscribe(T* obj, void (T::*method)(Args...)) {
        for (Entry& e : entries_) {
            if (e.removedAt == 0 && e.object == obj && e.methodSize == sizeof(method) &&
                std::memcmp(e.methodKey, &method, sizeof(method)) == 0) {
                Remove(e);
                return;
            }
        }
    }

    void Unsubscribe(SubscriptionId id) {
        for (Entry& e : entries_) {
            if (e.removedAt == 0 && e.id == id) {
                Remove(e);
                return;
            }
        }
    }

    // Removes every subscription made with this object as the receiver.
    void UnsubscribeAll(const void* obj) {
        for (Entry& e : entries_)
            if (e.removedAt == 0 && e.object == obj) Remove(e);
    }

    void Clear() {
        for (Entry& e : entries_)
            if (e.removedAt == 0) Remove(e);
    }

    void Invoke(Args... args) {
        const uint64_t start = ++sequence_;
        const size_t count = entries_.size();
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            Entry& e = entries_[i];
            if (e.removedAt != 0 && e.removedAt <= start) continue;
            if (e.thunk) {
                e.thunk(e, args...);
            } else {
                e.fn(args...);
            }
        }
        if (--depth_ == 0 && removedCount_ > 0) Compact();
    }

    void operator()(Args... args) { Invoke(args...); }

    int Count() const { return static_cast<int>(entries_.size()) - removedCount_; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        SubscriptionId id = 0;
        std::function<void(Args...)> fn;
        const void* object = nullptr;
        unsigned char methodKey[16] = {};
        size_t methodSize = 0;
        uint64_t removedAt = 0;  // sequence number of the removal; 0 = subscribed
        void* receiver = nullptr;                       // method subscriptions: the object called
        void (*thunk)(const Entry&, Args...) = nullptr;  // method subscriptions: calls methodKey on receiver
    };

    template <class T>
    static void CallMethod(const Entry& e, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, e.methodKey, sizeof(method));
        (static_cast<T*>(e.receiver)->*method)(args...);
    }

    Entry& Append(std::function<void(Args...)> fn) {
        // A deque keeps references stable, so a handler may subscribe while it is running.
        Entry& e = entries_.emplace_back();
        e.id = ++nextId_;
        e.fn = std::move(fn);
        return e;
    }

    void Remove(Entry& e) {
        e.removedAt = ++sequence_;
        ++removedCount_;
        if (depth_ == 0) Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removedAt != 0; });
        removedCount_ = 0;
    }

    std::deque<Entry> entries_;
    uint64_t sequence_ = 0;
    SubscriptionId nextId_ = 0;
    int depth_ = 0;
    int removedCount_ = 0;
};

}  // namespace engine
