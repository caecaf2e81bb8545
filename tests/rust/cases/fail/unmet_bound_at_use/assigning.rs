//~ ERROR binary assignment operation `*=` cannot be applied to type `Wrap<String>`

// The same for the assigning operators.
#[derive(abaq_derive::AbaqAssignOps)]
pub struct Wrap<T>(pub T);

pub fn uses(mut a: Wrap<String>, b: Wrap<String>) -> Wrap<String> {
    a *= b;
    a
}
