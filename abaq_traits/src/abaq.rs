//! Parsing numbers from text in a radix.

use core::fmt;
use core::num::ParseIntError;

/// The base numeric trait: a number that can be parsed from text in a radix.
pub trait Abaq: Sized {
    /// The error of a failed parse.
    type FromStrRadixErr;

    /// Parses `s` as a number written in `radix`.
    ///
    /// On the primitive types the radix must lie in `2..=36`; any other radix
    /// gives an error rather than a panic. The digits are `0`–`9` followed by
    /// the letters `a`–`z` in either case, after an optional `+` or `-` (`-`
    /// only where the type has negative values).
    ///
    /// Floats take, in radix 10, whatever `str::parse` takes (exponents,
    /// `inf`, `NaN`). In every other radix they take digits with an optional
    /// fractional part after a `.`, at least one digit in all, and no
    /// exponent; the result is the nearest float or, for very long inputs, one
    /// of its neighbours.
    ///
    /// ```
    /// use abaq_traits::Abaq;
    ///
    /// assert_eq!(<u8 as Abaq>::from_str_radix("ff", 16), Ok(255));
    /// assert_eq!(<f64 as Abaq>::from_str_radix("-1.1", 2), Ok(-1.5));
    /// assert!(<i32 as Abaq>::from_str_radix("12", 1).is_err());
    /// ```
    fn from_str_radix(s: &str, radix: u32) -> Result<Self, Self::FromStrRadixErr>;
}

macro_rules! int_impls {
    ($($t:ident)*) => {$(
        impl Abaq for $t {
            type FromStrRadixErr = ParseIntError;

            #[inline]
            fn from_str_radix(s: &str, radix: u32) -> Result<Self, ParseIntError> {
                if (2..=36).contains(&radix) {
                    $t::from_str_radix(s, radix)
                } else {
                    Err(invalid_digit())
                }
            }
        }
    )*};
}

int_impls!(i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize);

/// The error that the standard parser gives for a digit outside the radix,
/// used for a radix outside `2..=36` (a `ParseIntError` cannot be built
/// otherwise).
fn invalid_digit() -> ParseIntError {
    match "?".parse::<u8>() {
        Err(e) => e,
        Ok(_) => unreachable!("`?` is no decimal digit"),
    }
}

/// The error of parsing a float with [`Abaq::from_str_radix`].
#[derive(Debug, Clone, PartialEq, Eq)]
pub struct ParseFloatError {
    /// What went wrong.
    pub kind: FloatErrorKind,
}

/// The reasons a float does not parse.
#[derive(Debug, Clone, Copy, PartialEq, Eq)]
pub enum FloatErrorKind {
    /// The text is empty.
    Empty,
    /// The text is not a number in the radix.
    Invalid,
    /// The radix lies outside `2..=36`.
    InvalidRadix,
}

impl fmt::Display for ParseFloatError {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(match self.kind {
            FloatErrorKind::Empty => "cannot parse float from empty string",
            FloatErrorKind::Invalid => "invalid float literal",
            FloatErrorKind::InvalidRadix => "radix must lie in 2..=36",
        })
    }
}

impl std::error::Error for ParseFloatError {}

fn error(kind: FloatErrorKind) -> ParseFloatError {
    ParseFloatError { kind }
}

/// A number read from text: `(-1)^negative * digits * radix^exponent`.
///
/// `digits` holds the leading digits as long as they fit; each later digit of
/// the integer part raises `exponent` instead, and later digits of the
/// fractional part are dropped. 128 bits are far more than a float keeps, so
/// the dropped digits move the result by a rounding step at most.
struct Digits {
    negative: bool,
    digits: u128,
    exponent: i64,
}

/// Reads `[+-]digits[.digits]` in `radix` (which must lie in `2..=36`), with
/// at least one digit in all, before or after the point.
fn read_digits(s: &str, radix: u32) -> Result<Digits, ParseFloatError> {
    if s.is_empty() {
        return Err(error(FloatErrorKind::Empty));
    }
    let (negative, body) = match s.as_bytes()[0] {
        b'-' => (true, &s[1..]),
        b'+' => (false, &s[1..]),
        _ => (false, s),
    };
    let mut read = Digits {
        negative,
        digits: 0,
        exponent: 0,
    };
    let mut seen_digit = false;
    let mut in_fraction = false;
    let mut full = false;
    for c in body.chars() {
        if c == '.' && !in_fraction {
            in_fraction = true;
            continue;
        }
        let d = c
            .to_digit(radix)
            .ok_or_else(|| error(FloatErrorKind::Invalid))?;
        seen_digit = true;
        if !full {
            match read
                .digits
                .checked_mul(u128::from(radix))
                .and_then(|v| v.checked_add(u128::from(d)))
            {
                Some(v) => {
                    read.digits = v;
                    if in_fraction {
                        read.exponent -= 1;
                    }
                    continue;
                }
                None => full = true,
            }
        }
        if !in_fraction {
            read.exponent += 1;
        }
    }
    if seen_digit {
        Ok(read)
    } else {
        Err(error(FloatErrorKind::Invalid))
    }
}

macro_rules! float_impls {
    ($($t:ident $precision:expr;)*) => {$(
        impl Abaq for $t {
            type FromStrRadixErr = ParseFloatError;

            fn from_str_radix(s: &str, radix: u32) -> Result<Self, ParseFloatError> {
                if !(2..=36).contains(&radix) {
                    return Err(error(FloatErrorKind::InvalidRadix));
                }
                if radix == 10 {
                    return s.parse::<$t>().map_err(|_| {
                        error(if s.is_empty() {
                            FloatErrorKind::Empty
                        } else {
                            FloatErrorKind::Invalid
                        })
                    });
                }
                let read = read_digits(s, radix)?;
                // Scale by radix^exponent in steps of at most radix^chunk, the
                // largest power that the float holds exactly, so that each
                // step rounds once and an input whose digits and scale are
                // both exact is rounded once in all.
                let mut chunk: i64 = 0;
                while u64::from(radix).pow(chunk as u32 + 1) <= 1 << $precision {
                    chunk += 1;
                }
                let mut value = read.digits as $t;
                let mut exponent = read.exponent;
                while value != 0.0 && value.is_finite() && exponent != 0 {
                    let n = exponent.abs().min(chunk);
                    let scale = u64::from(radix).pow(n as u32) as $t;
                    if exponent > 0 {
                        value *= scale;
                        exponent -= n;
                    } else {
                        value /= scale;
                        exponent += n;
                    }
                }
                Ok(if read.negative { -value } else { value })
            }
        }
    )*};
}

float_impls! {
    f32 24;
    f64 53;
}
