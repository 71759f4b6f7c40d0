#pragma once
// A callback held by a shared, unchanging function: copying one (as a touch does before it
// calls, since a handler may replace itself while it runs) takes no memory, and a replaced
// handler that is still running lives until it returns.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/RecyclingAllocator.h"

template <class Signature>
class SharedHandler;

template <class... Args>
class SharedHandler<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;

    SharedHandler() = default;
    SharedHandler(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SharedHandler> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
    SharedHandler(F&& f) {
        Function fn(std::forward<F>(f));
        if (fn) fn_ = std::allocate_shared<Function>(RecyclingAllocator<Function>(), std::move(fn));
    }

    explicit operator bool() const { return fn_ != nullptr; }
    void operator()(Args... args) const { (*fn_)(std::forward<Args>(args)...); }

private:
    std::shared_ptr<const Function> fn_;
};
