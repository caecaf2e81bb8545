#[doc = r#"raw "string""#] #[a = b"bytes"] #[c = c"cstr"] #[d = br"x"] struct S(u8);
