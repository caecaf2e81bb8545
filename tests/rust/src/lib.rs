//! Tests of the abaq-derive derives on real user code; everything lives in
//! `tests/`: run-time behaviour, one file per derive, and `compile.rs`, which
//! compiles the cases under `cases/` with rustc and checks the outcome.
