struct Wrapper<T: Clone + 'static, const N: usize = 3>(T) where T: Copy;
