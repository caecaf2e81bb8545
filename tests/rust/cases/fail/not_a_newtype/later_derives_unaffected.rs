//~ ERROR This trait can only be derived for newtypes

// A derive that aborts leaves the next ones in the same crate working: this
// message is the only error.
#[derive(abaq_derive::Zero)]
pub struct Pair(f64, f64);

#[derive(abaq_derive::Zero)]
pub struct Single(f64);

pub fn zero() -> bool {
    <Single as abaq_traits::Zero>::is_zero(&<Single as abaq_traits::Zero>::zero())
}
