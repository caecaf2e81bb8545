/*
 * Turns text into a tree of tokens. `lex` builds a `Lexer` whose `run` repeats `step` until the
 * text is used up; one step takes a whitespace character, a comment or a token at `pos_`. Finished
 * tokens go into the top frame of `stack_`: an opening delimiter pushes a frame, and its closing
 * one pops it and adds it to the parent as a group. Errors travel as a thrown `LexFailure`, which
 * `lex` turns into a message and an offset. In Source mode tokens also get consecutive ids, with
 * their offsets kept alongside.
 */
#include "text/lexer.hpp"

#include <utility>

#include "frame/literal.hpp"
#include "frame/messages.hpp"
#include "frame/words.hpp"
#include "text/unicode.hpp"

namespace abaq {
namespace {

// The most `#` that may delimit a raw string.
constexpr std::size_t max_raw_hashes = 255;

// Quotes are not in this set. In `&'a` the `&` therefore comes out alone, as `punct` asks here
// about the next character too.
bool is_punct_char(char c) noexcept {
    switch (c) {
        case '=':
        case '<':
        case '>':
        case '!':
        case '~':
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '^':
        case '&':
        case '|':
        case '@':
        case '.':
        case ',':
        case ';':
        case ':':
        case '#':
        case '$':
        case '?': return true;
        default: return false;
    }
}

bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}
bool is_hex(char c) noexcept {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Thrown by `Lexer::fail` and caught in `lex`; `offset` is a byte position in the source text.
struct LexFailure {
    std::string message;
    std::size_t offset;
};

class Lexer {
  public:
    Lexer(std::string_view src, LexMode mode, SpanId first_id)
        : src_(src), mode_(mode), next_id_(first_id) {}

    // Call it once per lexer, since it moves the tokens out of the bottom frame. A leading byte
    // order mark is skipped but still counts in offsets, so the first token after one starts at 3.
    TokenStream run() {
        if (src_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        // The bottom frame collects the top-level tokens and is never popped by `close`, so
        // `stack_.back()` is valid throughout the run.
        stack_.push_back(Frame{});
        while (pos_ < src_.size()) step();
        // More than one frame means a group is still open. The innermost is reported: for `(a [b`
        // the offset is that of the `[`.
        if (stack_.size() > 1) fail("unclosed delimiter", stack_.back().open_offset);
        return std::move(stack_.back().tokens);
    }

    SpanId next_id() const noexcept { return next_id_; }
    std::vector<std::size_t>& offsets() noexcept { return offsets_; }

  private:
    // One open group, or the top level at the bottom of the stack, where `close` stays `'\0'` and
    // `id` stays `call_site`.
    struct Frame {
        TokenStream tokens;
        Delimiter delimiter = Delimiter::Parenthesis;
        char close = '\0';
        std::size_t open_offset = 0;
        SpanId id = call_site;
    };

    [[noreturn]] void fail(std::string message, std::size_t offset) {
        throw LexFailure{std::move(message), offset};
    }

    // Past the end it gives `'\0'`, so lookahead tests need no bounds checks. A NUL byte in the
    // text reads the same, so loops that search for an end compare `pos_` with the size instead.
    char peek(std::size_t ahead = 0) const noexcept {
        return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : '\0';
    }

    // The recorded offset is `token_start_`, not `pos_`, so it is right even when called after the
    // token's text has been consumed. Outside Source mode nothing is recorded and `next_id_`
    // stands still.
    SpanId take_id() {
        if (mode_ != LexMode::Source) return call_site;
        offsets_.push_back(token_start_);
        return next_id_++;
    }

    void push(TokenTree tree) {
        tree.from_input = mode_ == LexMode::Source;
        stack_.back().tokens.push_back(std::move(tree));
    }

    // Code point at `at` (and its length) without moving.
    char32_t code_point_at(std::size_t at, std::size_t& len) const noexcept {
        std::size_t p = at;
        char32_t c = unicode::decode(src_, p);
        len = p - at;
        return c;
    }

    bool ident_start_at(std::size_t at) const noexcept {
        if (at >= src_.size()) return false;
        std::size_t len = 0;
        char32_t c = code_point_at(at, len);
        return c == '_' || unicode::is_xid_start(c);
    }

    // Consumes XID_Continue characters from pos_.
    void skip_ident_continue() {
        while (pos_ < src_.size()) {
            std::size_t len = 0;
            char32_t c = code_point_at(pos_, len);
            if (!unicode::is_xid_continue(c)) break;
            pos_ += len;
        }
    }

    // Takes one whitespace character per call. Beyond ASCII it accepts next line, the two
    // direction marks, and the line and paragraph separators, which with the ASCII ones make up
    // Unicode's Pattern_White_Space.
    bool skip_whitespace() {
        char c = peek();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            ++pos_;
            return true;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            std::size_t len = 0;
            char32_t cp = code_point_at(pos_, len);
            if (cp == 0x85 || cp == 0x200E || cp == 0x200F || cp == 0x2028 || cp == 0x2029) {
                pos_ += len;
                return true;
            }
        }
        return false;
    }

    // The order of tests matters. Comments come before punctuation because `/` is also a
    // punctuation character, and `word` sees prefixed literals such as `b"x"` because their first
    // letter starts an identifier.
    void step() {
        if (skip_whitespace()) return;
        char c = peek();
        std::size_t start = pos_;
        token_start_ = pos_;
        if (c == '/' && peek(1) == '/') return line_comment();
        if (c == '/' && peek(1) == '*') return block_comment();
        if (c == '(' || c == '[' || c == '{') return open(c);
        if (c == ')' || c == ']' || c == '}') return close(c);
        if (c == '"') return string_literal(start, pos_);
        if (c == '\'') return quote_mark();
        if (is_digit(c)) return number();
        if (ident_start_at(pos_)) return word();
        if (is_punct_char(c)) return punct();
        // Decodes the whole code point so that the message does not cut a multibyte character in
        // half.
        std::size_t len = 0;
        code_point_at(pos_, len);
        fail("unknown start of token: `" + std::string(src_.substr(pos_, len)) + "`", pos_);
    }

    void open(char c) {
        // The bottom frame counts in `stack_.size()`, so exactly `max_group_depth` nested groups
        // are accepted and the next one fails.
        if (stack_.size() > max_group_depth)
            fail(std::string(messages::nesting_too_deep.ptr, messages::nesting_too_deep.len), pos_);
        Frame frame;
        frame.delimiter = c == '('   ? Delimiter::Parenthesis
                          : c == '[' ? Delimiter::Bracket
                                     : Delimiter::Brace;
        frame.close = c == '(' ? ')' : c == '[' ? ']' : '}';
        frame.open_offset = pos_;
        // The id is taken at the opening delimiter, so a group's id precedes those of its contents
        // and its offset is that of the opening character.
        frame.id = take_id();
        ++pos_;
        stack_.push_back(std::move(frame));
    }

    void close(char c) {
        // This test must come first: it keeps the bottom frame from being popped, and tells a
        // stray closer from one of the wrong kind.
        if (stack_.size() == 1)
            fail(std::string("unexpected closing delimiter: `") + c + "`", pos_);
        if (stack_.back().close != c)
            fail(std::string("mismatched closing delimiter: `") + c + "`", pos_);
        ++pos_;
        // The frame is moved out and popped before `push`, because `push` writes to the top of the
        // stack, which must by then be the parent.
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        push(TokenTree::group(frame.delimiter, std::move(frame.tokens), frame.id));
    }

    void punct() {
        char c = peek();
        ++pos_;
        char next = peek();
        bool joint = false;
        // In templates only `::`, `->`, `=>` and `==` are joined, and both characters are emitted
        // in this one call.
        if (mode_ == LexMode::Template) {
            joint = (c == ':' && next == ':') || (c == '-' && next == '>') ||
                    (c == '=' && next == '>') || (c == '=' && next == '=');
        } else {
            // An operator right before a comment is alone, as in `+//x`. Otherwise any following
            // punctuation joins: `>>=` gives joint, joint, alone.
            bool comment = next == '/' && (peek(1) == '/' || peek(1) == '*');
            joint = is_punct_char(next) && !comment;
        }
        SpanId id = take_id();
        push(TokenTree::punct(c, joint ? Spacing::Joint : Spacing::Alone, id));
        if (mode_ == LexMode::Template && joint) {
            // The second character of a two-character operator is alone.
            SpanId id2 = take_id();
            push(TokenTree::punct(next, Spacing::Alone, id2));
            ++pos_;
        }
    }

    void word() {
        std::size_t start = pos_;
        char c = peek();
        // Literal prefixes: r"…", r#"…"#, b'…', b"…", br"…", c"…", cr"…".
        if (c == 'r' && (peek(1) == '"' || (peek(1) == '#' && (peek(2) == '"' || peek(2) == '#'))))
            return raw_string(start, pos_ + 1);
        if ((c == 'b' || c == 'c') && peek(1) == 'r' &&
            (peek(2) == '"' || (peek(2) == '#' && (peek(3) == '"' || peek(3) == '#'))))
            return raw_string(start, pos_ + 2);
        if ((c == 'b' || c == 'c') && peek(1) == '"') return string_literal(start, pos_ + 1);
        if (c == 'b' && peek(1) == '\'') {
            // `char_literal` expects `pos_` at the quote, while `start` keeps the `b` in the
            // literal's text.
            pos_ += 1;
            return char_literal(start);
        }
        // Reached only when `r#` is not followed by `"` or another `#`, so `r#"a"#` has already
        // gone to `raw_string`. The identifier is stored without its `r#`; the `raw` flag carries
        // that instead.
        if (c == 'r' && peek(1) == '#' && ident_start_at(pos_ + 2)) {
            pos_ += 2;
            std::size_t name_start = pos_;
            skip_ident_continue_from_start();
            std::string_view name = src_.substr(name_start, pos_ - name_start);
            if (!may_be_raw(name))
                fail("`" + std::string(name) + "` cannot be a raw identifier", start);
            TokenTree t = TokenTree::ident(name, take_id());
            t.raw = true;
            return push(std::move(t));
        }
        skip_ident_continue_from_start();
        push(TokenTree::ident(src_.substr(start, pos_ - start), take_id()));
    }

    // Takes the first code point untested, so callers must have checked it with `ident_start_at`.
    void skip_ident_continue_from_start() {
        std::size_t len = 0;
        code_point_at(pos_, len);
        pos_ += len;
        skip_ident_continue();
    }

    void suffix() {
        if (ident_start_at(pos_)) skip_ident_continue_from_start();
    }

    // A suffix belongs to the literal: `1u8` and `"a"x` are each one token. Whether the suffix
    // means anything is not checked here.
    void finish_literal(std::size_t start) {
        suffix();
        push(TokenTree::literal(src_.substr(start, pos_ - start), take_id()));
    }

    // `quote_at` is the offset of the opening `"`.
    void string_literal(std::size_t start, std::size_t quote_at) {
        pos_ = quote_at + 1;
        while (true) {
            if (pos_ >= src_.size()) fail("unterminated double quote string", start);
            char c = src_[pos_];
            // Skipping two bytes keeps `\"` from ending the string. After a final backslash `pos_`
            // lands beyond the end, which the check at the top of the loop catches.
            if (c == '\\') {
                pos_ += 2;
                continue;
            }
            ++pos_;
            if (c == '"') break;
        }
        if (pos_ > src_.size()) fail("unterminated double quote string", start);
        finish_literal(start);
    }

    // `r_end` is the offset just after the `r` of the prefix.
    void raw_string(std::size_t start, std::size_t r_end) {
        pos_ = r_end;
        std::size_t hashes = 0;
        while (peek() == '#') ++hashes, ++pos_;
        if (hashes > max_raw_hashes)
            fail("too many `#` symbols: raw strings may be delimited by up to 255", start);
        if (peek() != '"')
            fail("found invalid character; only `#` is allowed in raw string delimitation", pos_);
        ++pos_;
        while (true) {
            if (pos_ >= src_.size()) fail("unterminated raw string", start);
            if (src_[pos_] == '"') {
                // Counting stops at `hashes`. In `r#"a"b"#` the quote after `a` has no `#` and is
                // content, while the next one closes. Surplus `#` are left for the next token.
                std::size_t n = 0;
                while (n < hashes && pos_ + 1 + n < src_.size() && src_[pos_ + 1 + n] == '#') ++n;
                if (n == hashes) {
                    pos_ += 1 + hashes;
                    break;
                }
            }
            ++pos_;
        }
        finish_literal(start);
    }

    // At the `'` of a char or byte literal; `start` includes any `b` prefix.
    void char_literal(std::size_t start) {
        ++pos_;  // the opening quote
        if (peek() == '\\') {
            pos_ += 2;
            while (pos_ < src_.size() && src_[pos_] != '\'' && src_[pos_] != '\n') ++pos_;
        } else if (pos_ < src_.size()) {
            std::size_t len = 0;
            code_point_at(pos_, len);
            pos_ += len;
        }
        if (peek() != '\'') fail("unterminated character literal", start);
        ++pos_;
        finish_literal(start);
    }

    void quote_mark() {
        std::size_t start = pos_;
        if (peek(1) == '\\') return char_literal(start);
        std::size_t len = 0;
        if (pos_ + 1 >= src_.size()) fail("unterminated character literal", start);
        code_point_at(pos_ + 1, len);
        // A quote right after one code point makes a character, so `'a'` is a literal and `'a` a
        // lifetime. `len` covers multibyte characters.
        if (pos_ + 1 + len < src_.size() && src_[pos_ + 1 + len] == '\'')
            return char_literal(start);
        bool raw = peek(1) == 'r' && peek(2) == '#' && ident_start_at(pos_ + 3);
        if (!raw && !ident_start_at(pos_ + 1)) fail("unterminated character literal", start);
        // A lifetime or label: `'` joint, then the identifier.
        SpanId id = take_id();
        push(TokenTree::punct('\'', Spacing::Joint, id));
        ++pos_;
        if (raw) pos_ += 2;
        std::size_t name_start = pos_;
        // The name gets its own offset, after the quote and any `r#`; the quote's id was taken
        // above with the old one.
        token_start_ = pos_;
        skip_ident_continue_from_start();
        const std::string_view text = src_.substr(name_start, pos_ - name_start);
        if (raw && !may_be_raw(text))
            fail("`'" + std::string(text) + "` cannot be a raw lifetime", start);
        TokenTree name = TokenTree::ident(text, take_id());
        name.raw = raw;
        push(std::move(name));
    }

    void number() {
        std::size_t start = pos_;
        bool decimal = true;
        if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'o' || peek(1) == 'b')) {
            // Octal and binary numbers take any decimal digit here, so `0b12` stays one literal.
            // Prefixed numbers have no fraction or exponent.
            bool hex = peek(1) == 'x';
            decimal = false;
            pos_ += 2;
            while (peek() == '_' || (hex ? is_hex(peek()) : is_digit(peek()))) ++pos_;
        } else {
            while (is_digit(peek()) || peek() == '_') ++pos_;
        }
        if (decimal) {
            // The dot joins the number only if neither another dot nor an identifier follows:
            // `1..2` and `1.max` stop after `1`, while `1.` and `1.5` are single literals.
            if (peek() == '.' && peek(1) != '.' && !ident_start_at(pos_ + 1)) {
                ++pos_;
                if (is_digit(peek())) {
                    while (is_digit(peek()) || peek() == '_') ++pos_;
                }
            }
            // The exponent is looked at ahead of `pos_` and taken only if a digit turns up after
            // the optional sign and underscores. `2.5e-3` is one number, but in `1em` the `em`
            // becomes a suffix.
            if (peek() == 'e' || peek() == 'E') {
                std::size_t p = pos_ + 1;
                if (p < src_.size() && (src_[p] == '+' || src_[p] == '-')) ++p;
                std::size_t q = p;
                while (q < src_.size() && src_[q] == '_') ++q;
                if (q < src_.size() && is_digit(src_[q])) {
                    pos_ = q;
                    while (is_digit(peek()) || peek() == '_') ++pos_;
                }
            }
        }
        finish_literal(start);
    }

