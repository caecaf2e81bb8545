//! What the adapter shares with the core by value: the derive numbers and the
//! wording of an internal error. The core writes them down too, in the derive
//! list (`derive_list.hpp`: a derive's number is its place there, from 1) and
//! in `frame/messages.hpp`; the tests below read those files and fail when the
//! two sides part.

/// Defines the derive numbers, and for the tests the list of them with the
/// derives' names.
macro_rules! derive_numbers {
    ($($constant:ident = $number:literal: $derive:ident,)*) => {
        $(pub(crate) const $constant: u32 = $number;)*

        /// Every derive: its name, the constant of its number, the number.
        #[cfg(test)]
        const DERIVES: &[(&str, &str, u32)] =
            &[$((stringify!($derive), stringify!($constant), $constant)),*];
    };
}

derive_numbers! {
    FROM_PRIMITIVE = 1: FromPrimitive,
    TO_PRIMITIVE = 2: ToPrimitive,
    ABAQ_OPS = 3: AbaqOps,
    ABAQ_CAST = 4: AbaqCast,
    ZERO = 5: Zero,
    ONE = 6: One,
    ABAQ = 7: Abaq,
    FLOAT = 8: Float,
    SIGNED = 9: Signed,
    UNSIGNED = 10: Unsigned,
    ABAQ_ASSIGN_OPS = 11: AbaqAssignOps,
    NEG = 12: Neg,
}

/// How the message of a fault of abaq-derive itself begins.
const INTERNAL_ERROR: &str = "internal error in abaq-derive";

/// The message of a fault of the core found by the adapter.
pub(crate) fn internal_error(what: &str) -> String {
    format!("{}: {}", INTERNAL_ERROR, what)
}

#[cfg(test)]
mod tests {
    use super::*;

    /// The names of the derive list's rows, in order.
    fn core_list() -> Vec<&'static str> {
        let text = include_str!("derive_list.hpp");
        let list = &text[text
            .find("#define ABAQ_DERIVE_LIST")
            .expect("the list's macro")..];
        list.split("ABAQ_DERIVE(")
            .skip(1)
            .map(|row| row.split(',').next().unwrap_or_default().trim())
            .collect()
    }

    #[test]
    fn derive_numbers_are_places_in_the_core_list() {
        let list = core_list();
        assert_eq!(list.len(), DERIVES.len(), "core list {:?}", list);
        for (place, (&in_core, &(name, _, number))) in list.iter().zip(DERIVES).enumerate() {
            assert_eq!(in_core, name, "derive number {}", place + 1);
            assert_eq!(number as usize, place + 1, "{}", name);
        }
    }

    /// Every `#[proc_macro_derive(Name ...)]` of lib.rs passes the number of
    /// `Name`, by its constant.
    #[test]
    fn each_derive_passes_its_own_number() {
        let lib = include_str!("lib.rs");
        let mut derives = Vec::new();
        let mut pending: Option<&str> = None;
        for line in lib.lines().map(str::trim) {
            if let Some(rest) = line.strip_prefix("#[proc_macro_derive(") {
                assert!(pending.is_none(), "{:?} passes no number", pending);
                pending = rest.split([',', ')']).next();
            } else if let Some(rest) = line.strip_prefix("bridge::expand(shared::") {
                let name = pending.take().expect("bridge::expand outside a derive");
                let constant = rest.split(',').next().unwrap_or_default();
                let passed = DERIVES.iter().find(|&&(_, c, _)| c == constant);
                assert_eq!(
                    passed.map(|&(n, _, _)| n),
                    Some(name),
                    "{} passes {}",
                    name,
                    constant
                );
                derives.push(name);
            }
        }
        assert!(pending.is_none(), "{:?} passes no number", pending);
        let all: Vec<&str> = DERIVES.iter().map(|&(name, _, _)| name).collect();
        assert_eq!(derives, all);
    }

    #[test]
    fn internal_error_reads_as_in_the_core() {
        assert_eq!(
            internal_error("unknown spacing 7"),
            "internal error in abaq-derive: unknown spacing 7"
        );
        let messages = include_str!("frame/messages.hpp");
        let core = format!("internal_error_text = \"{}\";", INTERNAL_ERROR);
        assert!(messages.contains(&core), "messages.hpp lacks {}", core);
        assert!(messages.contains(r#"m << internal_error_text << ": " << what;"#));
    }
}
