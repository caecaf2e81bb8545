//! The mirror of the C boundary (`abaq_derive.h`): the record, stream, host
//! and result structs, the numbers of the record kinds, spacings, delimiters
//! and statuses, the two entry points of the core, and the owner of a result.
//!
//! The sizes and alignments of the structs are asserted at compile time
//! below, against the same numbers that `entry.cpp` asserts for the C
//! structs; their field offsets are asserted by a unit test (`offset_of!`
//! is younger than the crate's oldest supported compiler, and a constant
//! cannot take a pointer's address there).

use std::ffi::c_void;
use std::mem::{align_of, size_of};
use std::{ptr, slice};

pub(super) const IDENT: u8 = 0;
pub(super) const RAW_IDENT: u8 = 1;
pub(super) const PUNCT: u8 = 2;
pub(super) const LITERAL: u8 = 3;
pub(super) const GROUP_OPEN: u8 = 4;
pub(super) const GROUP_CLOSE: u8 = 5;
pub(super) const INPUT_TREE: u8 = 6;

pub(super) const ALONE: u8 = 0;
pub(super) const JOINT: u8 = 1;

pub(super) const PARENTHESIS: u8 = 0;
pub(super) const BRACE: u8 = 1;
pub(super) const BRACKET: u8 = 2;
pub(super) const NONE: u8 = 3;

pub(super) const STATUS_OK: i32 = 0;
pub(super) const STATUS_ABORT: i32 = 1;

#[repr(C)]
#[derive(Clone, Copy)]
pub(super) struct Record {
    pub(super) kind: u8,
    pub(super) aux: u8,
    pub(super) reserved: u16,
    pub(super) span: u32,
    pub(super) text_offset: u32,
    pub(super) text_len: u32,
}

#[repr(C)]
pub(super) struct Stream {
    pub(super) records: *const Record,
    pub(super) record_count: usize,
    pub(super) text: *const u8,
    pub(super) text_len: usize,
}

/// `abaq_host::make_ident`: context, text, text length, span id, and where
/// to put the message of a refusal and its length.
pub(super) type MakeIdent =
    unsafe extern "C" fn(*mut c_void, *const u8, usize, u32, *mut *const u8, *mut usize) -> i32;

#[repr(C)]
pub(super) struct Host {
    pub(super) context: *mut c_void,
    pub(super) make_ident: MakeIdent,
}

#[repr(C)]
pub(super) struct CoreResult {
    pub(super) status: i32,
    pub(super) tokens: Stream,
    pub(super) message: *const u8,
    pub(super) message_len: usize,
    pub(super) internal: *mut c_void,
}

extern "C" {
    pub(super) fn abaq_derive_expand(
        derive: u32,
        input: *const Stream,
        host: *const Host,
        result: *mut CoreResult,
    );
    fn abaq_derive_free(result: *mut CoreResult);
}

/// The width of a pointer and of `size_t`, which the C structs take to be
/// the same.
// Only the layout checks read it, which rustc before 1.64 does not count as a use.
#[allow(dead_code)]
const WORD: usize = size_of::<usize>();

const _: () = assert!(size_of::<*const u8>() == WORD && align_of::<*const u8>() == WORD);
const _: () = assert!(size_of::<Record>() == 16 && align_of::<Record>() == 4);
const _: () = assert!(size_of::<Stream>() == 4 * WORD && align_of::<Stream>() == WORD);
const _: () = assert!(size_of::<Host>() == 2 * WORD && align_of::<Host>() == WORD);
const _: () = assert!(size_of::<CoreResult>() == 8 * WORD && align_of::<CoreResult>() == WORD);

/// Owns the core's result and releases it when dropped.
pub(super) struct CoreGuard(pub(super) CoreResult);

impl CoreGuard {
    /// An empty result, for the core to fill.
    pub(super) fn new() -> CoreGuard {
        CoreGuard(CoreResult {
            status: STATUS_OK,
            tokens: Stream {
                records: ptr::null(),
                record_count: 0,
                text: ptr::null(),
                text_len: 0,
            },
            message: ptr::null(),
            message_len: 0,
            internal: ptr::null_mut(),
        })
    }
}

impl Drop for CoreGuard {
    fn drop(&mut self) {
        // SAFETY: the result was filled by `abaq_derive_expand` (or is still
        // zeroed, which `abaq_derive_free` accepts) and is released only here.
        unsafe { abaq_derive_free(&mut self.0) };
    }
}

/// The records and text of a stream filled by the core.
///
/// # Safety
/// The stream's pointers must be valid for their lengths (or the lengths zero)
/// for as long as the returned slices are used.
pub(super) unsafe fn stream_parts(stream: &Stream) -> (&[Record], &[u8]) {
    let records = if stream.record_count == 0 {
        &[][..]
    } else {
        slice::from_raw_parts(stream.records, stream.record_count)
    };
    (records, bytes(stream.text, stream.text_len))
}

/// # Safety
/// `data` must be valid for `len` bytes, or `len` zero.
pub(super) unsafe fn bytes<'a>(data: *const u8, len: usize) -> &'a [u8] {
    if len == 0 {
        &[]
    } else {
        slice::from_raw_parts(data, len)
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use std::mem::MaybeUninit;
    use std::ptr::addr_of;

    /// The byte offset of a field, from its address in an uninitialised
    /// value (nothing is read).
    macro_rules! offset {
        ($type:ty, $field:ident) => {{
            let value = MaybeUninit::<$type>::uninit();
            let base = value.as_ptr();
            // SAFETY: `addr_of!` takes the field's address without reading it.
            let field = unsafe { addr_of!((*base).$field) };
            field as usize - base as usize
        }};
    }

    /// The offsets that `entry.cpp` asserts for the C structs.
    #[test]
    fn fields_lie_where_the_c_structs_have_them() {
        assert_eq!(offset!(Record, kind), 0);
        assert_eq!(offset!(Record, aux), 1);
        assert_eq!(offset!(Record, reserved), 2);
        assert_eq!(offset!(Record, span), 4);
        assert_eq!(offset!(Record, text_offset), 8);
        assert_eq!(offset!(Record, text_len), 12);

        assert_eq!(offset!(Stream, records), 0);
        assert_eq!(offset!(Stream, record_count), WORD);
        assert_eq!(offset!(Stream, text), 2 * WORD);
        assert_eq!(offset!(Stream, text_len), 3 * WORD);

        assert_eq!(offset!(Host, context), 0);
        assert_eq!(offset!(Host, make_ident), WORD);

        assert_eq!(offset!(CoreResult, status), 0);
        assert_eq!(offset!(CoreResult, tokens), WORD);
        assert_eq!(offset!(CoreResult, message), 5 * WORD);
        assert_eq!(offset!(CoreResult, message_len), 6 * WORD);
        assert_eq!(offset!(CoreResult, internal), 7 * WORD);
    }
}
