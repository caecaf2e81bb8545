#include "frame/newtype.hpp"

#include "frame/abort.hpp"
#include "frame/messages.hpp"

namespace abaq {

bool is_newtype(const Item& item, Trees& inner) {
    const Fields& fields = item.data.fields;
    if (item.data.kind != Data::Kind::Struct || fields.kind != Fields::Kind::Unnamed ||
        fields.size() != 1)
        return false;
    inner = item.trees(item.fields_of(fields)[0].ty);
    return true;
}

bool newtype_inner(const Item& item, Trees& inner) {
    if (is_newtype(item, inner)) return true;
    const Fields& fields = item.data.fields;
    if (item.data.kind == Data::Kind::Struct && fields.kind == Fields::Kind::Named &&
        fields.size() == 1)
        abort_with(messages::named_field_newtype);
    return false;
}

Trees require_newtype(const Item& item) {
    Trees inner;
    if (!newtype_inner(item, inner)) abort_with(messages::not_a_newtype);
    return inner;
}

}  // namespace abaq
