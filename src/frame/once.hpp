// Work that one thread does once while the others wait for it, for data that
// the core fills on first use (the forwarding tables' templates):
//
//     static OnceFlag flag;  // zero-initialised: no guard of its own
//     if (flag.begin()) {
//         try { fill(); } catch (...) { flag.abandon(); throw; }
//         flag.finish();
//     }
//
// A function-local static does the same for one object; a flag does it for
// each of many slots without code per slot. The atomics are the compilers'
// builtins (`<atomic>` costs more to compile than the whole of this use):
// GCC's and Clang's `__atomic`, MSVC's interlocked intrinsics (full
// barriers), declared here as `<intrin.h>` declares them.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
extern "C" long _InterlockedCompareExchange(long volatile* target, long exchange, long comparand);
extern "C" long _InterlockedExchange(long volatile* target, long value);
#pragma intrinsic(_InterlockedCompareExchange, _InterlockedExchange)
#endif

namespace abaq {

class OnceFlag {
  public:
    constexpr OnceFlag() noexcept = default;

    // True for the one thread that must do the work, which then calls
    // `finish` or, when the work failed, `abandon`; false once the work is
    // done, after waiting while another thread does it.
    bool begin() noexcept {
        for (;;) {
            int expected = idle;
            if (exchange_if(expected, busy)) return true;
            if (expected == done) return false;
            // Another thread is at it: wait until it finishes or abandons.
        }
    }
    void finish() noexcept { store(done); }
    // The work failed: the next `begin` lets a thread try it again.
    void abandon() noexcept { store(idle); }

  private:
    static constexpr int idle = 0;
    static constexpr int busy = 1;
    static constexpr int done = 2;

#if defined(_MSC_VER) && !defined(__clang__)
    bool exchange_if(int& expected, int desired) noexcept {
        const long was = _InterlockedCompareExchange(&state_, desired, expected);
        if (was == expected) return true;
        expected = static_cast<int>(was);
        return false;
    }
    void store(int value) noexcept {
        _InterlockedExchange(&state_, value);
    }
    long volatile state_ = idle;
#else
    bool exchange_if(int& expected, int desired) noexcept {
        return __atomic_compare_exchange_n(&state_, &expected, desired, false, __ATOMIC_ACQUIRE,
                                           __ATOMIC_ACQUIRE);
    }
    void store(int value) noexcept {
        __atomic_store_n(&state_, value, __ATOMIC_RELEASE);
    }
    int state_ = idle;
#endif
};

}  // namespace abaq
