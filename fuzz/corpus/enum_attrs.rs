/// Doc
#[derive(Clone)]
#[abaq_traits = "num"]
pub(crate) enum E {
    #[doc = "variant"] A,
    /** block */ B = 2,
}
