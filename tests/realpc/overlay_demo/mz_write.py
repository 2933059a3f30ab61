#!/usr/bin/env python3
"""ELF -> small-model MZ EXE for the overlay demo: code segment, then the data segment; no
segment relocations (the start-up takes DS from SS)."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../../tools/dos'))
import elf32  # noqa: E402

elf = elf32.ElfFile(sys.argv[1])
value = lambda name: elf.symbol_by_name(name).value
code_size, data_size, stack = value('__code_size'), value('__data_init_size'), value('__stack_top')
text = next(s for s in elf.sections if s.name == '.text')
data = next(s for s in elf.sections if s.name == '.data')
image = elf.contents(text).ljust(code_size, b'\0') + elf.contents(data)[:data_size]
header_paras = 2
size = 32 + len(image)
minalloc = (stack + 16 - data_size + 15) // 16
header = struct.pack('<2s13H', b'MZ', size % 512, (size + 511) // 512, 0, header_paras,
                     minalloc, minalloc, code_size // 16, stack, 0, value('_start'), 0, 28, 0)
with open(sys.argv[2], 'wb') as f:
    f.write(header.ljust(32, b'\0') + image)
