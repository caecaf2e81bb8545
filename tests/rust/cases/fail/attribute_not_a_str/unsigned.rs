//~ ERROR #[abaq_traits] attribute value must be a str
//~ EACH attribute: #[abaq_traits = 5] | #[abaq_traits] | #[abaq_traits("x")]
//~ EACH attribute: #[abaq_traits = b"x"] | #[abaq_traits = 'x'] | #[abaq_traits = true]
//~ EACH attribute: #[r#abaq_traits = 5] | #[r#abaq_traits]

#[derive(abaq_derive::Unsigned)]
$attribute
pub struct S;
