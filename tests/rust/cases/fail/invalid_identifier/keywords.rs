//~ ERROR `"$value"` is not a valid identifier: `$value` is a keyword
//~ ALSO -C panic=abort
//~ EACH value: as | break | const | continue | else | enum | extern | false | fn | for | if
//~ EACH value: impl | in | let | loop | match | mod | move | mut | pub | ref | return | Self
//~ EACH value: static | struct | trait | true | type | unsafe | use | where | while | async
//~ EACH value: await | dyn | abstract | become | box | do | final | macro | override | priv
//~ EACH value: typeof | unsized | virtual | yield | try
//~ EACH derive: Unsigned | FromPrimitive | Zero

// The compiler makes an identifier of a keyword, but a path cannot start
// with one (`Self` names a type, in which no trait is found): the value is
// refused like one that is no identifier, in every edition (`async`,
// `await`, `dyn` and `try` are keywords from 2018 on; `gen`, one from 2024
// on, names a crate before and is written raw: a pass case).
#[derive(abaq_derive::$derive)]
#[abaq_traits = "$value"]
pub struct S(f64);
