// Work that one thread does once while the others wait for it, for data that
// the core fills on first use (templates, the forwarding tables' forms):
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

// A word of state that threads change atomically.
class AtomicState {
  public:
    constexpr AtomicState() noexcept = default;
    AtomicState(const AtomicState&) = delete;
    AtomicState& operator=(const AtomicState&) = delete;
    ~AtomicState() = default;

#if defined(_MSC_VER) && !defined(__clang__)
    long load() const noexcept {
        return _InterlockedCompareExchange(const_cast<long volatile*>(&value_), 0, 0);
    }
    // Sets `desired` where the state is `expected`; otherwise `expected`
    // becomes the state.
    bool exchange_if(long& expected, long desired) noexcept {
        const long was = _InterlockedCompareExchange(&value_, desired, expected);
        if (was == expected) return true;
        expected = was;
        return false;
    }
    void store(long value) noexcept {
        _InterlockedExchange(&value_, value);
    }

  private:
    long volatile value_ = 0;
#else
    long load() const noexcept {
        return __atomic_load_n(&value_, __ATOMIC_ACQUIRE);
    }
    // Sets `desired` where the state is `expected`; otherwise `expected`
    // becomes the state.
    bool exchange_if(long& expected, long desired) noexcept {
        return __atomic_compare_exchange_n(&value_, &expected, desired, false, __ATOMIC_ACQ_REL,
                                           __ATOMIC_ACQUIRE);
    }
    void store(long value) noexcept {
        __atomic_store_n(&value_, value, __ATOMIC_RELEASE);
    }

  private:
    long value_ = 0;
#endif
};

class OnceFlag {
  public:
    constexpr OnceFlag() noexcept = default;

    // True for the one thread that must do the work, which then calls
    // `finish` or, when the work failed, `abandon`; false once the work is
    // done, after waiting while another thread does it.
    bool begin() noexcept {
        if (state_.load() == done) return false;
        for (;;) {
            long expected = idle;
            if (state_.exchange_if(expected, busy)) return true;
            if (expected == done) return false;
            // Another thread is at it: wait until it finishes or abandons.
        }
    }
    void finish() noexcept { state_.store(done); }
    // The work failed: the next `begin` lets a thread try it again.
    void abandon() noexcept { state_.store(idle); }

  private:
    static constexpr long idle = 0;
    static constexpr long busy = 1;
    static constexpr long done = 2;
    AtomicState state_;
};

// A lock for a few instructions' work (a list's push): it spins.
class SpinLock {
  public:
    constexpr SpinLock() noexcept = default;
    void lock() noexcept {
        for (;;) {
            long expected = 0;
            if (state_.exchange_if(expected, 1)) return;
        }
    }
    void unlock() noexcept { state_.store(0); }

  private:
    AtomicState state_;
};

}  // namespace abaq
