#!/usr/bin/env python3
"""The overlay link of the DOS program.

  overlay_link.py prepare --config dos/overlays.conf --out DIR OBJECT...
      Places every object's code in the resident part or in an overlay (as the grouping says),
      writes edited copies of the objects to DIR/obj/, the entry stubs (DIR/overlay_stubs.S),
      the linker script (DIR/overlays.ld) and the link order (DIR/objects.list).
  overlay_link.py finish --elf LINKED --ovr OUT.OVR --exe-elf OUT.ELF
      Checks the segment sizes and, when the link kept its relocations (ld -q), that nothing
      reaches overlay code but through a stub; signs the link, writes the overlay file and the
      signed ELF of the EXE, and prints the figures.

How a reference to overlay code is bound: a near call or jump from code of the same overlay
stays direct; every other reference (from resident code, from another overlay, from data, or an
address taken in code) is redirected to a resident stub that loads the overlay first.
"""

import argparse
import bisect
import fnmatch
import hashlib
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import elf32  # noqa: E402

RESIDENT = 0
SEGMENT_LIMIT = 0x10000
OVR_MAGIC = b'TLOV'
SIGNATURE_SIZE = 8
SIGNATURE_PLACEHOLDER = b'UNLINKED'
OVR_HEADER = struct.Struct('<4s8sHH')  # magic, signature, overlay count, reserved
OVR_ENTRY = struct.Struct('<IHH')      # offset in the file, size, reserved
MAX_OVERLAYS = 63
STUB_SECTION = '.text.ovl_stubs'
STUB_SIZE = 9  # calll __ovl_enter (6 bytes), the overlay's number, the function's address
CONSTRUCTOR_CODE_PREFIXES = ('.text.startup', '.text.exit')


def fail(message):
    sys.stderr.write(f'overlay_link: {message}\n')
    sys.exit(1)


# The grouping.

def read_config(path):
    """([(overlay name, [patterns])] in file order, options). Lines: '[name]' starts an overlay,
    other lines are source files or object globs; '#' starts a comment. Before the first
    overlay, 'constructors = resident' keeps every static constructor in the resident part
    (by default a constructor goes with its object and runs through a stub)."""
    overlays = []
    options = {'constructors': 'overlays'}
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            option = re.fullmatch(r'constructors\s*=\s*(resident|overlays)', line)
            if option and not overlays:
                options['constructors'] = option.group(1)
                continue
            match = re.fullmatch(r'\[([A-Za-z0-9_]+)\]', line)
            if match:
                if any(name == match.group(1) for name, _ in overlays):
                    fail(f'{path}:{number}: overlay {match.group(1)} named twice')
                overlays.append((match.group(1), []))
            elif not overlays:
                fail(f'{path}:{number}: "{line}" stands before any [overlay] line')
            else:
                overlays[-1][1].extend(line.split())
    if len(overlays) > MAX_OVERLAYS:
        fail(f'{path}: {len(overlays)} overlays, at most {MAX_OVERLAYS}')
    return overlays, options


def stem(path):
    """A path without its source or object extensions: 'a/b.cpp.o' and 'a/b.cpp' give 'a/b'."""
    path = path.replace('\\', '/')
    for _ in range(2):
        root, ext = os.path.splitext(path)
        if ext in ('.o', '.obj', '.cpp', '.cc', '.c', '.S', '.s'):
            path = root
    return path


def overlay_of(object_path, overlays):
    """1-based overlay number of an object, or RESIDENT."""
    object_stem = stem(os.path.normpath(object_path))
    found = RESIDENT
    for number, (name, patterns) in enumerate(overlays, 1):
        for pattern in patterns:
            pattern_stem = stem(os.path.normpath(pattern))
            if (fnmatch.fnmatchcase(object_stem, pattern_stem)
                    or fnmatch.fnmatchcase(object_stem, '*/' + pattern_stem)):
                if found not in (RESIDENT, number):
                    fail(f'{object_path} is in overlay {overlays[found - 1][0]} and in {name}')
                found = number
    return found


# Placement of the code.

class Input:
    def __init__(self, index, path, overlay):
        self.index = index
        self.path = path
        self.overlay = overlay
        self.elf = elf32.ElfFile(path)
        self.group_of_section = {}
        for signature, members in self.elf.groups():
            for member in members:
                self.group_of_section[member] = signature


