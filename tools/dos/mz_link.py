#!/usr/bin/env python3
"""Writes a small-model DOS EXE from the ELF file the linker made with dos/small.ld (or a script
with the same symbols), after checking that the code and the data segment each fit in 64 KB.

The EXE needs no relocations: DOS relocates CS and SS in the header itself, and the start-up
derives DS from SS. The file holds the resident code (up to __code_file_size) followed by the
data segment's initialised part; an overlay area between them, .bss, the heap and the stack come
from the header's minimum allocation (the start-up moves the initialised data up past the area).

Usage: mz_link.py PROGRAM.ELF PROGRAM.EXE
Prints the sizes; exits 1 with a message naming the segment when one overflows.
"""

import struct
import sys

SEGMENT = 0x10000
# Overlays are linked at load addresses from here up; they are not part of the EXE image.
OVERLAY_LOAD_BASE = 0x100000

SHF_ALLOC = 0x2
SHF_EXECINSTR = 0x4
SHT_NOBITS = 8
PT_LOAD = 1


class LinkError(Exception):
    pass


def read_elf(data):
    if data[:4] != b"\x7fELF" or data[4] != 1 or data[5] != 1:
        raise LinkError("not a 32-bit little-endian ELF file")
    (_, _, _, _, phoff, shoff, _, _, phentsize, phnum, shentsize, shnum,
     shstrndx) = struct.unpack_from("<HHIIIIIHHHHHH", data, 16)
    sections = []
    for i in range(shnum):
        sections.append(struct.unpack_from("<IIIIIIIIII", data, shoff + i * shentsize))
    names = sections[shstrndx]

    def name_at(table, offset):
        start = table[4] + offset
        return data[start:data.index(b"\0", start)].decode()

    named = [(name_at(names, s[0]), s) for s in sections]
    segments = [struct.unpack_from("<IIIIIIII", data, phoff + i * phentsize)
                for i in range(phnum)]
    symbols = {}
    for _, s in named:
        if s[1] != 2:  # SHT_SYMTAB
            continue
        strings = sections[s[6]]
        for offset in range(s[4], s[4] + s[5], 16):
            st_name, st_value, _, _, _, _ = struct.unpack_from("<IIIBBH", data, offset)
            if st_name:
                symbols[name_at(strings, st_name)] = st_value
    return named, segments, symbols


def need(symbols, name):
    if name not in symbols:
        raise LinkError(f"the linker script does not define {name}")
    return symbols[name]


def build_image(data, segments, image_size):
    image = bytearray(image_size)
    for p_type, p_offset, _, p_paddr, p_filesz, _, _, _ in segments:
        if p_type != PT_LOAD or p_filesz == 0 or p_paddr >= OVERLAY_LOAD_BASE:
            continue
        if p_paddr + p_filesz > image_size:
            raise LinkError(f"bytes at load address {p_paddr:#x}..{p_paddr + p_filesz:#x} lie "
                            f"outside the image of {image_size} bytes")
        image[p_paddr:p_paddr + p_filesz] = data[p_offset:p_offset + p_filesz]
    return image


def paragraphs(n):
    return (n + 15) // 16


def mz_header(file_size, min_alloc, ss, sp, ip):
    header_paragraphs = 2
    total = file_size + header_paragraphs * 16
    return struct.pack("<2sHHHHHHHHHHHHH", b"MZ", total % 512, (total + 511) // 512, 0,
                       header_paragraphs, min_alloc, min_alloc, ss, sp, 0, ip, 0, 0x1C,
                       0).ljust(header_paragraphs * 16, b"\0")


def link(elf_path, exe_path):
    with open(elf_path, "rb") as f:
        data = f.read()
    sections, segments, symbols = read_elf(data)
    code_size = need(symbols, "__code_size")
    data_init = need(symbols, "__data_init_size")
    bss_end = need(symbols, "__bss_end")
    stack_top = need(symbols, "__stack_top")
    stack_size = need(symbols, "__stack_size")
    entry = need(symbols, "_start")
    resident = symbols.get("__resident_end", code_size)
    code_in_file = symbols.get("__code_file_size", code_size)

    code_end = max([s[3] + s[5] for name, s in sections
                    if s[2] & SHF_ALLOC and s[2] & SHF_EXECINSTR] + [code_size])
    if code_size % 16 or code_end > code_size or code_size > SEGMENT:
        raise LinkError(f"code segment overflow: {max(code_end, code_size)} bytes, "
                        f"at most {SEGMENT}")
    if stack_top > SEGMENT or bss_end + stack_size > stack_top:
        raise LinkError(
            f"data segment overflow: {data_init} bytes of constants and data + "
            f"{bss_end - data_init} of .bss + {stack_size} of stack = "
            f"{bss_end + stack_size}, at most {stack_top}")

    if code_in_file % 16 or code_in_file > code_size:
        raise LinkError(f"__code_file_size {code_in_file} is not a paragraph within the code")
    image = build_image(data, segments, code_size + data_init)
    if any(image[code_in_file:code_size]):
        raise LinkError(f"bytes to load at {code_in_file:#x}..{code_size:#x}, in the overlay "
                        f"area the file leaves out")
    image = image[:code_in_file] + image[code_size:]
    memory = code_size + paragraphs(stack_top) * 16
    min_alloc = paragraphs(memory) - paragraphs(len(image))
    header = mz_header(len(image), min_alloc, code_size // 16, stack_top, entry)
    with open(exe_path, "wb") as f:
        f.write(header)
        f.write(image)

    print(f"{exe_path}: {len(header) + len(image)} bytes")
    print(f"  code segment {code_size} of {SEGMENT}: resident {resident}, overlay area "
          f"{code_size - code_in_file}")
    print(f"  data segment {stack_top} of {SEGMENT}: constants and data {data_init}, "
          f".bss {bss_end - data_init}, heap {stack_top - stack_size - bss_end}, "
          f"stack {stack_size}")


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    try:
        link(argv[1], argv[2])
    except LinkError as e:
        print(f"mz_link: {argv[1]}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
