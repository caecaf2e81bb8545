/*
 * Validates the host's records in one forward pass while building the index of where each token
 * tree ends. A stack of open groups lets a CLOSE complete the entry of its OPEN. The tape is
 * filled in as the pass goes, so after a status other than `Ok` it may be partial and must not be
 * walked.
 */
#include "frame/tape.hpp"

#include "frame/abort.hpp"
#include "frame/messages.hpp"

namespace abaq {

void output_too_large() {
    abort_with(messages::output_too_large);
}

struct TapeReader {
    static TapeStatus read(const abaq_stream& input, Tape& tape, ParseError& error) {
        auto malformed = [&error](Str what) {
            error.message = messages::malformed_records(what);
            error.span = call_site;
            return TapeStatus::Malformed;
        };
        if (input.record_count != 0 && input.records == nullptr)
            return malformed(messages::records::missing);
        // Indices are 32-bit and `no_token` marks the absence of one, so no record may reach that
        // index.
        if (input.record_count >= no_token) return malformed(messages::records::too_many);
        const auto count = static_cast<std::uint32_t>(input.record_count);
        tape.records_ = input.records;
        tape.count_ = count;
        tape.text_ = input.text;
        Buf<std::uint32_t>& after = tape.after_;
        after.clear();
        after.reserve_more(count);
        Buf<std::uint32_t> open;  // indices of the groups open at this point
        for (std::uint32_t i = 0; i < count; ++i) {
            const abaq_record& r = input.records[i];
            // The sum is taken in `std::size_t`: in 32 bits, offset 0xFFFFFFFF with length 2 would
            // wrap to 1 and pass where `std::size_t` is wider.
            if (static_cast<std::size_t>(r.text_offset) + r.text_len > input.text_len ||
                (r.text_len != 0 && input.text == nullptr))
                return malformed(messages::records::text_out_of_bounds);
            // Final for a single token, provisional for an OPEN until its CLOSE is met.
            after.push(i + 1);
            switch (r.kind) {
                case ABAQ_IDENT:
                case ABAQ_RAW_IDENT:
                    if (r.text_len == 0) return malformed(messages::records::empty_identifier);
                    break;
                case ABAQ_PUNCT:
                    if (r.text_len != 1) return malformed(messages::records::long_punct);
                    break;
                case ABAQ_LITERAL:
                    if (r.text_len == 0) return malformed(messages::records::empty_literal);
                    break;
                case ABAQ_GROUP_OPEN:
                    if (r.aux > ABAQ_NONE) return malformed(messages::records::unknown_delimiter);
                    // Tested before the push, so 512 nested groups pass and the 513th OPEN is
                    // refused at its own span.
                    if (open.size() >= max_group_depth) {
                        error.message = Text(messages::nesting_too_deep);
                        error.span = r.span;
                        return TapeStatus::TooDeep;
                    }
                    open.push(i);
                    break;
                case ABAQ_GROUP_CLOSE:
                    if (open.empty()) return malformed(messages::records::unbalanced_close);
                    // An empty group with OPEN 2 and CLOSE 3 gets `after[2] = 4`, so `Tape::inner`
                    // yields the empty range [3, 3).
                    after[open.back()] = i + 1;
                    open.pop();
                    break;
                default: return malformed(messages::records::unknown_kind);
            }
        }
        // An OPEN left without its CLOSE would keep `i + 1`, and `Tape::inner` would then end
        // before it begins.
        if (!open.empty()) return malformed(messages::records::unclosed_group);
        return TapeStatus::Ok;
    }
};

TapeStatus read_tape(const abaq_stream& input, Tape& tape, ParseError& error) {
    return TapeReader::read(input, tape, error);
}

}  // namespace abaq
