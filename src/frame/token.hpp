// The core's data model: how an invocation holds tokens. Everything is flat.
//
// Input: the host's records (abaq_derive.h), one per token tree in depth-first
// order, a group being an OPEN record, its contents and a CLOSE record. The
// core reads them where the host wrote them; the `Tape` adds one index per
// record, `after`, the index just past the record's tree (past the CLOSE of a
// group, i + 1 otherwise), so that a walk steps over a whole group at once.
// A token or tree of the input is its record index; a run of trees (a type,
// a group's contents, a where clause) is a `Range` of indices. Nothing of
// the input is copied: the item model (item.hpp) holds indices and ranges.
//
// Output: `Out` is the buffer the host reads, records and their texts, each
// record appended once, in order. Created tokens carry their text and span
// 0 (the call site) or the span of an input tree; a tree of the input is
// written as one ABAQ_INPUT_TREE record naming it, which the host turns into
// a clone of the tree it kept (so it comes back exactly, spans included).
// Groups are written as OPEN, contents, CLOSE; nothing is nested in memory.
//
// A worked example. The item `struct S(f64);` arrives as six records (span
// ids count the input's trees from 1, depth-first; a CLOSE repeats the id of
// its OPEN):
//
//   index  kind   text    aux          span   after
//   0      IDENT  struct               1      1
//   1      IDENT  S                    2      2
//   2      OPEN           PARENTHESIS  3      5     (past its CLOSE)
//   3      IDENT  f64                  4      4
//   4      CLOSE                       3      5
//   5      PUNCT  ;       ALONE        5      6
//
// The parser makes of it: keyword 0, ident 1, unnamed fields with one field
// whose type is the range [3, 4). `Zero`'s output then holds, for
// `... for S { ... <f64 as _abaq_traits::Zero>::zero() ... }`:
//
//   IDENT for (span 0), INPUT_TREE (span 2: a clone of `S`), OPEN BRACE (0),
//   ..., PUNCT < ALONE (0), INPUT_TREE (span 4: `f64`), IDENT as (0),
//   IDENT _abaq_traits (0), PUNCT : JOINT (0), PUNCT : ALONE (0),
//   IDENT Zero (0), PUNCT > ALONE (0), ..., CLOSE (0)
//
// Templates (quote.hpp) are lexed once, on first use, into runs of records
// (an `Out` of their own) between placeholders, and expand straight into an
// `Out`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "abaq_derive.h"
#include "frame/base.hpp"
#include "frame/words.hpp"

namespace abaq {

using SpanId = std::uint32_t;
inline constexpr SpanId call_site = 0;

// Deepest group nesting that the core accepts in its input. Deeper input is
// refused with an error instead of risking the compiler's stack.
inline constexpr std::size_t max_group_depth = 512;

// A run of input trees: record indices [begin, end), stepping by `after`.
struct Range {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    bool empty() const noexcept { return begin == end; }
};

inline constexpr std::uint32_t no_token = 0xFFFFFFFFU;

class Tape {
  public:
    // Built by `read_tape` (tape.cpp), which checks the records.
    Tape() = default;

    std::uint32_t size() const noexcept { return static_cast<std::uint32_t>(count_); }
    Range all() const noexcept { return Range{0, size()}; }

    const abaq_record& record(std::uint32_t i) const noexcept { return records_[i]; }
    std::uint8_t kind(std::uint32_t i) const noexcept { return records_[i].kind; }
    SpanId span(std::uint32_t i) const noexcept { return records_[i].span; }
    Str text(std::uint32_t i) const noexcept {
        const abaq_record& r = records_[i];
        return r.text_len == 0 ? Str() : Str(text_ + r.text_offset, r.text_len);
    }
    // Run past tree `i`.
    std::uint32_t after(std::uint32_t i) const noexcept { return after_[i]; }
    // The contents of group `i` (an OPEN record).
    Range inner(std::uint32_t i) const noexcept { return Range{i + 1, after_[i] - 1}; }

    bool is_ident(std::uint32_t i) const noexcept {
        return kind(i) == ABAQ_IDENT || kind(i) == ABAQ_RAW_IDENT;
    }
    // Identifier `i` names the word `s` the way the compiler compares names:
    // a raw identifier `r#s` names the same word as `s` (`repr(r#u8)` is
    // `repr(u8)`, `#[r#repr(u8)]` a `repr` attribute). Every word the core
    // reads from the input is compared so, but a keyword of the grammar.
    bool is_word(std::uint32_t i, Str s) const noexcept {
        return (kind(i) == ABAQ_IDENT || (kind(i) == ABAQ_RAW_IDENT && may_be_raw(s))) &&
               text(i) == s;
    }
    // Identifier `i` is the keyword `s`: a plain identifier, as `r#struct`
    // is an identifier and no keyword.
    bool is_keyword(std::uint32_t i, Str s) const noexcept {
        return kind(i) == ABAQ_IDENT && text(i) == s;
    }
    bool is_raw(std::uint32_t i) const noexcept { return kind(i) == ABAQ_RAW_IDENT; }
    bool is_punct(std::uint32_t i) const noexcept { return kind(i) == ABAQ_PUNCT; }
    bool is_punct(std::uint32_t i, char c) const noexcept {
        return kind(i) == ABAQ_PUNCT && records_[i].text_len == 1 &&
               text_[records_[i].text_offset] == c;
    }
    char punct_char(std::uint32_t i) const noexcept { return text(i)[0]; }
    bool joint(std::uint32_t i) const noexcept { return records_[i].aux == ABAQ_JOINT; }
    bool is_literal(std::uint32_t i) const noexcept { return kind(i) == ABAQ_LITERAL; }
    bool is_group(std::uint32_t i) const noexcept { return kind(i) == ABAQ_GROUP_OPEN; }
    bool is_group(std::uint32_t i, abaq_delimiter d) const noexcept {
        return kind(i) == ABAQ_GROUP_OPEN && records_[i].aux == d;
    }
    abaq_delimiter delimiter(std::uint32_t i) const noexcept {
        return static_cast<abaq_delimiter>(records_[i].aux);
    }
    // The number of trees in `r`.
    std::uint32_t count(Range r) const noexcept {
        std::uint32_t n = 0;
        for (std::uint32_t i = r.begin; i < r.end; i = after_[i]) ++n;
        return n;
    }

