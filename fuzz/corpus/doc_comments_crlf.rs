/// a
/** b
 */
struct S(u8);