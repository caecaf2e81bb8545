//~ ERROR the trait bound `String:
//~ EACH derive: @path
//~ ALONE

// The impl of a generic newtype asks its bound of the field type, so a field
// type without the trait is the compiler's own error where the newtype is
// used at it, naming that type, and the derive itself compiles.
#[derive(abaq_derive::$derive)]
pub struct Wrap<T>(pub T);

fn needs<X: abaq_traits::$derive>() {}

pub fn uses() {
    needs::<Wrap<String>>();
}
