#pragma once
// Scratch lists for work done every frame by a call that may run inside itself (destroying an
// object whose handler destroys another, activity passed down a hierarchy): each depth of the
// call borrows its own list, whose memory is kept for the next time, so the work allocates
// only when a list first grows past what it held before.
//   KeptLists<GameObject*>::Lease kids = kidLists_.Borrow();  kids->push_back(...);
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class KeptLists {
public:
    class Lease {
    public:
        explicit Lease(KeptLists& owner) : owner_(owner), list_(owner.At(owner.depth_++)) {}
        ~Lease() {
            list_.clear();
            --owner_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return list_; }
        std::vector<T>* operator->() const { return &list_; }

    private:
        KeptLists& owner_;
        std::vector<T>& list_;
    };

    // An empty list for this depth, lent until the lease ends.
    Lease Borrow() { return Lease(*this); }

private:
    std::vector<T>& At(size_t depth) {
        while (lists_.size() <= depth) lists_.push_back(std::make_unique<std::vector<T>>());
        return *lists_[depth];
    }
    std::vector<std::unique_ptr<std::vector<T>>> lists_;  // by depth; each list stays where it is
    size_t depth_ = 0;
};
