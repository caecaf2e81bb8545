/* a /* nested */ comment */ struct /**/ S(u8) /* x */;
