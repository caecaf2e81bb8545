/*
 * Answers keyword queries by a linear search of a fixed table, strict and reserved words alike.
 */
#include "frame/words.hpp"

namespace abaq {

bool is_keyword(Str word) noexcept {
    static constexpr Str keywords[] = {
        // Strict keywords.
        "as", "break", "const", "continue", "crate", "else", "enum", "extern", "false", "fn", "for",
        "if", "impl", "in", "let", "loop", "match", "mod", "move", "mut", "pub", "ref", "return",
        "self", "Self", "static", "struct", "super", "trait", "true", "type", "unsafe", "use",
        "where", "while", "async", "await", "dyn",
        // Reserved for later use.
        "abstract", "become", "box", "do", "final", "macro", "override", "priv", "typeof",
        "unsized", "virtual", "yield", "try", "gen"};
    // The comparison is exact and case-sensitive, which is why `self` and `Self` are separate
    // entries; an empty word matches none.
    for (Str k : keywords)
        if (k == word) return true;
    return false;
}

}  // namespace abaq
