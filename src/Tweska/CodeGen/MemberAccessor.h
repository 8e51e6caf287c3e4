// Tweska::CodeGen::MemberGetter and MemberSetter: how a tween or state value reads and writes its member.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace Tweska::CodeGen {

// Reads a member of T: a plain function (a generated accessor, called
// directly on the per-frame path) or any callable (the fallbacks).
template <typename T, typename E> class MemberGetter {
public:
    using Direct = E (*)(T&);

    MemberGetter() = default;
    MemberGetter(Direct direct) : direct_(direct) {}
    template <typename F>
    requires(!std::is_convertible_v<F, Direct> && std::is_invocable_r_v<E, F&, T&>) MemberGetter(F general)
        : general_(std::move(general)) {}

    E operator()(T& target) const { return direct_ ? direct_(target) : general_(target); }
    explicit operator bool() const { return direct_ != nullptr || static_cast<bool>(general_); }

private:
    Direct direct_ = nullptr;
    std::function<E(T&)> general_;
};

// Writes a member of T: a plain function or any callable, as MemberGetter.
template <typename T, typename E> class MemberSetter {
public:
    using Direct = void (*)(T&, const E&);

    MemberSetter() = default;
    MemberSetter(Direct direct) : direct_(direct) {}
    template <typename F>
    requires(!std::is_convertible_v<F, Direct> && std::is_invocable_v<F&, T&, const E&>)
        MemberSetter(F general)
        : general_(std::move(general)) {}

    void operator()(T& target, const E& value) const {
        if (direct_)
            direct_(target, value);
        else
            general_(target, value);
    }
    explicit operator bool() const { return direct_ != nullptr || static_cast<bool>(general_); }
    // The plain function, or nullptr for a general callable.
    Direct DirectFunction() const { return direct_; }

private:
    Direct direct_ = nullptr;
    std::function<void(T&, const E&)> general_;
};

} // namespace Tweska::CodeGen