    void line_comment() {
        std::size_t start = pos_;
        std::size_t end = src_.find('\n', pos_);
        if (end == std::string_view::npos) end = src_.size();
        std::string_view text = src_.substr(start, end - start);
        pos_ = end;
        // Four or more slashes make an ordinary comment, which yields no tokens.
        bool outer = text.substr(0, 3) == "///" && text.substr(0, 4) != "////";
        bool inner = text.substr(0, 3) == "//!";
        if (!outer && !inner) return;
        std::string_view body = text.substr(3);
        if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
        doc(body, inner);
    }

    void block_comment() {
        std::size_t start = pos_;
        pos_ += 2;
        std::size_t depth = 1;
        while (depth > 0) {
            if (pos_ + 1 >= src_.size()) fail("unterminated block comment", start);
            if (src_[pos_] == '/' && src_[pos_ + 1] == '*') {
                ++depth, pos_ += 2;
            } else if (src_[pos_] == '*' && src_[pos_ + 1] == '/') {
                --depth, pos_ += 2;
            } else {
                ++pos_;
            }
        }
        std::string_view text = src_.substr(start, pos_ - start);
        bool outer = text.substr(0, 3) == "/**" && text.substr(0, 4) != "/***" && text != "/**/";
        bool inner = text.substr(0, 3) == "/*!";
        if (!outer && !inner) return;
        // Five characters go: the three that open the comment and the two that close it.
        doc(text.substr(3, text.size() - 5), inner);
    }

