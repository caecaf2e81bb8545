struct S(&'a mut &&&*const *mut [u8; 4]);