class Placement:
    """Which region (RESIDENT or an overlay number) holds each code section; None for data."""

    def __init__(self, inputs, resident_constructors):
        self.inputs = inputs
        self.resident_constructors = resident_constructors
        # A group of code kept by the linker is its first copy in link order. Shared by several
        # regions, it is resident: no overlay could reach another's copy directly.
        regions_of_group = {}
        for obj in inputs:
            for signature, members in obj.elf.groups():
                if any(obj.elf.sections[m].is_code for m in members):
                    regions_of_group.setdefault(signature, set()).add(obj.overlay)
        self.group_region = {g: (r.pop() if len(r) == 1 else RESIDENT)
                             for g, r in regions_of_group.items()}
        # Global symbols: a strong definition wins over weak ones, else the first in link order.
        self.definitions = {}
        for obj in inputs:
            for symbol in obj.elf.symbols:
                if symbol.defined and symbol.bind in (elf32.STB_GLOBAL, elf32.STB_WEAK):
                    known = self.definitions.get(symbol.name)
                    if known is None or (known[1].bind == elf32.STB_WEAK
                                         and symbol.bind == elf32.STB_GLOBAL):
                        self.definitions[symbol.name] = (obj, symbol)

    def region(self, obj, section):
        if not section.is_code:
            return None
        if self.resident_constructors and section.name.startswith(CONSTRUCTOR_CODE_PREFIXES):
            return RESIDENT
        group = obj.group_of_section.get(section.index)
        if group is not None:
            return self.group_region[group]
        return obj.overlay


def describe(obj, symbol):
    return f'{symbol.name} ({obj.path})'


def prepare(args):
    overlays, options = read_config(args.config)
    inputs = [Input(i, p, overlay_of(p, overlays)) for i, p in enumerate(args.objects)]
    # Link order: resident objects first, then each overlay's.
    inputs.sort(key=lambda o: (o.overlay, o.index))
    placement = Placement(inputs, options['constructors'] == 'resident')

    stubs = {}       # stub name -> (overlay number, target symbol name)
    aliases = {}     # (object index, symbol index) -> global alias of a local function
    for obj in inputs:
        elf = obj.elf
        undefined = {}

        def reference(name):
            if name not in undefined:
                known = next((s for s in elf.symbols if s.name == name and not s.defined
                              and s.bind == elf32.STB_GLOBAL), None)
                undefined[name] = known or elf.add_symbol(name)
            return undefined[name]

        for section_index, relocations in elf.relocations.items():
            section = elf.sections[section_index]
            if not section.is_alloc:
                continue
            source = placement.region(obj, section)
            for relocation in relocations:
                if relocation.type not in elf32.RELOCATION_FIELDS:
                    fail(f'{obj.path}: relocation type {relocation.type} in {section.name}')
                width, pc_relative = elf32.RELOCATION_FIELDS[relocation.type]
                symbol = elf.symbols[relocation.symbol]
                owner, target = obj, symbol
                addend_moves = False
                if symbol.type == elf32.STT_SECTION:
                    addend = elf.read_field(section, relocation.offset, width)
                    offset = addend + width if pc_relative else addend
                    target = next(
                        (s for s in elf.symbols if s.shndx == symbol.shndx
                         and s.type != elf32.STT_SECTION and s.value == offset), None)
                    addend_moves = True
                elif not symbol.defined:
                    found = placement.definitions.get(symbol.name)
                    if found is None:
                        continue  # from the linker script or the run time's own symbols
                    owner, target = found
                if not (target or symbol).defined:
                    continue
                target_section = owner.elf.sections[(target or symbol).shndx]
                region = placement.region(owner, target_section)
                if region in (None, RESIDENT):
                    continue
                if pc_relative and source == region:
                    continue  # a call within one overlay
                if target is None:
                    fail(f'{obj.path}: {section.name} refers into the middle of '
                         f'{target_section.name} (offset {offset}) of overlay '
                         f'{overlays[region - 1][0]}; only whole functions can be reached')
                if target.bind == elf32.STB_LOCAL:
                    key = (owner.index, target.index)
                    if key not in aliases:
                        alias = f'__ovl_local.{owner.index}.{target.name}'
                        owner.elf.add_symbol(alias, target.value, target.shndx, elf32.STT_FUNC)
                        aliases[key] = alias
                    target_name = aliases[key]
                else:
                    target_name = target.name
                stub = '__ovl_stub.' + target_name
                stubs[stub] = (region, target_name)
                elf.retarget(section_index, relocation, reference(stub))
                if addend_moves:
                    elf.write_field(section, relocation.offset, width,
                                    -width if pc_relative else 0)

    # Overlay code gets section names of its own, so the linker script places it by name.
    for obj in inputs:
        for section in obj.elf.sections:
            region = placement.region(obj, section)
            if region not in (None, RESIDENT):
                if section.name == '.text' or section.name.startswith('.text.'):
                    obj.elf.rename_section(section, f'.ovl{region}{section.name}')
                else:
                    fail(f'{obj.path}: code section {section.name} has no place in an overlay')

    os.makedirs(os.path.join(args.out, 'obj'), exist_ok=True)
    order = []
    for obj in inputs:
        path = os.path.join(args.out, 'obj', f'{obj.index:03d}_{os.path.basename(obj.path)}')
        obj.elf.save(path)
        order.append(path)
    with open(os.path.join(args.out, 'objects.list'), 'w') as f:
        f.write('\n'.join(order) + '\n')
    write_stubs(os.path.join(args.out, 'overlay_stubs.S'), stubs, len(overlays))
    write_script(os.path.join(args.out, 'overlays.ld'), overlays, args.template)
    names = ', '.join(f'{n} ({sum(1 for o in inputs if o.overlay == i)} objects)'
                      for i, (n, _) in enumerate(overlays, 1))
    print(f'overlay_link: {len(stubs)} entry stubs; overlays: {names}')


