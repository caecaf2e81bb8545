// Included by build.rs, whose top comment maps its files. The core's
// sources: the list in `src/core_sources.txt`, the unity files that
// `#include` them (as many as cargo runs jobs, up to `MAX_UNITY_FILES`), and
// the headers that cargo watches.

/// The list of the core's sources, in `src/`.
const SOURCE_LIST: &str = "core_sources.txt";

/// The core's sources as `read_source_list` returns them: their paths, and
/// in the same order their weights (whole numbers, as written in the list).
struct Sources {
    paths: List,
    weights: List,
}

/// Reads `src_dir/core_sources.txt`: one source per line, its path relative to
/// `src_dir` and after it its weight, the compile time it adds to a unit;
/// blank lines and lines starting with `#` are skipped. Fails unless it lists
/// sources that all exist, each with a weight.
fn read_source_list(src_dir: &str) -> Sources {
    let list_path = join(src_dir, SOURCE_LIST);
    let text = match fs::read_to_string(list_path) {
        Ok(text) => keep(text),
        Err(e) => fail(&["cannot read ", list_path, ": "], &e),
    };
    let mut paths = ListBuilder::new();
    let mut weights = ListBuilder::new();
    let mut missing = Text::new("");
    let mut at = 0;
    while let Some(line) = next_line(text, &mut at) {
        if line.starts_with("#") {
            continue;
        }
        let fields = words(line);
        let mut fields = fields.items();
        let path = join(src_dir, fields.next().unwrap_or(""));
        let weight = fields.next().unwrap_or("");
        if decimal(weight).is_none() || fields.next().is_some() {
            fail(
                &[
                    list_path,
                    ": a line is a path and a weight (a whole number), not `",
                    line,
                    "`",
                ],
                &"",
            );
        }
        if has(path, "\"") {
            fail(&["a source path cannot be written in an #include: "], &path);
        }
        if !Path::new(path).is_file() {
            missing.push(" ");
            missing.push(path);
        }
        paths.push(path);
        weights.push(weight);
    }
    let sources = Sources {
        paths: paths.keep(),
        weights: weights.keep(),
    };
    let missing = missing.keep();
    if sources.paths.is_empty() {
        fail(&[list_path, " lists no sources"], &"");
    }
    if !missing.is_empty() {
        fail(&[list_path, " lists sources that do not exist:"], &missing);
    }
    sources
}

fn watch_headers(dir: &str) {
    let entries = match fs::read_dir(dir) {
        Ok(entries) => entries,
        Err(e) => fail(&["cannot list ", dir, ": "], &e),
    };
    for entry in entries {
        let name = match entry {
            Ok(entry) => entry.file_name(),
            Err(e) => fail(&["cannot list ", dir, ": "], &e),
        };
        let name = match name.to_str() {
            Some(name) => name,
            None => continue,
        };
        let path = join(dir, name);
        if Path::new(path).is_dir() {
            watch_headers(path);
        } else if name.ends_with(".h") || name.ends_with(".hpp") || name.ends_with(".inc") {
            cargo("rerun-if-changed=", path);
        }
    }
}

/// Upper bound on the number of unity translation units (further bounded by
/// `NUM_JOBS`, see `unit_count`). Each unit beyond the first costs its
/// compiler's start and the shared headers again, about 60 ms of CPU with
/// g++ or clang, so more units pay only while they run on CPUs of their own:
/// four units take the longest one from about 410 ms to 180 ms with g++ (220
/// to 110 ms with clang), five or six save little more (bench/README.md, "The
/// core in 1 to 6 units").
const MAX_UNITY_FILES: usize = 4;

/// The number of unity files: `MAX_UNITY_FILES`, or fewer when cargo runs
/// fewer `jobs` at once (1 when unset or not a number).
fn unit_count(jobs: &str) -> usize {
    match decimal(trim(jobs)) {
        None | Some(0) => 1,
        Some(n) if n >= MAX_UNITY_FILES as u64 => MAX_UNITY_FILES,
        Some(n) => n as usize,
    }
}

/// Splits `sources` into at most `count` contiguous runs of nearly equal
/// weight and writes one unity file per run into `out_dir`; returns the list
/// of the files.
///
/// The units compile in parallel, so the build waits for the slowest, and
/// the sources' compile times differ by a factor of 40 (the engine against
/// the host's few functions); neither their number nor their size in bytes
/// tells them apart (the derive tables are the longest source and among the
/// cheaper ones). So each source's weight, written beside it in the list,
/// is what it adds to a unit's compile, measured (bench/source_weights.sh).
/// Runs stay contiguous, so that the sources of one part, which share its
/// headers, share a unit. Each source goes to the run in which the middle of
/// its weight falls, counting the weights end to end; a run that gets no
/// source (more runs than sources, or a source heavier than a run) makes no
/// unit, and the units are numbered from 0 as they are made.
fn write_unity_files(out_dir: &str, sources: &Sources, count: usize) -> List {
    let mut total = 0;
    let mut weights = sources.weights.items();
    while let Some(weight) = weights.next() {
        total += decimal(weight).unwrap_or(0);
    }
    let mut units = ListBuilder::new();
    let mut made = 0;
    for run in 0..count {
        let mut text = Text::new("// Generated by build.rs: one translation unit of the core.\n");
        let mut empty = true;
        let mut before = 0;
        let mut paths = sources.paths.items();
        weights = sources.weights.items();
        while let (Some(path), Some(weight)) = (paths.next(), weights.next()) {
            let weight = decimal(weight).unwrap_or(0);
            // Twice the middle's offset, over twice the total weight (and
            // one, so that the last source's run is below `count`).
            if (2 * before + weight) * count as u64 / (2 * total + 1) == run as u64 {
                text.push("#include \"");
                text.push(path);
                text.push("\"\n");
                empty = false;
            }
            before += weight;
        }
        if !empty {
            let mut name = Text::new("abaq_core_unity_");
            push_decimal(&mut name, made);
            made += 1;
            name.push(".cpp");
            let unit = join(out_dir, name.keep());
            write_if_changed(unit, text.keep());
            units.push(unit);
        }
    }
    units.keep()
}

/// Writes `text` to `path` unless it already holds exactly that, so that an
/// unchanged unity file keeps its timestamp.
fn write_if_changed(path: &str, text: &str) {
    if let Ok(old) = fs::read(path) {
        if old == text.as_bytes() {
            return;
        }
    }
    if let Err(e) = fs::write(path, text) {
        fail(&["cannot write ", path, ": "], &e);
    }
}