  private:
    friend struct TapeReader;
    const abaq_record* records_ = nullptr;
    std::size_t count_ = 0;
    const char* text_ = nullptr;
    Buf<std::uint32_t> after_;
};

// Trees of the input, with the tape they belong to: what a template
// interpolates for the item's identifier or a field's type.
struct Trees {
    const Tape* tape = nullptr;
    Range range;
    std::uint32_t first() const noexcept { return range.begin; }
};

// A created identifier: its text (static, or owned by whoever made it) and
// its span.
struct Ident {
    Str text;
    SpanId span = call_site;
    bool raw = false;  // written `r#text`
};

// The output buffer: records and the text they point into.
// Aborts an expansion whose output text would not fit the records' 32-bit
// offsets (tape.cpp).
[[noreturn]] void output_too_large();

class Out {
  public:
    void ident(Str text, SpanId span = call_site) { put(ABAQ_IDENT, 0, span, text); }
    void punct(char c, bool joint = false, SpanId span = call_site) {
        put(ABAQ_PUNCT, joint ? ABAQ_JOINT : ABAQ_ALONE, span, Str(&c, 1));
    }
    void literal(Str text, SpanId span = call_site) { put(ABAQ_LITERAL, 0, span, text); }
    void open(abaq_delimiter d, SpanId span = call_site) {
        put(ABAQ_GROUP_OPEN, static_cast<std::uint8_t>(d), span, Str());
    }
    // A CLOSE record repeats the span of its group.
    void close(SpanId span = call_site) { put(ABAQ_GROUP_CLOSE, 0, span, Str()); }
    // Input tree `i` of `tape`, as a clone of the host's tree.
    void tree(const Tape& tape, std::uint32_t i) { put(ABAQ_INPUT_TREE, 0, tape.span(i), Str()); }
    void trees(const Tape& tape, Range r) {
        for (std::uint32_t i = r.begin; i < r.end; i = tape.after(i)) tree(tape, i);
    }
    void trees(Trees t) { trees(*t.tape, t.range); }
    void ident(Ident id) { put(id.raw ? ABAQ_RAW_IDENT : ABAQ_IDENT, 0, id.span, id.text); }

    void put(std::uint8_t kind, std::uint8_t aux, SpanId span, Str text) {
        check_text(text.len);
        abaq_record& r = *records_.grow(1);
        r.kind = kind;
        r.aux = aux;
        r.reserved = 0;
        r.span = span;
        r.text_offset = static_cast<std::uint32_t>(text_.size());
        r.text_len = static_cast<std::uint32_t>(text.len);
        if (text.len == 0) return;
        char* chars = text_.grow(text.len);
        for (std::size_t i = 0; i < text.len; ++i) chars[i] = text.ptr[i];
    }
    // Appends `n` records whose texts are `text[0, text_len)`, their text
    // offsets counted from the start of `text`. Neither may be this Out's own
    // (growing it would move them): `append(const Out&)` copies an Out into
    // itself.
    void append(const abaq_record* records, std::size_t n, const char* text, std::size_t text_len) {
        check_text(text_len);
        // Template runs are short: for them plain loops beat calls to memcpy.
        const auto base = static_cast<std::uint32_t>(text_.size());
        abaq_record* to = records_.grow(n);
        char* chars = text_.grow(text_len);
        if (n > 16) {
            std::memcpy(static_cast<void*>(to), records, n * sizeof(abaq_record));
            for (std::size_t i = 0; i < n; ++i) to[i].text_offset += base;
            if (text_len != 0) std::memcpy(chars, text, text_len);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            to[i] = records[i];
            to[i].text_offset += base;
        }
        for (std::size_t i = 0; i < text_len; ++i) chars[i] = text[i];
    }
    // Makes the text offsets of the records from `first` on count from
    // `text_begin` (a template's run, copied with its own text).
    void rebase(std::size_t first, std::uint32_t text_begin) noexcept {
        for (std::size_t i = first; i < records_.size(); ++i) records_[i].text_offset -= text_begin;
    }
    // Appends what `built` holds; `built` may be this Out, whose records
    // then stand twice.
    void append(const Out& built) {
        const std::size_t n = built.records_.size();
        const std::size_t text_len = built.text_.size();
        // Room first, so that copying into this Out moves nothing it reads.
        if (&built == this) reserve_more(n, text_len);
        append(built.records_.data(), n, built.text_.data(), text_len);
    }
    void reserve_more(std::size_t records, std::size_t text) {
        records_.reserve_more(records);
        text_.reserve_more(text);
    }

    std::size_t size() const noexcept { return records_.size(); }
    const Buf<abaq_record>& records() const noexcept { return records_; }
    const Buf<char>& text() const noexcept { return text_; }
    void clear() noexcept {
        records_.clear();
        text_.clear();
    }

  private:
    // Text offsets and lengths are 32-bit in the records.
    void check_text(std::size_t more) const {
        if (more > max_text || text_.size() > max_text - more) output_too_large();
    }
    static constexpr std::size_t max_text = 0xFFFFFFFFU;

    Buf<abaq_record> records_;
    Buf<char> text_;
};

}  // namespace abaq