def write_stubs(path, stubs, count):
    lines = ['/* Entry stubs of the overlay functions, made by overlay_link.py. */', '\t.code16']
    for stub in sorted(stubs):
        overlay, target = stubs[stub]
        # A section each, so that the link drops the stubs nothing calls.
        lines += [f'\t.section {STUB_SECTION}.{stub},"ax",@progbits',
                  f'\t.globl {stub}', f'{stub}:', '\tcalll __ovl_enter',
                  f'\t.byte {overlay}', f'\t.word {target}']
    lines += ['\t.section .note.GNU-stack,"",@progbits',
              '\t.section .data.ovl_signature,"aw",@progbits',
              '\t.globl __ovl_signature', '__ovl_signature:',
              f'\t.ascii "{SIGNATURE_PLACEHOLDER.decode()}"',
              '\t.globl __ovl_count', '__ovl_count:', f'\t.word {count}', '']
    with open(path, 'w') as f:
        f.write('\n'.join(lines))


OVERLAY_MARKER = '/* OVERLAYS */'
LMA_OF_OVERLAYS = 0x100000  # out of the EXE's image: the overlays go to the .OVR file


def overlay_statement(overlays):
    if not overlays:
        return '  __ovl_resident_end = .;\n  __ovl_area = .;\n  __ovl_area_end = .;\n'
    body = ''.join(f'    .ovl{i} {{ *(.ovl{i}.text .ovl{i}.text.*) }}\n'
                   for i in range(1, len(overlays) + 1))
    return ('  __ovl_resident_end = .;\n  . = ALIGN(16);\n  __ovl_area = .;\n'
            f'  OVERLAY __ovl_area : NOCROSSREFS AT({LMA_OF_OVERLAYS:#x})\n  {{\n{body}  }}\n'
            '  __ovl_area_end = .;\n')


DEFAULT_SCRIPT = f'''/* Small model with overlays: one code segment (resident code, then the overlay area), one
   data segment at offset 0 of its own that also holds the stack. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{{
  .text 0 : {{
    KEEP(*(.text.start))
    *(.text .text.*)
  }}
{OVERLAY_MARKER}
  __code_size = ALIGN(16);
  .data 0 : AT(__code_size) {{
    *(.rodata .rodata.*)
    *(.data .data.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    __init_array_end = .;
    . = ALIGN(16);
  }}
  __data_init_size = SIZEOF(.data);
  .bss (NOLOAD) : {{
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }}
  __stack_top = 0xFFFC;
  /DISCARD/ : {{ *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) }}
}}
'''


def write_script(path, overlays, template):
    text = DEFAULT_SCRIPT
    if template:
        with open(template, encoding='utf-8') as f:
            text = f.read()
        if OVERLAY_MARKER not in text:
            fail(f'{template}: no line {OVERLAY_MARKER} to put the overlay area at')
    with open(path, 'w') as f:
        f.write(text.replace(OVERLAY_MARKER, overlay_statement(overlays)))


# After the link.

def symbol_value(elf, name, default=None):
    symbol = elf.symbol_by_name(name)
    if symbol is None:
        if default is None:
            fail(f'{elf.path}: no symbol {name}')
        return default
    return symbol.value


