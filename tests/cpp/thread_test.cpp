// The core keeps no mutable state between calls: every derive runs from many
// threads at once on the same input, through the core's entry and through the
// C entry, and each gets exactly what a lone call gets. Built on its own
// under ThreadSanitizer too (abaq_thread_tests).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "entry.hpp"
#include "frame/host.hpp"
#include "records_support.hpp"
#include "text/lexer.hpp"
#include "text/render.hpp"

namespace abaq {
namespace {

// Items that take every road: both forms of the conversions, the wrapper
// and the explicit path, each form of the templates (packed, braced), the host's refusal, the
// frame's aborts, a parse failure.
constexpr std::string_view items[] = {
    "struct Meters(f64);",
    "#[abaq_traits = \"num\"] pub struct Wrapper<T: Copy>(pub T) where T: Default;",
    "#[repr(i64)] enum Color { Red, Blue = 5, Green = -1 }",
    "#[abaq_traits = \"a::b\"] struct Rejected(u8);",
    "#[abaq_traits = 5] enum Bad { A }",
    "struct Named { x: f64 }",
    "#[repr(packed)] struct Packed(i16);",
    "#[repr(packed)] struct PackedNamed<U> { x: f64, unit: ::core::marker::PhantomData<U> }",
    "enum WithData { A(u8), B }",
    "union U { a: u32 }",
    "struct Broken(u8) trailing;",
    "struct Deep(Vec<Option<&'static [(u8, fn(u16) -> u32); 4]>>);",
};

struct Shared {
    TokenStream tokens;
    InputRecords records;
    test::InputIds ids;
};

// One call's outcome as text: the core's entry, then the C entry.
std::string outcome(const Shared& input, std::uint32_t derive) {
    const Expansion e = expand(derive, input.tokens);
    std::string out = e.aborted ? "abort: " + e.message : "ok: " + render_spans(e.tokens);
    out += " | ";
    out += test::run_records(derive, input.records, input.ids);
    return out;
}

TEST(Thread, EveryDeriveFromEightThreadsAtOnce) {
    constexpr int thread_count = 8;
    constexpr int rounds = 3;
    std::vector<Shared> inputs;
    for (std::string_view source : items) {
        LexResult lexed = lex(source, LexMode::Source);
        ASSERT_TRUE(lexed.ok) << lexed.error << " in: " << source;
        Shared s;
        s.tokens = std::move(lexed.tokens);
        s.records = flatten(s.tokens);
        s.ids = test::ids_of(s.records);
        inputs.push_back(std::move(s));
    }
    const std::size_t calls = inputs.size() * derive_count;

    // The threads make the first calls of this process (templates and other
    // function-local statics are initialised under contention), each in its
    // own order; the lone calls come afterwards.
    std::vector<std::vector<std::string>> seen(thread_count,
                                               std::vector<std::string>(calls * rounds));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < thread_count) std::this_thread::yield();
            for (std::size_t k = 0; k < calls * rounds; ++k) {
                const std::size_t call = (k + static_cast<std::size_t>(t) * 7) % calls;
                seen[t][k] = outcome(inputs[call / derive_count],
                                     static_cast<std::uint32_t>(call % derive_count + 1));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::vector<std::string> alone(calls);
    for (std::size_t call = 0; call < calls; ++call)
        alone[call] = outcome(inputs[call / derive_count],
                              static_cast<std::uint32_t>(call % derive_count + 1));
    for (int t = 0; t < thread_count; ++t) {
        for (std::size_t k = 0; k < calls * rounds; ++k) {
            const std::size_t call = (k + static_cast<std::size_t>(t) * 7) % calls;
            ASSERT_EQ(seen[t][k], alone[call])
                << "thread " << t << ", "
                << derive_name(static_cast<std::uint32_t>(call % derive_count + 1)) << " on "
                << items[call / derive_count];
        }
    }
    // The lone outcomes are themselves sound: no malformed C answer.
    for (const std::string& o : alone) EXPECT_EQ(o.find("malformed"), std::string::npos) << o;
}

}  // namespace
}  // namespace abaq
