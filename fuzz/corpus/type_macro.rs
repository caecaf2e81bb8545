struct S(m!(x));
