// Included by build.rs, whose top comment maps its files. Running the tools:
// the unity files compiled as many at once as cargo's jobserver allows, each
// compiler in a slot (`Running`), then the objects archived
// (`create_archive`); both run a list of words as a `Run`. A tool's output
// reaches cargo as warnings when it succeeds, on stderr when it fails.

/// Compiles the unity files of the list `units` (no more than
/// `MAX_UNITY_FILES`), as many at once as the jobserver lets it
/// (`Jobserver`; all of them when there is none, since `unit_count` gave no
/// more than `NUM_JOBS`), each in the slot of its number in `running`. Adds
/// the object files to `objects`, in order; returns whether every compile
/// succeeded.
///
/// The compilers are waited for in the order they started, and each one
/// that ends lets the next unit start on its token. The units are of nearly
/// equal cost, so the first to start is about the first to end. While a
/// unit is left to start, the oldest compiler is waited for in steps of
/// `TOKEN_WAIT_MS`, each step ending early when a token comes, so that a
/// token given back while the compilers run (cargo's other jobs ending:
/// on 2 CPUs, the trait crate compiling beside this script) starts the next
/// unit at once rather than when the oldest compiler ends. Once every unit
/// has started, the compilers are waited for one by one. Nothing can hang:
/// a compiler stalled on a full output pipe (this script reads it only when
/// waiting for that compiler alone) resumes once every unit has started,
/// which the tokens of cargo's other jobs, ending on their own, let happen.
fn compile(
    compiler: &List,
    cl: bool,
    object_suffix: &str,
    units: &List,
    objects: &mut ListBuilder,
) -> bool {
    const IDLE: Option<Running> = None;
    let mut running = [IDLE; MAX_UNITY_FILES];
    let mut jobs = jobserver();
    let mut items = units.items();
    let mut next = items.next();
    let mut started = 0;
    let mut ended = 0;
    let mut succeeded = true;
    loop {
        while let Some(unit) = next {
            // The first compiler runs on the script's own token, each other
            // on one taken from the jobserver (or kept from one ended).
            if started - ended > jobs.held && !jobs.take() {
                break;
            }
            running[started] = Some(start(compiler, cl, object_suffix, unit, objects));
            started += 1;
            next = items.next();
        }
        // Once every unit has started, the tokens beyond the compilers still
        // running go back.
        if next.is_none() {
            while jobs.held > 0 && jobs.held >= started - ended {
                jobs.give_back();
            }
        }
        // None is running only once every unit has ended: with none
        // running, the next starts on the script's own token.
        if ended == started {
            return succeeded;
        }
        if next.is_some() {
            if let Some(oldest) = &mut running[ended] {
                if !oldest.has_ended() {
                    jobs.wait_for_token(TOKEN_WAIT_MS);
                    continue;
                }
            }
        }
        if let Some(compiling) = running[ended].take() {
            succeeded = compiling.finish() && succeeded;
        }
        ended += 1;
    }
}

/// Starts the compiler on `unit`, its output to pipes; adds its object file
/// to `objects`.
fn start(
    compiler: &List,
    cl: bool,
    object_suffix: &str,
    unit: Kept,
    objects: &mut ListBuilder,
) -> Running {
    let object = cat(&[&unit[0..unit.len() - ".cpp".len()], object_suffix]);
    let mut words = ListBuilder::new();
    words.append(compiler);
    if cl {
        words.push("/c");
        words.push(unit);
        words.push(cat(&["/Fo", object]));
    } else {
        words.push("-c");
        words.push(unit);
        words.push("-o");
        words.push(object);
    }
    let mut run = Run::new(&words.keep());
    // The build script's stdout carries instructions to cargo, so nothing
    // the compiler prints may reach it directly. A pipe that fills while
    // an earlier compiler is waited for stalls its compiler until then,
    // no longer.
    run.command.stdout(Stdio::piped()).stderr(Stdio::piped());
    let line = run.line;
    // Wrapped at once: a `Child` bound across the `push` below, which may
    // unwind, would make rustc generate its drop code for that path.
    let child = match run.command.spawn() {
        Ok(child) => ManuallyDrop::new(child),
        Err(e) => {
            let program = compiler.items().next().unwrap_or_default();
            if e.kind() != ErrorKind::NotFound {
                fail(
                    &[
                        "cannot run the C++ compiler `",
                        line,
                        "` (set CXX to choose another): ",
                    ],
                    &e,
                );
            }
            report(&["cannot run the C++ compiler `", program, "`: "], &e);
            eprintln!("{}", NEED_A_COMPILER);
            process::exit(1);
        }
    };
    objects.push(object);
    Running { child, line, unit }
}

