
// ---- appended by bench/expansion.sh: timings of the pieces of one call ----

/// Runs derive `derive` on `input` the way `expand` does and times its
/// pieces, in µs: flattening the input, the core call, rebuilding the output,
/// and, for comparison, lexing the output's whole text in one
/// `TokenStream::from_str` call. The last element is the record count.
pub(crate) fn probe(derive: u32, input: TokenStream) -> [f64; 5] {
    use std::time::Instant;
    let t0 = Instant::now();
    let flat = Flattened::new(input).expect("probe: the input does not fit the records");
    let t1 = Instant::now();
    let input_stream = Stream {
        records: flat.records.as_ptr(),
        record_count: flat.records.len(),
        text: flat.text.as_ptr(),
        text_len: flat.text.len(),
    };
    let mut context = HostContext {
        trees: &flat.trees,
        message: String::new(),
    };
    let host = Host {
        context: &mut context as *mut HostContext as *mut c_void,
        make_ident,
    };
    let mut result = CoreGuard::new();
    unsafe { abaq_derive_expand(derive, &input_stream, &host, &mut result.0) };
    let t2 = Instant::now();
    assert_eq!(result.0.status, STATUS_OK, "probe: the derive aborted");
    let (records, text) = unsafe { stream_parts(&result.0.tokens) };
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