def check_references(elf, overlays):
    """With the link's relocations kept (ld -q), every reference to overlay code must be a stub's
    or a call within the overlay itself."""
    stubs = sorted(s.value for s in elf.symbols if s.name.startswith('__ovl_stub.'))
    numbers = {s.index for s in overlays}
    wrong = []
    for section_index, relocations in elf.relocations.items():
        section = elf.sections[section_index]
        if not section.is_alloc:
            continue
        for relocation in relocations:
            symbol = elf.symbols[relocation.symbol]
            if symbol.shndx not in numbers or symbol.type not in (elf32.STT_FUNC,
                                                                  elf32.STT_SECTION):
                continue
            _, pc_relative = elf32.RELOCATION_FIELDS[relocation.type]
            if pc_relative and section_index == symbol.shndx:
                continue
            at = bisect.bisect_right(stubs, relocation.offset) - 1
            if section.name == '.text' and at >= 0 and relocation.offset - stubs[at] < STUB_SIZE:
                continue
            target = symbol.name or elf.sections[symbol.shndx].name
            wrong.append(f'{section.name}+{relocation.offset:#x} -> {target}')
    if wrong:
        fail('references into overlay code that bypass the stubs:\n  ' + '\n  '.join(wrong[:20]))


def finish(args):
    elf = elf32.ElfFile(args.elf)
    overlays = sorted((s for s in elf.sections if re.fullmatch(r'\.ovl\d+', s.name)),
                      key=lambda s: int(s.name[4:]))
    area = symbol_value(elf, '__ovl_area', 0)
    resident = symbol_value(elf, '__ovl_resident_end')
    largest = max((s.size for s in overlays), default=0)
    code_use = area + largest
    data = [s for s in elf.sections if s.is_alloc and not s.is_code]
    data_end = max((s.addr + s.size for s in data), default=0)
    reserve = args.data_reserve

    names = [name for name, _ in read_config(args.config)[0]] if args.config else []
    print(f'resident code   {resident:6d} bytes (overlay area at {area:#06x})')
    for s in overlays:
        number = int(s.name[4:])
        name = names[number - 1] if number <= len(names) else ''
        print(f'overlay {number:>2}      {s.size:6d} bytes  {name}')
    print(f'largest overlay {largest:6d} bytes')
    print(f'code segment    {code_use:6d} of {SEGMENT_LIMIT} bytes')
    print(f'data segment    {data_end:6d} of {SEGMENT_LIMIT} bytes '
          f'(+{reserve} kept for the stack and the near heap)')
    if code_use > SEGMENT_LIMIT:
        fail(f'the code segment overflows: resident {resident} + largest overlay {largest} = '
             f'{code_use} bytes > {SEGMENT_LIMIT}; move code out of the resident part or split '
             f'the largest overlay (dos/overlays.conf)')
    if data_end + reserve > SEGMENT_LIMIT:
        fail(f'the data segment overflows: {data_end} bytes of data + {reserve} reserved > '
             f'{SEGMENT_LIMIT}')

    if elf.relocations:
        check_references(elf, overlays)
    images = [elf.contents(s) for s in overlays]
    signature_symbol = elf.symbol_by_name('__ovl_signature')
    if overlays and signature_symbol is None:
        fail(f'{args.elf}: overlays but no __ovl_signature (the stubs were not linked)')
    if signature_symbol is not None:
        section = elf.sections[signature_symbol.shndx]
        at = section.offset + signature_symbol.value - section.addr
        if bytes(elf.data[at:at + SIGNATURE_SIZE]) != SIGNATURE_PLACEHOLDER:
            fail(f'{args.elf}: already signed')
        digest = hashlib.sha256()
        for s in elf.sections:
            if s.is_alloc:
                digest.update(elf.contents(s))
        signature = digest.digest()[:SIGNATURE_SIZE]
        elf.data[at:at + SIGNATURE_SIZE] = signature
        # The overlays stay in the EXE's ELF at their load addresses past the image
        # (LMA_OF_OVERLAYS), which the EXE writer leaves out.
        elf.save(args.exe_elf)
        offset = OVR_HEADER.size + OVR_ENTRY.size * len(images)
        table = b''
        for image in images:
            table += OVR_ENTRY.pack(offset, len(image), 0)
            offset += len(image)
        with open(args.ovr, 'wb') as f:
            f.write(OVR_HEADER.pack(OVR_MAGIC, signature, len(images), 0) + table)
            for image in images:
                f.write(image)
        print(f'overlay file    {offset:6d} bytes, signature {signature.hex()}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    commands = parser.add_subparsers(dest='command', required=True)
    p = commands.add_parser('prepare')
    p.add_argument('--config', required=True)
    p.add_argument('--out', required=True)
    p.add_argument('--template', help='linker script with a line ' + OVERLAY_MARKER)
    p.add_argument('objects', nargs='+')
    f = commands.add_parser('finish')
    f.add_argument('--elf', required=True)
    f.add_argument('--ovr', required=True)
    f.add_argument('--exe-elf', required=True)
    f.add_argument('--data-reserve', type=int, default=4096)
    f.add_argument('--config', help='the grouping, for the overlays\' names')
    args = parser.parse_args()
    prepare(args) if args.command == 'prepare' else finish(args)


if __name__ == '__main__':
    main()
