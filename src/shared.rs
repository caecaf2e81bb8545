//! What the adapter shares with the core by value: the derive numbers (in
//! the list of `lib.rs`) and the wording of an internal error. The core
//! writes them down too, in the derive list (`derive_list.hpp`: a derive's
//! number is its place there, from 1) and in `frame/messages.hpp`; the tests
//! below read those files and fail when the two sides part.

/// A derive of the list of `lib.rs`, for the tests.
#[cfg(test)]
pub(crate) struct Derive {
    /// The derive as the compiler names it.
    pub(crate) name: &'static str,
    /// Its entry function, which also names its page, `docs/<entry>.md`.
    pub(crate) entry: &'static str,
    /// Its number, passed to the core.
    pub(crate) number: u32,
    /// The helper attributes it declares.
    pub(crate) helpers: &'static [&'static str],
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
    use crate::derive_list::{self, Row};
    use crate::DERIVES;

    fn core_list() -> Vec<Row> {
        derive_list::rows(include_str!("derive_list.hpp"))
            .unwrap_or_else(|e| panic!("src/derive_list.hpp: {}", e))
    }

    /// Each derive of `lib.rs` has the number of its place in the core's
    /// list, its entry and page are named after it, and it declares the helper
    /// attribute exactly when its checks read the trait crate's path.
    #[test]
    fn derives_follow_the_core_list() {
        let list = core_list();
        let names: Vec<&str> = DERIVES.iter().map(|d| d.name).collect();
        let in_core: Vec<&str> = list.iter().map(|row| row.name.as_str()).collect();
        assert_eq!(
            names, in_core,
            "the derives of lib.rs and of the core's list"
        );
        for (place, (derive, row)) in DERIVES.iter().zip(&list).enumerate() {
            assert_eq!(
                derive.number as usize,
                place + 1,
                "number of {}",
                derive.name
            );
            assert_eq!(
                derive.entry,
                snake_case(derive.name),
                "entry of {}",
                derive.name
            );
            let helpers: &[&str] = if row.in_set("path") == Some(true) {
                &["abaq_traits"]
            } else {
                &[]
            };
            assert_eq!(
                derive.helpers, helpers,
                "helper attributes of {}",
                derive.name
            );
        }
    }

    /// `FromPrimitive` as `from_primitive`.
    fn snake_case(name: &str) -> String {
        let mut out = String::new();
        for (i, c) in name.char_indices() {
            if c.is_ascii_uppercase() && i > 0 {
                out.push('_');
            }
            out.push(c.to_ascii_lowercase());
        }
        out
    }

    /// The reader's grammar: rows it takes, texts it refuses (with where).
    #[test]
    fn derive_list_reader() {
        let list = |rows: &str| {
            format!(
                "// a list\n#define ABAQ_DERIVE_LIST \\\n{}\n#undef X\n",
                rows
            )
        };
        let row = |name: &str, road: &str| {
            format!(
                "    ABAQ_DERIVE({}, {}_, \"an (impl), a \"  \\\n \"text\", {})",
                name, name, road
            )
        };
        let two = list(&format!(
            "{} \\\n{}",
            row("Zero", "ShapeThenPath"),
            row("Neg", "ShapeOnly")
        ));
        let rows = derive_list::rows(&two).expect("two rows");
        assert_eq!(rows.len(), 2);
        assert_eq!(
            (rows[0].name.as_str(), rows[0].checks.as_str()),
            ("Zero", "ShapeThenPath")
        );
        assert_eq!(
            (rows[1].name.as_str(), rows[1].in_set("path")),
            ("Neg", Some(false))
        );
        assert_eq!(rows[1].in_set("every"), None);

        let faults = [
            ("", "no line `#define ABAQ_DERIVE_LIST"),
            (
                "#define ABAQ_DERIVE_LIST\n",
                "line 1: `#define ABAQ_DERIVE_LIST` then",
            ),
            ("#define ABAQ_DERIVE_LIST \\\n", "last line ends in"),
            (
                "#define ABAQ_DERIVE_LIST \\\n\n",
                "line 1: the list has no row",
            ),
            (
                &list(&row("Zero", "Sideways")),
                "line 3: checks `Sideways` of Zero",
            ),
            (
                &list(&row("Zero", "PathOnly").replace(", Zero_", "")),
                "line 3: the generator expected, found `\"an (impl), a \"`",
            ),
            (
                &list(&row("Zero", "PathOnly").replace(" \"text\",", " text,")),
                "line 4: `,` after the description expected, found `text`",
            ),
            (
                &list(&row("Zero", "PathOnly").replace("a \"", "a \\\"\"")),
                "line 3: a string literal unclosed or with an escape",
            ),
            (
                &list(&format!("{} \\\nABAQ_DERIVE(", row("Zero", "PathOnly"))),
                "the derive's name expected, found the list's end",
            ),
            (
                &list(&format!(
                    "{} \\\n{}",
                    row("Zero", "PathOnly"),
                    row("Zero", "PathOnly")
                )),
                "line 5: Zero listed twice",
            ),
            (
                &list(&format!("{} /* one */", row("Zero", "PathOnly"))),
                "line 4: `/` is no token",
            ),
            (
                &list(&row("Zero", "PathOnly").replace("ABAQ_DERIVE", "ABAQ_DERIVES")),
                "line 3: `ABAQ_DERIVE` expected",
            ),
        ];
        for (text, fault) in faults.iter() {
            let error = derive_list::rows(text)
                .err()
                .unwrap_or_else(|| panic!("taken: {:?}", text));
            assert!(error.contains(fault), "{:?}: {}", text, error);
        }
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
