struct S(HashMap<Vec<Vec<u8>>, Option<A<{ N + 1 }, -1, 'a, true>>>);
