//! Tests of the abaq-derive derives on real user code, in `tests/`: run-time
//! behaviour, one file per derive, and `compile.rs`, which compiles the cases
//! under `cases/` with rustc and checks the outcome. This library holds the
//! fixtures that several of them share.

/// The 128-bit enums of the conversion tests (`tests/from_primitive.rs` and
/// `tests/to_primitive.rs`), with both conversions, and the numbers tried on
/// them. `#[repr(u128)]` and `#[repr(i128)]` are stable from Rust 1.89 on (the
/// build script says whether the compiler has them).
#[cfg(abaq_repr128)]
pub mod wide {
    use abaq_derive::{FromPrimitive, ToPrimitive};

    /// Values at the edges of the integer types, in `u128`.
    #[derive(Debug, Clone, Copy, PartialEq, FromPrimitive, ToPrimitive)]
    #[repr(u128)]
    pub enum WideU {
        Zero = 0,
        One = 1,
        I64Max = i64::MAX as u128,
        I64MaxNext = 1 << 63,
        U64Max = u64::MAX as u128,
        U64MaxNext = 1 << 64,
        I128Max = i128::MAX as u128,
        I128MaxNext = 1 << 127,
        Max = u128::MAX,
    }

    /// Every variant of `WideU`.
    pub const WIDE_U: [WideU; 9] = [
        WideU::Zero,
        WideU::One,
        WideU::I64Max,
        WideU::I64MaxNext,
        WideU::U64Max,
        WideU::U64MaxNext,
        WideU::I128Max,
        WideU::I128MaxNext,
        WideU::Max,
    ];

    /// Values at the edges of the integer types, in `i128`.
    #[derive(Debug, Clone, Copy, PartialEq, FromPrimitive, ToPrimitive)]
    #[repr(i128)]
    pub enum WideI {
        Min = i128::MIN,
        I64MinPrev = i64::MIN as i128 - 1,
        I64Min = i64::MIN as i128,
        MinusOne = -1,
        Zero = 0,
        One = 1,
        I64Max = i64::MAX as i128,
        U64Max = u64::MAX as i128,
        U64MaxNext = u64::MAX as i128 + 1,
        Max = i128::MAX,
    }

    /// Every variant of `WideI`.
    pub const WIDE_I: [WideI; 10] = [
        WideI::Min,
        WideI::I64MinPrev,
        WideI::I64Min,
        WideI::MinusOne,
        WideI::Zero,
        WideI::One,
        WideI::I64Max,
        WideI::U64Max,
        WideI::U64MaxNext,
        WideI::Max,
    ];

    /// The numbers tried: every variant's value and its neighbours, as the two
    /// 128-bit types (a number that only one of them holds is tried as that one).
    pub fn probes() -> (Vec<i128>, Vec<u128>) {
        let mut signed: Vec<i128> = vec![2, -2, i8::MIN as i128, u8::MAX as i128 + 1];
        let mut unsigned: Vec<u128> = vec![2, u32::MAX as u128 + 1];
        let values = WIDE_U
            .iter()
            .map(|&e| e as u128)
            .chain(WIDE_I.iter().map(|&e| e as i128 as u128));
        for v in values {
            for d in [0u128, 1, u128::MAX] {
                let p = v.wrapping_add(d);
                unsigned.push(p);
                signed.push(p as i128);
            }
        }
        (signed, unsigned)
    }
}
