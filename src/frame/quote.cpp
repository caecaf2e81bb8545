/*
 * Turns template text into token records once and then copies them into output with values filled
 * in. Lexing cuts the records into segments, each ending at a placeholder, with a last one that
 * ends at none. Expansion first binds a value to each slot, then alternates between copying a
 * segment and writing the value that follows it. Static templates are lexed on first use under a
 * once flag and kept in a global list that owns them until it is destroyed.
 */
#include "frame/quote.hpp"

#include "frame/abort.hpp"

namespace abaq {
namespace {

bool is_word_start(char c) noexcept {
    // Plain ASCII ranges, so a byte outside ASCII falls through every test in `lex` and is refused
    // there.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_word_char(char c) noexcept {
    return is_word_start(c) || (c >= '0' && c <= '9');
}
bool is_space(char c) noexcept {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}
bool is_template_punct(char c) noexcept {
    // Neither quote character is listed, so string literals and lifetimes do not lex in a
    // template.
    for (char p : Str("=<>!~+-*/%^&|@.,;:#$?"))
        if (c == p) return true;
    return false;
}

// A template expanded with arguments that do not fit it.
[[noreturn]] void misuse(Str what, Str name) {
    Text message;
    message << what << name;
    internal_error(static_cast<Text&&>(message));
}

}  // namespace

// Closes the run of records put since the previous segment. For `a #x b` the first call records
// first 0, count 1 and the slot of `x`; the final call records first 1, count 1 and `no_slot`.
void Template::end_segment(int slot) {
    Segment segment;
    segment.first = segments_.empty() ? 0 : segments_.back().first + segments_.back().count;
    segment.count = static_cast<std::uint32_t>(lexed_.size()) - segment.first;
    const auto text_size = static_cast<std::uint32_t>(lexed_.text().size());
    // Two placeholders in a row give an empty segment, which has no first record to read an offset
    // from.
    segment.text_begin =
        segment.count == 0 ? text_size : lexed_.records()[segment.first].text_offset;
    segment.text_len = text_size - segment.text_begin;
    segment.slot = slot;
    // Offsets become relative to the segment's own text, because `expand` hands over the text
    // pointer already advanced by `text_begin`.
    lexed_.rebase(segment.first, segment.text_begin);
    segments_.push(segment);
}

void Template::lex(Str text) {
    // Templates are the core's own code: words, punctuation, groups and
    // unsuffixed integers are all they hold.
    Text problem;
    std::uint8_t opens[32];  // NOLINT(cppcoreguidelines-avoid-c-arrays): delimiters of open groups
    int depth = 0;
    std::size_t i = 0;
    while (i < text.len && problem.size() == 0) {
        const char c = text[i];
        if (is_space(c)) {
            ++i;
        } else if (is_word_start(c)) {
            std::size_t start = i;
            while (i < text.len && is_word_char(text[i])) ++i;
            lexed_.put(ABAQ_IDENT, 0, call_site, text.sub(start, i - start));
        } else if (c >= '0' && c <= '9') {
            // Letters are taken too, so `0x1F` stays one token, while `1.5` would become three.
            std::size_t start = i;
            while (i < text.len && is_word_char(text[i])) ++i;
            // A `#` directly before a word is a placeholder; before anything else, as in `#[`, it
            // falls through to plain punctuation.
            lexed_.put(ABAQ_LITERAL, 0, call_site, text.sub(start, i - start));
        } else if (c == '#' && i + 1 < text.len && is_word_start(text[i + 1])) {
            std::size_t start = ++i;
            while (i < text.len && is_word_char(text[i])) ++i;
            const Str name = text.sub(start, i - start);
            // A repeated name finds its earlier slot, so slots number the distinct names in order
            // of first appearance: `#a #b #a` uses slots 0, 1, 0.
            int slot = 0;
            while (slot < slots_ && this->name(slot) != name) ++slot;
            if (slot == slots_) {
                if (slots_ == max_slots) {
                    problem << "too many placeholders";
                    break;
                }
                // Resolving the shared name here lets `expand` index the shared arguments without
                // comparing names.
                std::uint8_t shared = 0;
                while (shared < shared_count && shared_names[shared] != name) ++shared;
                shared_[slots_] = shared < shared_count ? shared : not_shared;
                const auto begin = static_cast<std::uint32_t>(names_.size());
                names_ << name;
                name_at_[slots_++] = Range{begin, static_cast<std::uint32_t>(names_.size())};
            }
            end_segment(slot);
            // Counts every appearance, unlike `slots_`; `expand` uses it to size its reservation.
            ++placeholders_;
        } else if (c == '(' || c == '[' || c == '{') {
            const std::uint8_t d = c == '('   ? ABAQ_PARENTHESIS
                                   : c == '[' ? ABAQ_BRACKET
                                              : ABAQ_BRACE;
            // `opens` holds 32 delimiters, so the 33rd nested group must be refused before the
            // write.
            if (depth == 32) {
                problem << "nested too deeply";
                break;
            }
            opens[depth++] = d;
            lexed_.put(ABAQ_GROUP_OPEN, d, call_site, Str());
            ++i;
        } else if (c == ')' || c == ']' || c == '}') {
            const std::uint8_t d = c == ')'   ? ABAQ_PARENTHESIS
                                   : c == ']' ? ABAQ_BRACKET
                                              : ABAQ_BRACE;
            if (depth == 0 || opens[depth - 1] != d) {
                problem << "unbalanced `" << c << '`';
                break;
            }
            --depth;
            lexed_.put(ABAQ_GROUP_CLOSE, 0, call_site, Str());
            ++i;
        } else if (is_template_punct(c)) {
            const char next = i + 1 < text.len ? text[i + 1] : '\0';
            // Only `::`, `->`, `=>` and `==` are joined; in other runs, such as `&&`, each
            // character is put as a separate token marked alone.
            const bool pair = (c == ':' && next == ':') || (c == '-' && next == '>') ||
                              (c == '=' && next == '>') || (c == '=' && next == '=');
            lexed_.put(ABAQ_PUNCT, pair ? ABAQ_JOINT : ABAQ_ALONE, call_site, text.sub(i, 1));
            if (pair) lexed_.put(ABAQ_PUNCT, ABAQ_ALONE, call_site, text.sub(i + 1, 1));
            i += pair ? 2 : 1;
        } else {
            // `i` does not advance here; the loop ends because `problem` is no longer empty.
            problem << "unexpected `" << c << '`';
        }
    }
    if (problem.size() == 0 && depth != 0) problem << "unclosed group";
    if (problem.size() != 0) {
        Text message;
        message << "template does not lex: " << problem.str();
        internal_error(static_cast<Text&&>(message));
    }
    // The tail after the last placeholder is a segment too, even when empty, and no value follows
    // it.
    end_segment(no_slot);
}

// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access): the tag says which member is set
void Value::write(Out& out) const {
    switch (kind_) {
        case Kind::Trees: out.trees(as_.trees); break;
        case Kind::Ident: out.ident(as_.ident); break;
        case Kind::Sub: as_.sub->expand(out, {}); break;
        case Kind::Built: out.append(*as_.built); break;
        case Kind::Writer: as_.writer.fn(as_.writer.context, out); break;
        case Kind::None: break;
    }
}
// NOLINTEND(cppcoreguidelines-pro-type-union-access)

void Template::expand(Out& out, const SharedArgs* shared, std::initializer_list<Arg> args) const {
    // Slot s takes the argument of the same name. The call's own arguments
    // come first, each for a placeholder (found at once when written in the
    // order of first appearance), and stand before a shared one of the same
    // name.
    const Value* values[max_slots] = {};  // NOLINT(cppcoreguidelines-avoid-c-arrays): one per slot
    // The slot tried first for the next argument. With slots a, b, the arguments a, b match at 0
    // and 1 without a search; given as b, a, both fall back to the scan.
    int next = 0;
    for (const Arg& a : args) {
        int s = next;
        if (s >= slots_ || name(s) != a.name) {
            s = 0;
            while (s < slots_ && name(s) != a.name) ++s;
            if (s == slots_) misuse("template argument without placeholder: ", a.name);
        }
        values[s] = &a.value;
        next = s + 1;
    }
    // The shared arguments fill the other slots, by the places found when
    // the template was lexed; those that no placeholder names are left alone.
    for (int s = 0; s < slots_; ++s) {
        // Slots bound by the call's own arguments are kept, which is what gives those precedence.
        if (values[s] != nullptr) continue;
        const std::uint8_t i = shared_[s];
        if (i != not_shared && shared != nullptr && shared->by_name[i].given)
            values[s] = &shared->by_name[i].value;
        else
            misuse("template placeholder without argument: #", name(s));
    }
    out.reserve_more(lexed_.size() + placeholders_, lexed_.text().size());
    const abaq_record* records = lexed_.records().data();
    const char* text = lexed_.text().data();
    for (const Segment& segment : segments_) {
        out.append(records + segment.first, segment.count, text + segment.text_begin,
                   segment.text_len);
        // The slot's pointer needs no null check: the loop above has either filled every slot or
        // ended in `misuse`, which does not return.
        if (segment.slot != no_slot) values[segment.slot]->write(out);
    }
}

namespace {

// Every template a `StaticTemplate` lexed, freed when the core is unloaded:
// a list that each first use pushes onto (from any thread).
struct Lexed {
    Template lexed;
    Lexed* next;
};

class LexedList {
  public:
    constexpr LexedList() noexcept = default;
    LexedList(const LexedList&) = delete;
    LexedList& operator=(const LexedList&) = delete;
    // Takes no lock, so no `push` may run at the same time, and references from `get` end here.
    ~LexedList() {
        while (head_ != nullptr) {
            Lexed* next = head_->next;
            delete head_;
            head_ = next;
        }
    }
    void push(Lexed* node) noexcept {
        lock_.lock();
        node->next = head_;
        head_ = node;
        lock_.unlock();
    }

  private:
    SpinLock lock_;
    Lexed* head_ = nullptr;
};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): filled on first uses
LexedList lexed_templates;

}  // namespace

// The returned reference stays valid as the list grows, since nodes are allocated one by one and
// never moved.
const Template& StaticTemplate::get() const {
    if (once_.begin()) {
        try {
            // Allocation and lexing are the steps that can throw, and both come before `lexed_` is
            // set, so a failed attempt leaves nothing behind for the next one.
            auto* node = new Lexed{Template(Str(text_, std::strlen(text_))), nullptr};
            lexed_ = &node->lexed;
            lexed_templates.push(node);
        } catch (...) {
            once_.abandon();
            throw;
        }
        // Must come after `lexed_` is written: the release store in `finish` pairs with the
        // acquire load in `begin`, so a thread that skips the work sees the pointer.
        once_.finish();
    }
    return *lexed_;
}

}  // namespace abaq
