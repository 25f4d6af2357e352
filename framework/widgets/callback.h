// One-operation callback objects. Whoever is handed a Callback owns it: it
// deletes the previous one when given a new one and the one it holds when it
// is destroyed. Null means no callback.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

class Callback {
public:
    virtual ~Callback() {}
    // The argument is whatever the holder defines (a value, or a record's
    // address); the result is read as yes / no by veto-style holders.
    virtual int32_t Invoke(intptr_t argument = 0) = 0;
};

namespace callback_detail {

template <class A>
A FromArgument(intptr_t argument) {
    if constexpr (std::is_pointer<A>::value) {
        return reinterpret_cast<A>(argument);
    } else {
        return static_cast<A>(argument);
    }
}

// Calls the member and turns its result into the callback's answer; a
// member without a result accepts.
template <class R>
struct Call {
    template <class T, class M, class... A>
    static int32_t Run(T* target, M member, A... args) {
        return static_cast<int32_t>((target->*member)(args...));
    }
};

template <>
struct Call<void> {
    template <class T, class M, class... A>
    static int32_t Run(T* target, M member, A... args) {
        (target->*member)(args...);
        return 1;
    }
};

}  // namespace callback_detail

// Calls a member function of a target object, with or without one argument.
template <class T, class R, class... A>
class MemberCallback;

template <class T, class R>
class MemberCallback<T, R> : public Callback {
public:
    MemberCallback(T* target, R (T::*member)()) : pTarget(target), pMember(member) {}
    int32_t Invoke(intptr_t) override { return callback_detail::Call<R>::Run(pTarget, pMember); }

private:
    T* pTarget;
    R (T::*pMember)();
};

template <class T, class R, class A>
class MemberCallback<T, R, A> : public Callback {
public:
    MemberCallback(T* target, R (T::*member)(A)) : pTarget(target), pMember(member) {}
    int32_t Invoke(intptr_t argument) override {
        return callback_detail::Call<R>::Run(pTarget, pMember, callback_detail::FromArgument<A>(argument));
    }

private:
    T* pTarget;
    R (T::*pMember)(A);
};

// Null when memory runs out (holders treat that as no callback).
template <class T, class R, class... A>
Callback* MakeMemberCallback(T* target, R (T::*member)(A...)) {
    return new (std::nothrow) MemberCallback<T, R, A...>(target, member);
}
