
// ---- appended by bench/expansion.sh: timings of the pieces of one call ----

/// Runs derive `derive` on `input` through the phases of `run` and times
/// them, in µs: flattening the input, the core call, rebuilding the output,
/// and, for comparison, lexing the output's whole text in one
/// `TokenStream::from_str` call. The last element is the record count.
pub(crate) fn probe(derive: u32, input: TokenStream) -> [f64; 5] {
    use std::time::Instant;
    let t0 = Instant::now();
    let flat = Flattened::new(input).expect("probe: the input does not fit the records");
    let t1 = Instant::now();
    let mut context = HostContext {
        trees: &flat.trees,
        message: String::new(),
    };
    let result = call_core(derive, &flat, &mut context);
    let t2 = Instant::now();
    let (records, text) = core_output(&result).expect("probe: the derive aborted");
    let out = rebuild(records, text, &flat).expect("probe: the output does not rebuild");
    let t3 = Instant::now();
    let source = out.to_string();
    let t4 = Instant::now();
    let whole: TokenStream = source.parse().expect("probe: the output text does not lex");
    let t5 = Instant::now();
    drop(whole);
    drop(out);
    let us = |a: Instant, b: Instant| (b - a).as_secs_f64() * 1e6;
    [us(t0, t1), us(t1, t2), us(t2, t3), us(t4, t5), records.len() as f64]
}
