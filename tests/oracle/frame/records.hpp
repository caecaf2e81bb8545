// The boundary's flat records to token trees and back.
#pragma once

#include <string>
#include <vector>

#include "frame/item.hpp"
#include "frame/token.hpp"
#include "oracle.h"

namespace abaq_oracle {

enum class RecordsStatus {
    Ok,
    TooDeep,    // `error` says where; the entry answers with compile errors
    Malformed,  // the host broke the record format; `error.message` says how
};

// Builds the trees of `input`; input trees are marked `from_input` with
// their ids as spans. Iterative: deep nesting cannot exhaust the stack.
RecordsStatus from_records(const abaq_stream& input, TokenStream& out, ParseError& error);

// Flattens `tokens`: trees taken from the input become ABAQ_INPUT_TREE.
void to_records(const TokenStream& tokens, std::vector<abaq_record>& records, std::string& text);

}  // namespace abaq_oracle
