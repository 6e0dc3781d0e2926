#pragma once
// TaskFunction: a callable slot with inline storage, for the callbacks of pooled easing tasks.
//
// Why not std::function: a task is created for nearly every hit, pick-up and flash, and the whole point
// of pooling the tasks is that a steady-state frame does not allocate. std::function stores only 16 bytes
// inline; a typical game callback captures `this`, a weak reference and a vector or two. This slot keeps
// up to kInlineBytes inline and only falls back to the heap for larger captures.
//
// The slot is neither copyable nor movable: it lives inside a pooled task object whose address is stable.
// Assigning or resetting a slot while its callable is running is the caller's business to avoid (the easing
// tasks refuse a new finish callback once they have completed, which is the only case that could arise).
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace nf {

template <class Sig>
class TaskFunction;

template <class R, class... A>
class TaskFunction<R(A...)> {
public:
    static constexpr std::size_t kInlineBytes = 64;

    TaskFunction() = default;
    TaskFunction(const TaskFunction&) = delete;
    TaskFunction& operator=(const TaskFunction&) = delete;
    ~TaskFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    R operator()(A... args) const { return ops_->invoke(const_cast<void*>(Target()), std::forward<A>(args)...); }

    void Reset() {
        if (ops_) {
            ops_->destroy(Target());
            ops_ = nullptr;
        }
    }

    // Stores f; an empty function pointer / std::function / nullptr leaves the slot empty.
    template <class F>
    void Assign(F&& f) {
        Reset();
        using D = std::decay_t<F>;
        if constexpr (std::is_same_v<D, std::nullptr_t>) {
            return;
        } else {
            static_assert(std::is_invocable_r_v<R, D&, A...>, "callable does not match the callback's signature");
            if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                          std::is_same_v<D, std::function<R(A...)>>) {
                if (!f) return;
            }
            if constexpr (FitsInline<D>()) {
                ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
                ops_ = &InlineOps<D>::ops;
            } else {
                *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(f));
                ops_ = &HeapOps<D>::ops;
            }
        }
    }

    // True when a callable of type F is kept without a heap allocation.
    template <class F>
    static constexpr bool StoresInline() {
        return FitsInline<std::decay_t<F>>();
    }

private:
    struct Ops {
        R (*invoke)(void*, A&&...);
        void (*destroy)(void*);
    };

    template <class D>
    static constexpr bool FitsInline() {
        return sizeof(D) <= kInlineBytes && alignof(D) <= alignof(std::max_align_t);
    }

    template <class D>
    struct InlineOps {
        static R Invoke(void* p, A&&... a) { return std::invoke(*static_cast<D*>(p), std::forward<A>(a)...); }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        static constexpr Ops ops{&Invoke, &Destroy};
    };
    template <class D>
    struct HeapOps {
        static R Invoke(void* p, A&&... a) { return std::invoke(**static_cast<D**>(p), std::forward<A>(a)...); }
        static void Destroy(void* p) { delete *static_cast<D**>(p); }
        static constexpr Ops ops{&Invoke, &Destroy};
    };

    void* Target() { return storage_; }
    const void* Target() const { return storage_; }

    alignas(std::max_align_t) unsigned char storage_[kInlineBytes];
    const Ops* ops_ = nullptr;
};

}  // namespace nf
