// The C entry under failing allocations. This program replaces the global
// operator new so that the N-th allocation of a call can fail: every derive
// runs with its first, second, third … allocation failing until a call
// completes without meeting the failure. Each answer must be a clean abort
// with a message or the correct output, nothing may unwind out of the entry
// or leak, and the next normal call in the process must be correct. The same
// hook measures how the memory of a call grows with its input.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "abaq_derive.h"
#include "entry.hpp"
#include "frame/messages.hpp"
#include "records_support.hpp"
#include "text/host.hpp"
#include "text/lexer.hpp"

namespace {

// The size of the block behind `p`, as the C runtime allocated it.
std::size_t block_size(void* p) noexcept {
#ifdef _WIN32
    return _msize(p);
#else
    return malloc_usable_size(p);
#endif
}

enum class Fault { BadAlloc, RuntimeError };

// The hook's state. The tests run on one thread; the counters are only
// armed around calls of the entry.
long long allocations_until_fault = 0;  // 0: no fault armed
Fault fault = Fault::BadAlloc;
bool fault_met = false;
bool tracking = false;
long long live_bytes = 0;
long long peak_bytes = 0;

void* allocate(std::size_t n) {
    if (allocations_until_fault > 0 && --allocations_until_fault == 0) {
        fault_met = true;
        if (fault == Fault::RuntimeError) throw std::runtime_error("injected fault");
        throw std::bad_alloc();
    }
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    if (tracking) {
        live_bytes += static_cast<long long>(block_size(p));
        if (live_bytes > peak_bytes) peak_bytes = live_bytes;
    }
    return p;
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    if (tracking) live_bytes -= static_cast<long long>(block_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}

namespace abaq {
namespace {

// Items that take every road: success with the wrapper and with an explicit
// path, the host's refusal (its message is made during the call), the
// frame's and the conversions' aborts, a parse failure.
constexpr std::string_view items[] = {
    "struct Meters(f64);",
    "#[abaq_traits = \"num\"] struct Wrapper<T>(pub Vec<T>);",
    "enum Color { Red, Blue = 5, Green }",
    "#[abaq_traits = \"a::b\"] struct Rejected(u8);",
    "#[abaq_traits] enum Bare { A }",
    "struct Named { x: f64 }",
    "enum WithData { A(u8) }",
    "struct Broken(u8) trailing;",
};

struct Call {
    InputRecords in;
    test::InputIds ids;
};

Call prepare(std::string_view source) {
    LexResult lexed = lex(source, LexMode::Source);
    EXPECT_TRUE(lexed.ok) << lexed.error;
    Call call;
    call.in = flatten(lexed.tokens);
    call.ids = test::ids_of(call.in);
    return call;
}

struct Outcome {
    bool fault_met = false;
    std::string described;  // `ok: …`, `abort: …` or `malformed: …`
    std::string message;    // of an abort
};

// One call of the C entry with allocation `n` failing (0: none). Only the
// call itself is armed; checking and describing the answer is not.
Outcome call_with_fault(const Call& call, std::uint32_t derive, long long n, Fault kind) {
    const abaq_stream stream = call.in.stream();
    abaq_result result;
    fault = kind;
    fault_met = false;
    allocations_until_fault = n;
    abaq_derive_expand(derive, &stream, text_host(), &result);
    allocations_until_fault = 0;
    Outcome o;
    o.fault_met = fault_met;
    if (std::string problem = test::check_result(result, call.ids, true); !problem.empty()) {
        o.described = "malformed: " + problem;
    } else if (result.status == ABAQ_ABORT) {
        o.message.assign(result.message, result.message_len);
        o.described = "abort: " + o.message;
    } else {
        o.described = "ok: " + render_spans(rebuild(result, call.in));
    }
    abaq_derive_free(&result);
    return o;
}

// Whether `message` reports the injected fault: in the core's wording, which
// the text host's refusals share (its internal error names itself after it).
bool reports_fault(std::string_view message, Fault kind) {
    if (kind == Fault::BadAlloc) return message == messages::out_of_memory;
    return message.substr(0, messages::internal_error_text.len) == messages::internal_error_text;
}

// Runs `derive` on `call` with allocation 1, 2, 3 … failing, until a call
// completes without meeting the fault. The first calls of the process run
// this way too, so function-local statics are first built under failure.
// An answer that met the fault is an abort that reports it, or the normal
// answer (of the call without a fault, made afterwards).
void fail_every_allocation(const Call& call, std::string_view source, std::uint32_t derive,
                           Fault kind) {
    std::vector<Outcome> faulted;
    while (true) {
        Outcome o = call_with_fault(call, derive, static_cast<long long>(faulted.size()) + 1, kind);
        if (!o.fault_met) break;
        faulted.push_back(std::move(o));
    }
    EXPECT_FALSE(faulted.empty()) << "no allocation at all: the hook is not in place";
    const Outcome normal = call_with_fault(call, derive, 0, kind);
    EXPECT_EQ(normal.described.rfind("malformed", 0), std::string::npos) << normal.described;
    EXPECT_EQ(call_with_fault(call, derive, 0, kind).described, normal.described);
    for (std::size_t i = 0; i < faulted.size(); ++i) {
        const Outcome& o = faulted[i];
        if (o.described == normal.described) continue;
        EXPECT_TRUE(!o.message.empty() && reports_fault(o.message, kind))
            << derive_name(derive) << " on " << source << ", allocation " << i + 1
            << " failing: " << o.described.substr(0, 300)
            << "\n  normally: " << normal.described.substr(0, 300);
    }
}

TEST(AllocFailure, EveryAllocationOfEveryDeriveFailsInTurn) {
    for (std::string_view source : items) {
        const Call call = prepare(source);
        for (std::uint32_t derive = 1; derive <= derive_count; ++derive)
            fail_every_allocation(call, source, derive, Fault::BadAlloc);
    }
}

TEST(AllocFailure, OtherExceptionsBecomeAbortMessages) {
    for (std::string_view source : items) {
        const Call call = prepare(source);
        for (std::uint32_t derive = 1; derive <= derive_count; ++derive)
            fail_every_allocation(call, source, derive, Fault::RuntimeError);
    }
}

// Peak memory of one call for an input of size n and of size 10 n: ten
// times as much, give or take, never a hundred.
TEST(Memory, GrowsLinearlyWithTheInput) {
    struct Case {
        std::string_view what;
        Derive derive;
        std::string (*item)(std::size_t n);
        // The first call only builds the templates of the form that the
        // two measured sizes take, which stay.
        std::size_t sizes[3] = {1, 3'000, 30'000};
    };
    auto variants = [](std::size_t n) {
        std::string s = "enum E { ";
        for (std::size_t i = 0; i < n; ++i) s += "V" + std::to_string(i) + ", ";
        return s + "}";
    };
    auto generic_variants = [](std::size_t n) {
        std::string s = "enum E<const N: usize> { ";
        for (std::size_t i = 0; i < n; ++i) s += "V" + std::to_string(i) + ", ";
        return s + "}";
    };
    auto same_values = [](std::size_t n) {
        std::string s = "enum E { ";
        for (std::size_t i = 0; i < n; ++i) s += "V" + std::to_string(i) + " = 1, ";
        return s + "}";
    };
    // The conversions change form past 4096 variants: each form on its own.
    const Case cases[] = {
        {"variants in a chain", Derive::FromPrimitive, variants, {1, 300, 3'000}},
        {"variants past the chain", Derive::FromPrimitive, variants, {5'000, 5'000, 50'000}},
        {"generic variants past the chain",
         Derive::FromPrimitive,
         generic_variants,
         {5'000, 5'000, 50'000}},
        {"variants", Derive::ToPrimitive, same_values, {1, 300, 3'000}},
        {"variants past the chain", Derive::ToPrimitive, same_values, {5'000, 5'000, 50'000}},
        {"attributes", Derive::Float,
         [](std::size_t n) {
             std::string s;
             for (std::size_t i = 0; i < n; ++i) s += "#[a(b)] ";
             return s + "struct S(f64);";
         }},
        {"a long field type", Derive::Float,
         [](std::size_t n) {
             std::string s = "struct S((";
             for (std::size_t i = 0; i < n; ++i) s += "u8, ";
             return s + "));";
         }},
        {"references", Derive::Zero,
         [](std::size_t n) { return "struct S(" + std::string(n, '&') + "u8);"; }},
    };
    for (const Case& c : cases) {
        const std::size_t* sizes = c.sizes;
        long long peak[3];
        for (int k = 0; k < 3; ++k) {
            const Call call = prepare(c.item(sizes[k]));
            const abaq_stream stream = call.in.stream();
            abaq_result result;
            live_bytes = peak_bytes = 0;
            tracking = true;
            abaq_derive_expand(static_cast<std::uint32_t>(c.derive), &stream, text_host(), &result);
            abaq_derive_free(&result);
            tracking = false;
            peak[k] = peak_bytes;
            if (k > 0) {
                EXPECT_EQ(live_bytes, 0) << c.what << ": memory kept after the call";
            }
        }
        EXPECT_GT(peak[1], 0);
        EXPECT_LT(peak[2], 15 * peak[1]) << c.what << ": " << peak[1] << " -> " << peak[2];
    }
}

}  // namespace
}  // namespace abaq