    // A doc comment becomes `#[doc = r"…"]` (or `#![doc = r"…"]`) as the
    // compiler hands it to a derive: the `#` of an inner one joint with its
    // `!`, the text verbatim in a raw string with as few `#` as it needs. A
    // text that would need more than a raw string may have is written
    // as an escaped string instead, so that the attribute still lexes.
    void doc(std::string_view body, bool inner) {
        const bool joint = inner && mode_ == LexMode::Source;  // templates: all alone
        push(TokenTree::punct('#', joint ? Spacing::Joint : Spacing::Alone, take_id()));
        if (inner) push(TokenTree::punct('!', Spacing::Alone, take_id()));
        SpanId group_id = take_id();
        TokenStream attr;
        // Does what `push` does, but into `attr`, because this group never has a frame on
        // `stack_`. All its tokens share the comment's start as their offset.
        auto mark = [&](TokenTree t) {
            t.from_input = mode_ == LexMode::Source;
            attr.push_back(std::move(t));
        };
        mark(TokenTree::ident("doc", take_id()));
        mark(TokenTree::punct('=', Spacing::Alone, take_id()));
        std::string text;  // with the line ends the compiler has normalised
        std::size_t hashes = 0, run = 0;
        for (std::size_t i = 0; i < body.size(); ++i) {
            const char ch = body[i];
            if (ch == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;
            text += ch;
            // `run` is the length of a quote plus the `#` right after it, which is the fence
            // length needed to keep that quote from closing the string. A text with `"#` has a run
            // of 2 and is written as `r##"…"##`.
            run = ch == '"' ? 1 : ch == '#' && run > 0 ? run + 1 : 0;
            if (run > hashes) hashes = run;
        }
        if (hashes <= max_raw_hashes) {
            const std::string fence(hashes, '#');
            mark(TokenTree::literal("r" + fence + '"' + text + '"' + fence, take_id()));
        } else {
            // Reached when some quote is followed by at least 255 `#`. Quotes and backslashes are
            // escaped and a lone carriage return becomes `\r`; newlines stay as they are.
            std::string escaped = "\"";
            for (char ch : text) {
                if (ch == '"' || ch == '\\') escaped += '\\';
                if (ch == '\r') {
                    escaped += "\\r";
                    continue;
                }
                escaped += ch;
            }
            mark(TokenTree::literal(escaped + '"', take_id()));
        }
        push(TokenTree::group(Delimiter::Bracket, std::move(attr), group_id));
    }

    std::string_view src_;
    LexMode mode_;
    SpanId next_id_;
    std::size_t pos_ = 0;
    std::vector<Frame> stack_;
    std::size_t token_start_ = 0;  // offset of the token being lexed
    // Entry `i` is the start of the token with id `first_id + i`; `take_id` keeps the two in step.
    std::vector<std::size_t> offsets_;
};

}  // namespace

LexResult lex(std::string_view source, LexMode mode, SpanId first_id) {
    LexResult result;
    // Declared outside the `try` so that ids and offsets can be read after a failure too; the ids
    // already handed out are then still counted in `next_id`. Exceptions other than `LexFailure`
    // pass through to the caller.
    Lexer lexer(source, mode, first_id);
    try {
        result.tokens = lexer.run();
        result.ok = true;
    } catch (const LexFailure& failure) {
        result.error = failure.message;
        result.offset = failure.offset;
    }
    result.next_id = lexer.next_id();
    result.offsets = std::move(lexer.offsets());
    return result;
}

bool string_literal_value(std::string_view literal, std::string& value) {
    Text decoded;
    const bool ok = abaq::string_literal_value(Str(literal.data(), literal.size()), decoded);
    // `value` is overwritten even when decoding fails, so callers must look at the result first.
    // The empty string stands in for a null `data()`.
    value.assign(decoded.str().data() != nullptr ? decoded.str().data() : "", decoded.size());
    return ok;
}

}  // namespace abaq
