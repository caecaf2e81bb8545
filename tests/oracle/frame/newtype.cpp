/*
 * Classifies parsed data as a newtype or not; the stricter function builds on the lenient one and
 * turns its empty answer into an abort.
 */
#include "frame/newtype.hpp"

#include "frame/abort.hpp"
#include "frame/messages.hpp"

namespace abaq_oracle {

std::optional<Type> newtype_inner(const Data& data) {
    if (data.kind != Data::Kind::Struct) return std::nullopt;
    const Fields& fields = data.fields;
    switch (fields.kind) {
        case Fields::Kind::Unnamed:
            if (fields.size() == 1) return fields.fields[0].ty;
            return std::nullopt;
        case Fields::Kind::Named:
            // Two or more named fields, or none, give an empty answer instead, so the caller
            // chooses the message.
            if (fields.size() == 1) abort_with(std::string(messages::named_field_newtype));
            return std::nullopt;
        case Fields::Kind::Unit: return std::nullopt;
    }
    return std::nullopt;
}

Type require_newtype(const Data& data) {
    std::optional<Type> inner = newtype_inner(data);
    if (!inner) abort_with(std::string(messages::not_a_newtype));
    return std::move(*inner);
}

}  // namespace abaq_oracle
