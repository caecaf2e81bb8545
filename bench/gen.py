#!/usr/bin/env python3
"""Writes the scratch crates of the bench scripts.

Every workload is a list of items that differ only in their names, each
carrying the same derives. For one workload this writes:

  ours.rs    the items with `#[derive(...)]` of abaq_derive
  floor.rs   the same items with the derives of the floor macro crate
  hand.rs    the items without derives, followed by the generated code
             written out (abaq-expand --no-format)
  floor/     the floor macro crate: one derive per derive name, each
             returning the generated text of the workload's item shape,
             with the item's name put in, through one TokenStream::from_str
  items.txt  the items, one per line, for the C++ core driver
  meta.json  item count, derives, invocation count

  gen.py WORKLOAD OUTDIR ABAQ_EXPAND [COUNT]
  gen.py --list ABAQ_EXPAND       the workloads
  gen.py --derives ABAQ_EXPAND    the derives, one a line, in the derive
                                  list's order (a derive's number is its line)

The derives are read from the expander: `abaq-expand --list` prints a line
per derive, the name, two or more spaces, the description
(src/derive_list.hpp).
"""

import json
import os
import re
import subprocess
import sys

PLACEHOLDER = "AbaqBenchName"


def derive_list(abaq_expand):
    """The derives' names in the order of the derive list, from `abaq-expand --list`."""
    r = subprocess.run([abaq_expand, "--list"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       check=False)
    if r.returncode != 0:
        sys.exit("gen.py: %s --list failed: %s" % (abaq_expand, r.stderr.decode()))
    names = []
    for line in r.stdout.decode().splitlines():
        m = re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*) {2,}\S.*", line)
        if not m:
            sys.exit("gen.py: a line of abaq-expand --list is not a name, two or more spaces "
                     "and a description: %r" % line)
        if m.group(1) in names:
            sys.exit("gen.py: abaq-expand --list lists %s twice" % m.group(1))
        names.append(m.group(1))
    if not names:
        sys.exit("gen.py: abaq-expand --list lists no derive")
    return names


def enum(variants, prefix="V"):
    body = ", ".join("%s%d" % (prefix, i) for i in range(variants))
    return "pub enum %s { %s }" % (PLACEHOLDER, body)


def newtype(inner):
    return "pub struct %s(%s);" % (PLACEHOLDER, inner)


