struct S(!);
