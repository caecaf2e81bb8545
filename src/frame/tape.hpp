// Reading the host's input records onto a tape.
#pragma once

#include "abaq_derive.h"
#include "frame/item.hpp"
#include "frame/token.hpp"

namespace abaq {

enum class TapeStatus {
    Ok,
    TooDeep,    // `error` says where; the entry answers with compile errors
    Malformed,  // the host broke the record format; `error.message` says how
};

// Checks `input` and indexes it as `tape` (which then views the host's
// records and text). Iterative: deep nesting cannot exhaust the stack.
TapeStatus read_tape(const abaq_stream& input, Tape& tape, ParseError& error);

}  // namespace abaq