def big_type(tokens):
    # A tuple of `u8`s: `(` + n * (`u8` `,`) + `)` is 2n + 2 tokens.
    n = max(1, (tokens - 2) // 2)
    return "(" + ", ".join(["u8"] * n) + ",)"


def workloads(all_derives):
    """Every workload: name -> (item template, derives, default count)."""
    # Every derive a newtype of the field type takes: all but those whose trait
    # the field type lacks. A new derive joins both; one a field type lacks
    # fails the workload's compile until it is named here.
    # The integer traits' derives need an integer field, and PrimInt the
    # standard traits too, which these items do not derive.
    integer_only = ("BitOps", "BitAssignOps", "CheckedOps", "SaturatingOps", "WrappingOps")
    f64_derives = [d for d in all_derives if d not in ("Unsigned", "PrimInt") + integer_only]
    u32_derives = [d for d in all_derives
                   if d not in ("Float", "Signed", "Neg", "FloatConst", "PrimInt")]
    out = {
        # (a) newtypes deriving every derive their inner type allows
        "newtypes_f64_all": (newtype("f64"), f64_derives, 2000),
        "newtypes_u32_all": (newtype("u32"), u32_derives, 2000),
        # (b) enums of 64 variants with both conversions
        "enums64_both": (enum(64), ["FromPrimitive", "ToPrimitive"], 300),
        # (c) one enum of 10,000 variants with both conversions; 1,000 small items
        "enum10k_both": (enum(10000), ["FromPrimitive", "ToPrimitive"], 1),
        "items1k_both": (enum(8), ["FromPrimitive", "ToPrimitive"], 1000),
        # scaling
        "enum1k_both": (enum(1000), ["FromPrimitive", "ToPrimitive"], 1),
        "enum100k_both": (enum(100000), ["FromPrimitive", "ToPrimitive"], 1),
        "bigtype10k_all": (newtype(big_type(10000)), f64_derives, 1),
    }
    # One derive per workload: 2,000 newtypes (Unsigned on u32, the rest on
    # f64) and the two conversions on the 64-variant enums as well.
    # The derives whose traits have the operators as supertraits come with
    # AbaqOps; PrimInt, which needs the standard traits, has no workload.
    for d in all_derives:
        if d == "PrimInt":
            continue
        inner = "u32" if d == "Unsigned" or d in integer_only else "f64"
        company = ["AbaqOps"] if d in ("CheckedOps", "SaturatingOps", "WrappingOps", "Euclid") else []
        out["newtypes_" + d] = (newtype(inner), [d] + company, 2000)
    for d in ["FromPrimitive", "ToPrimitive"]:
        out["enums64_" + d] = (enum(64), [d], 300)
    for n in (1000, 10000, 100000):
        for d in ["FromPrimitive", "ToPrimitive"]:
            out["enum%dk_%s" % (n // 1000, d)] = (enum(n), [d], 1)
    out["bigtype10k_Zero"] = (newtype(big_type(10000)), ["Zero"], 1)
    out["bigtype10k_Float"] = (newtype(big_type(10000)), ["Float"], 1)
    return out


def expand(abaq_expand, item, derives):
    r = subprocess.run([abaq_expand, "--no-format"] + derives, input=item.encode(),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if r.returncode != 0:
        sys.exit("abaq-expand failed on %r: %s" % (item[:80], r.stderr.decode()))
    return r.stdout.decode()


def names(prefix, count):
    return ["%s%d" % (prefix, i) for i in range(count)]


def rust_string(text):
    """A raw string literal holding `text`."""
    hashes = "#"
    while ('"' + hashes) in text:
        hashes += "#"
    return 'r%s"%s"%s' % (hashes, text, hashes)


FLOOR_CARGO = """[package]
name = "floor_derive"
version = "0.1.0"
edition = "2021"

[lib]
path = "lib.rs"
proc-macro = true

[workspace]
"""

FLOOR_HEAD = """//! The floor: each derive formats the text that abaq_derive generates for
//! this workload's item shape, with the item's name put in, and hands it to
//! the compiler in one `TokenStream::from_str` call.
extern crate proc_macro;
use proc_macro::{TokenStream, TokenTree};

fn name_of(input: TokenStream) -> String {
    let mut next = false;
    for tree in input {
        if let TokenTree::Ident(ident) = tree {
            let text = ident.to_string();
            if next {
                return text;
            }
            next = text == "struct" || text == "enum" || text == "union";
        }
    }
    panic!("floor_derive: no item name")
}
"""


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def generate(workload, outdir, abaq_expand, count=None):
    known = workloads(derive_list(abaq_expand))
    if workload not in known:
        sys.exit("gen.py: unknown workload %s (gen.py --list ABAQ_EXPAND)" % workload)
    template, derives, default_count = known[workload]
    count = default_count if count is None else count
    os.makedirs(os.path.join(outdir, "floor"), exist_ok=True)
    prefix = "B" if workload.startswith("bigtype") else workload[0].upper()
    item_names = names(prefix + "_", count)

    # The generated text of one item of this shape, per derive. Replacing the
    # placeholder gives the text of any other item: the name is one token.
    per_derive = {d: expand(abaq_expand, template, [d]).strip() for d in derives}
    probe = template.replace(PLACEHOLDER, item_names[-1])
    direct = expand(abaq_expand, probe, derives)
    substituted = "\n".join(per_derive[d].replace(PLACEHOLDER, item_names[-1]) for d in derives)
    if direct.split() != substituted.split():
        sys.exit("gen.py: the generated text of %s depends on more than its name" % workload)

    uses = ", ".join(derives)
    header = "#![allow(dead_code, non_camel_case_types)]\n"
    ours = [header, "use abaq_derive::{%s};\n" % uses]
    floor = [header, "use floor_derive::{%s};\n" % uses]
    hand = [header]
    items = []
    attr = "#[derive(%s)]\n" % uses
    for name in item_names:
        item = template.replace(PLACEHOLDER, name)
        ours.append(attr + item + "\n")
        floor.append(attr + item + "\n")
        hand.append(item + "\n")
        for d in derives:
            hand.append(per_derive[d].replace(PLACEHOLDER, name) + "\n")
        items.append(item)
    write(os.path.join(outdir, "ours.rs"), "".join(ours))
    write(os.path.join(outdir, "floor.rs"), "".join(floor))
    write(os.path.join(outdir, "hand.rs"), "".join(hand))
    write(os.path.join(outdir, "items.txt"), "\n".join(items) + "\n")

    lib = [FLOOR_HEAD]
    for d in derives:
        fname = "t_%s.txt" % d
        write(os.path.join(outdir, "floor", fname), per_derive[d])
        lib.append(
            "\n#[proc_macro_derive(%s)]\npub fn derive_%s(input: TokenStream) -> TokenStream {\n"
            "    let name = name_of(input);\n"
            "    include_str!(%s).replace(%s, &name).parse().unwrap()\n}\n"
            % (d, d.lower(), rust_string(fname), rust_string(PLACEHOLDER)))
    write(os.path.join(outdir, "floor", "lib.rs"), "".join(lib))
    write(os.path.join(outdir, "floor", "Cargo.toml"), FLOOR_CARGO)
    meta = {
        "workload": workload,
        "items": count,
        "derives": derives,
        "invocations": count * len(derives),
        "generated_bytes": sum(len(per_derive[d]) for d in derives) * count,
        # Token trees of one item, a group counting as its two delimiters.
        "item_tokens": len(re.findall(r"[A-Za-z_][A-Za-z0-9_]*|[0-9]+|\S", template)),
    }
    write(os.path.join(outdir, "meta.json"), json.dumps(meta))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--list":
        print("\n".join(sorted(workloads(derive_list(sys.argv[2])))))
        return
    if len(sys.argv) == 3 and sys.argv[1] == "--derives":
        print("\n".join(derive_list(sys.argv[2])))
        return
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    count = int(sys.argv[4]) if len(sys.argv) == 5 else None
    generate(sys.argv[1], sys.argv[2], sys.argv[3], count)


if __name__ == "__main__":
    main()