/// A compiler running on one unity file, in a slot of `compile`; `finish`
/// takes it over: like a `Run`, it is never dropped.
struct Running {
    child: ManuallyDrop<Child>,
    /// The command line, for messages.
    line: Kept,
    /// The unity file it compiles.
    unit: Kept,
}

/// The longest step, in milliseconds, of waiting for the oldest compiler
/// while a unit is left to start (see `compile`): a compiler's end is seen
/// this late at most, against the hundreds of milliseconds a unit takes.
const TOKEN_WAIT_MS: i32 = 5;

impl Running {
    /// Whether the compiler has ended (or cannot be asked, which `finish`
    /// then reports), without waiting.
    fn has_ended(&mut self) -> bool {
        !matches!(self.child.try_wait(), Ok(None))
    }

    /// Waits for the compiler; shows its warnings if it succeeded, its output
    /// and status if not. Returns whether it succeeded.
    fn finish(self) -> bool {
        let line = self.line;
        let output = match ManuallyDrop::into_inner(self.child).wait_with_output() {
            Ok(output) => output,
            Err(e) => fail(&["cannot wait for `", line, "`: "], &e),
        };
        if output.status.success() {
            // Warnings of a successful compile are shown, not fatal. `cl`
            // prints them on stdout, after the name of the file it compiles.
            warn(&output.stdout, file_name(self.unit));
            warn(&output.stderr, file_name(self.unit));
            true
        } else {
            report_output(&output);
            report(&["`", line, "` failed: "], &output.status);
            false
        }
    }
}

/// What the build needs when it finds no compiler, and how to get one.
const NEED_A_COMPILER: &str = "\
abaq-derive compiles a small C++17 core, with g++ 10 or newer or clang 12 or newer
(for MSVC targets `cl` of Visual Studio 2017 15.3 or newer, or clang-cl). To install one:
  Debian, Ubuntu:  apt-get install g++
  Fedora:          dnf install gcc-c++
  Alpine:          apk add g++
  macOS:           xcode-select --install
  Windows, MSVC:   the Visual Studio Build Tools with \"Desktop development with C++\";
                   build from a Developer Command Prompt, which puts `cl` on PATH
  Windows, GNU:    MSYS2's mingw-w64-x86_64-gcc (pacman -S mingw-w64-x86_64-gcc)
or set CXX to the compiler to run (for instance CXX=clang++).";

/// Passes every non-blank line of a successful compile's output to cargo as
/// a warning, but for `cl`'s echo of the unit's name.
fn warn(output: &[u8], unit_name: &str) {
    let text = String::from_utf8_lossy(output);
    let mut at = 0;
    while let Some(line) = next_line(&text, &mut at) {
        if line != unit_name {
            cargo("warning=", line);
        }
    }
}

fn create_archive(archiver: &List, archive: Kept, objects: &List) {
    // `ar r` keeps members that are no longer listed, so start afresh.
    if Path::new(archive).exists() {
        if let Err(e) = fs::remove_file(archive) {
            fail(&["cannot remove ", archive, ": "], &e);
        }
    }
    let mut words = ListBuilder::new();
    words.append(archiver);
    let (create, output_to) = if names_tool(archiver, "lib", "llvm-lib") {
        ("/nologo", "/OUT:")
    } else {
        ("crs", "")
    };
    words.push(create);
    words.push(cat(&[output_to, archive]));
    words.append(objects);
    let mut run = Run::new(&words.keep());
    let line = run.line;
    let output = match run.command.output() {
        Ok(output) => output,
        Err(e) => fail(
            &[
                "cannot run the archiver `",
                line,
                "` (set AR to choose another): ",
            ],
            &e,
        ),
    };
    if !output.status.success() {
        report_output(&output);
        fail(
            &["archiving the C++ core failed: `", line, "`: "],
            &output.status,
        );
    }
}

/// Sends a failed tool's output to the build script's stderr, which cargo
/// shows when the build fails.
fn report_output(output: &Output) {
    eprint!(
        "{}{}",
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr)
    );
}

/// A command that runs a list of words (program, then arguments) with no
/// input, and its command line for messages. Commands are never dropped:
/// they hold only memory, and the drop code of `Command` would be the largest
/// part of the script's compiled code.
struct Run {
    command: ManuallyDrop<Command>,
    /// The words joined by spaces.
    line: Kept,
}

impl Run {
    /// The command that runs the list `words`.
    fn new(words: &List) -> Run {
        let mut items = words.items();
        let program = items.next().unwrap_or_default();
        let mut command = ManuallyDrop::new(Command::new(program));
        let mut line = Text::new(program);
        while let Some(word) = items.next() {
            command.arg(word);
            line.push(" ");
            line.push(word);
        }
        command.stdin(Stdio::null());
        Run {
            command,
            line: line.keep(),
        }
    }
}
