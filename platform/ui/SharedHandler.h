#pragma once
// A callback held in one shared, unchanging block: copying one (as a touch does before it
// calls, since a handler may replace itself while it runs) takes no memory, and a replaced
// handler that is still running lives until it returns. The block, with the callable in it,
// comes from the recycler.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/RecyclingAllocator.h"

template <class Signature>
class SharedHandler;

template <class... Args>
class SharedHandler<void(Args...)> {
public:
    SharedHandler() = default;
    SharedHandler(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SharedHandler> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
    SharedHandler(F&& f) {
        using Held = Holder<std::decay_t<F>>;
        if constexpr (std::is_constructible_v<bool, const std::decay_t<F>&>)
            if (!f) return;  // an empty function or a null pointer: no handler
        call_ = std::allocate_shared<Held>(RecyclingAllocator<Held>(), std::forward<F>(f));
    }

    explicit operator bool() const { return call_ != nullptr; }
    void operator()(Args... args) const { call_->Call(std::forward<Args>(args)...); }

private:
    struct Callable {
        virtual ~Callable() = default;
        virtual void Call(Args... args) const = 0;
    };
    template <class F>
    struct Holder final : Callable {
        template <class G>
        explicit Holder(G&& g) : f(std::forward<G>(g)) {}
        void Call(Args... args) const override { f(std::forward<Args>(args)...); }
        mutable F f;
    };
    std::shared_ptr<const Callable> call_;
};
