#[abaq_traits]
enum E { A }
