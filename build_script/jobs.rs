// Included by build.rs, whose top comment maps its files. Cargo's jobserver,
// which says how many compilers the build may run beside the rest of
// cargo's work: `compile` takes a token for each compiler beyond the first.

/// The jobserver cargo passes to the build script in `CARGO_MAKEFLAGS`
/// (`--jobserver-auth=R,W`, a pipe's inherited ends, or `fifo:PATH`): one
/// byte in it for each job that may start beyond those running. The build
/// script runs on a token of its own, which its first compiler uses; every
/// other compiler needs a byte read from the jobserver, written back when it
/// is no longer needed. The pipe is opened anew, for reading and writing,
/// without blocking, so that a missing token is seen at once and cargo's own
/// ends stay as they are. With no jobserver (`fd` negative) a token is
/// always there.
struct Jobserver {
    /// The file descriptor opened by `open_without_blocking`.
    fd: i32,
    /// The tokens held, the first `held` bytes (make's tokens may differ,
    /// and each goes back as it came).
    tokens: [u8; MAX_UNITY_FILES],
    held: usize,
}

impl Jobserver {
    /// Takes a token if one is there; returns whether it did.
    fn take(&mut self) -> bool {
        if self.fd < 0 {
            return true;
        }
        let mut byte = 0;
        // SAFETY: reads at most one byte into `byte`.
        if unsafe { read(self.fd, &mut byte, 1) } != 1 {
            return false;
        }
        self.tokens[self.held] = byte;
        self.held += 1;
        true
    }

    /// Waits until a token may be there or `ms` milliseconds have passed,
    /// whichever comes first (another process may take the token first).
    fn wait_for_token(&self, ms: i32) {
        let mut watched = PollFd {
            fd: self.fd,
            events: POLLIN,
            revents: 0,
        };
        // SAFETY: `watched` is one valid `pollfd`; a negative descriptor is
        // ignored, and then this only sleeps.
        unsafe { poll(&mut watched, 1, ms) };
    }

    /// Gives the last token taken back.
    fn give_back(&mut self) {
        self.held -= 1;
        // SAFETY: writes the one byte of the token.
        if unsafe { write(self.fd, &self.tokens[self.held], 1) } != 1 {
            fail(&["cannot give a token back to cargo's jobserver"], &"");
        }
    }
}

/// Cargo's jobserver, or none (a negative `fd`) when there is none or it
/// cannot be opened that way (other systems than Linux, where `compile` runs
/// as many compilers as `unit_count` made units, no more than `NUM_JOBS`).
/// A pipe is opened through its read end: under /proc/self/fd it opens as a
/// fifo, whichever end it names.
fn jobserver() -> Jobserver {
    let mut auth = "";
    let mut items = words(var_or_empty("CARGO_MAKEFLAGS")).items();
    while let Some(word) = items.next() {
        if word.starts_with(AUTH) {
            auth = &word[AUTH.len()..word.len()];
        }
    }
    let path = if auth.starts_with(FIFO) {
        &auth[FIFO.len()..auth.len()]
    } else {
        let bytes = auth.as_bytes();
        let mut comma = 0;
        while comma < bytes.len() && bytes[comma] != b',' {
            comma += 1;
        }
        cat(&["/proc/self/fd/", &auth[0..comma]])
    };
    Jobserver {
        fd: if auth.is_empty() {
            -1
        } else {
            open_without_blocking(path)
        },
        tokens: [0; MAX_UNITY_FILES],
        held: 0,
    }
}

/// The option of `CARGO_MAKEFLAGS` that names the jobserver, and the prefix
/// of its value that makes it a fifo's path.
const AUTH: &str = "--jobserver-auth=";
const FIFO: &str = "fifo:";

/// Opens `path` for reading and writing, with `O_NONBLOCK`; returns its file
/// descriptor, negative if it cannot. On Linux a pipe's end opened anew
/// under /proc/self/fd is a file description of its own, whose flags are not
/// those of cargo's. The calls are the C library's, declared here: through
/// `std::fs` and `std::io` they made rustc do a tenth more work on this
/// script.
#[cfg(all(
    target_os = "linux",
    any(
        target_arch = "x86_64",
        target_arch = "x86",
        target_arch = "aarch64",
        target_arch = "arm",
        target_arch = "riscv64",
        target_arch = "powerpc64",
        target_arch = "s390x"
    )
))]
fn open_without_blocking(path: &str) -> i32 {
    /// `O_RDWR | O_NONBLOCK | O_CLOEXEC` on these architectures.
    const FLAGS: i32 = 0o2 | 0o4000 | 0o2000000;
    let path = cat(&[path, "\0"]);
    // SAFETY: `path` ends with a NUL.
    unsafe { open(path.as_ptr(), FLAGS) }
}

#[cfg(not(all(
    target_os = "linux",
    any(
        target_arch = "x86_64",
        target_arch = "x86",
        target_arch = "aarch64",
        target_arch = "arm",
        target_arch = "riscv64",
        target_arch = "powerpc64",
        target_arch = "s390x"
    )
)))]
fn open_without_blocking(_path: &str) -> i32 {
    -1
}

/// C's `struct pollfd`, and its event of data to read (`count` in `poll`
/// is C's `nfds_t`, an `unsigned long`).
#[repr(C)]
struct PollFd {
    fd: i32,
    events: i16,
    revents: i16,
}
const POLLIN: i16 = 1;

#[cfg(target_os = "linux")]
extern "C" {
    fn open(path: *const u8, flags: i32, ...) -> i32;
    fn read(fd: i32, buffer: *mut u8, count: usize) -> isize;
    fn write(fd: i32, buffer: *const u8, count: usize) -> isize;
    fn poll(fds: *mut PollFd, count: usize, timeout_ms: i32) -> i32;
}

#[cfg(not(target_os = "linux"))]
unsafe fn read(_fd: i32, _buffer: *mut u8, _count: usize) -> isize {
    -1
}

#[cfg(not(target_os = "linux"))]
unsafe fn write(_fd: i32, _buffer: *const u8, _count: usize) -> isize {
    -1
}

/// Elsewhere there is no jobserver (`open_without_blocking`), a token is
/// always there, and `compile` never waits for one.
#[cfg(not(target_os = "linux"))]
unsafe fn poll(_fds: *mut PollFd, _count: usize, _timeout_ms: i32) -> i32 {
    0
}
