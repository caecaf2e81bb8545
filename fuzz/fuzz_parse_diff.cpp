// libFuzzer target: the item parser against its earlier form
// (oracle/parse_before.cpp), on the same tapes. It stops on any difference:
// accepted or not, the error's message and span, and every index and range
// of the item model and its arrays.
//
// Inputs as fuzz_derive.cpp reads them (its item writer and invisible groups
// are reused): 0x01 a generated item, 0x02 raw records, otherwise source text.
#define LLVMFuzzerTestOneInput abaq_fuzz_derive_one_input
#include "fuzz_derive.cpp"
#undef LLVMFuzzerTestOneInput

#include "frame/tape.hpp"

namespace abaq_oracle {
// Takes the same Tape, Item and ParseError types as abaq::parse_item, so both parsers can read one
// tape and their results can be compared directly.
bool parse_item(const abaq::Tape& tape, abaq::Item& item, abaq::ParseError& error);
}

namespace {

// Writes the whole item model as text, so that comparing two models comes down to comparing two
// strings. A member left out here could differ between the parsers without being noticed, so
// whatever is added to the model has to be added here too. A type range from 3 to 7 reads "ty=3:7
// ".
std::string describe(const Item& m) {
    std::string s;
    auto range = [&s](const char* name, Range r) {
        s += name;
        s += '=' + std::to_string(r.begin) + ':' + std::to_string(r.end) + ' ';
    };
    auto index = [&s](const char* name, Index r) {
        s += name;
        s += '=' + std::to_string(r.begin) + ':' + std::to_string(r.end) + ' ';
    };
    auto number = [&s](const char* name, std::uint64_t v) {
        s += name;
        s += '=' + std::to_string(v) + ' ';
    };
    // Shared by the item's own data and by each variant, so both are written in the same form.
    auto fields = [&](const Fields& f) {
        number("fields.kind", static_cast<std::uint64_t>(f.kind));
        index("fields", f.fields);
    };
    index("attrs", m.attrs);
    range("vis", m.vis);
    number("keyword", m.keyword);
    number("ident", m.ident);
    range("generics.params", m.generics.params);
    index("generics.list", m.generics.list);
    number("has_where", m.generics.has_where);
    range("where", m.generics.where_clause);
    number("data.kind", static_cast<std::uint64_t>(m.data.kind));
    fields(m.data.fields);
    index("variants", m.data.variants);
    // The arrays are written in full, not just the ranges that point into them, so an extra or
    // misplaced element shows even when no range covers it.
    s += "\nattributes:";
    for (const Attribute& a : m.attributes) {
        number(" pound", a.pound);
        range("path", a.path);
        number("form", static_cast<std::uint64_t>(a.form));
        range("args", a.args);
    }
    s += "\nfields:";
    for (const Field& f : m.fields) {
        index(" attrs", f.attrs);
        range("vis", f.vis);
        number("ident", f.ident);
        range("ty", f.ty);
    }
    s += "\nvariants:";
    for (const Variant& v : m.variants) {
        index(" attrs", v.attrs);
        range("vis", v.vis);
        number("ident", v.ident);
        fields(v.fields);
        number("has_discriminant", v.has_discriminant);
        range("discriminant", v.discriminant);
    }
    s += "\nparams:";
    for (const GenericParam& p : m.params) {
        number(" kind", static_cast<std::uint64_t>(p.kind));
        range("name", p.name);
        range("decl", p.decl);
    }
    return s;
}

// The error counts only on refusal, but the item is described either way: what a parser has filled
// in before refusing must match as well.
std::string outcome(bool ok, const ParseError& error, const Item& item) {
    std::string s = ok ? "accepted\n" : "refused\n";
    if (!ok) {
        const Str m = error.message.str();
        // Copied by pointer and length, so no terminating null is needed.
        s.append(m.ptr, m.len);
        s += "\nspan " + std::to_string(error.span) + '\n';
    }
    return s + describe(item);
}

void compare(const abaq_stream& stream) {
    Tape tape;
    ParseError tape_error;
    // A stream that yields no tape gives the parsers nothing to read, so it is skipped and not
    // counted as a difference.
    if (read_tape(stream, tape, tape_error) != TapeStatus::Ok) return;
    // Each parser gets its own item and error, so neither sees what the other left behind.
    Item before, after;
    ParseError before_error, after_error;
    const bool before_ok = abaq_oracle::parse_item(tape, before, before_error);
    const bool after_ok = abaq::parse_item(tape, after, after_error);
    const std::string a = outcome(before_ok, before_error, before);
    const std::string b = outcome(after_ok, after_error, after);
    if (a != b) fail("the parsers differ:\nbefore: " + a + "\nafter:  " + b);
}

void compare_tokens(const TokenStream& tokens) {
    const InputRecords in = flatten(tokens);
    compare(in.stream());
}

void compare_source(std::string_view source) {
    LexResult lexed = lex(source, LexMode::Source);
    if (lexed.ok) compare_tokens(lexed.tokens);
}

void compare_structured(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fdp(data, size);
    // One value of four, 0, selects invisible groups. The draws share one provider, so changing
    // their order changes what a saved input means.
    const bool invisible = fdp.ConsumeIntegralInRange(0, 3) == 0;
    const std::string source = ItemWriter(fdp).item();
    if (!invisible) return compare_source(source);
    LexResult lexed = lex(source, LexMode::Source);
    if (!lexed.ok) return;
    // Invisible groups have no source spelling, so they are added to the lexed tokens, which are
    // then numbered afresh from 1.
    wrap_invisible(lexed.tokens, fdp, 0);
    SpanId next = 1;
    renumber(lexed.tokens, next);
    compare_tokens(lexed.tokens);
}

// Raw records, read as run_records reads them.
void compare_records(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fdp(data, size);
    // Both values are dropped, but the draws still use up input; without them every later field
    // would be read from different bytes.
    fdp.ConsumeIntegral<std::uint8_t>();
    fdp.ConsumeIntegralInRange<std::uint32_t>(0, derive_count + 1);
    const std::size_t count = fdp.ConsumeIntegralInRange<std::size_t>(0, 512);
    std::vector<abaq_record> records;
    for (std::size_t i = 0; i < count && fdp.remaining_bytes() > 0; ++i) {
        abaq_record r{};
        r.kind = fdp.ConsumeIntegralInRange<std::uint8_t>(0, 7);
        r.aux = fdp.ConsumeIntegralInRange<std::uint8_t>(0, 4);
        // Either the record's position counted from 1, or any 32-bit number.
        r.span = fdp.ConsumeBool() ? static_cast<std::uint32_t>(i + 1)
                                   : fdp.ConsumeIntegral<std::uint32_t>();
        // Drawn before the text exists, so a record may point outside it: offset 8 with length 5
        // ends at 13, past a text of 10 bytes. Only streams that read_tape accepts reach the
        // parsers.
        r.text_offset = fdp.ConsumeIntegralInRange<std::uint32_t>(0, 64);
        r.text_len = fdp.ConsumeIntegralInRange<std::uint32_t>(0, 8);
        records.push_back(r);
    }
    // Has to come last, as it takes all the bytes that remain.
    const std::string text = fdp.ConsumeRemainingBytesAsString();
    compare(abaq_stream{records.data(), records.size(), text.data(), text.size()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 0x01) {
        compare_structured(data + 1, size - 1);
    } else if (size > 0 && data[0] == 0x02) {
        compare_records(data + 1, size - 1);
    } else {
        // Here the first byte is part of the source, and empty input is lexed as empty text.
        compare_source(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    return 0;
}
