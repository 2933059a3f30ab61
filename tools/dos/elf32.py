"""Reading and editing 32-bit little-endian ELF files (i386), as far as the DOS link needs.

Relocatable objects: sections, symbols, REL relocations, groups; edits that keep every section
where it is (symbol renames, new symbols, new section names, relocation targets, in-place
addends) by writing the grown string and symbol tables and the section headers at the end.
Linked executables: sections with their addresses and contents, symbols by name.
"""

import struct

SHT_SYMTAB = 2
SHT_STRTAB = 3
SHT_NOBITS = 8
SHT_REL = 9
SHT_GROUP = 17

SHF_WRITE = 0x1
SHF_ALLOC = 0x2
SHF_EXECINSTR = 0x4

SHN_UNDEF = 0
SHN_LORESERVE = 0xFF00
SHN_ABS = 0xFFF1

STB_LOCAL = 0
STB_GLOBAL = 1
STB_WEAK = 2

STT_NOTYPE = 0
STT_OBJECT = 1
STT_FUNC = 2
STT_SECTION = 3

R_386_32 = 1
R_386_PC32 = 2
R_386_16 = 20
R_386_PC16 = 21
R_386_8 = 22
R_386_PC8 = 23

# Relocation type -> (width of the field in bytes, pc-relative).
RELOCATION_FIELDS = {
    R_386_32: (4, False),
    R_386_PC32: (4, True),
    R_386_16: (2, False),
    R_386_PC16: (2, True),
    R_386_8: (1, False),
    R_386_PC8: (1, True),
}


class ElfError(Exception):
    pass


class Section:
    def __init__(self, index, name, fields):
        (self.name_offset, self.type, self.flags, self.addr, self.offset, self.size,
         self.link, self.info, self.addralign, self.entsize) = fields
        self.index = index
        self.name = name

    def pack(self):
        return struct.pack('<10I', self.name_offset, self.type, self.flags, self.addr,
                           self.offset, self.size, self.link, self.info, self.addralign,
                           self.entsize)

    @property
    def is_code(self):
        return bool(self.flags & SHF_ALLOC) and bool(self.flags & SHF_EXECINSTR)

    @property
    def is_alloc(self):
        return bool(self.flags & SHF_ALLOC)


class Symbol:
    def __init__(self, index, name, fields):
        self.name_offset, self.value, self.size, self.info, self.other, self.shndx = fields
        self.index = index
        self.name = name

    @property
    def bind(self):
        return self.info >> 4

    @property
    def type(self):
        return self.info & 0xF

    @property
    def defined(self):
        return self.shndx != SHN_UNDEF and (self.shndx < SHN_LORESERVE or self.shndx == SHN_ABS)

    def pack(self):
        return struct.pack('<IIIBBH', self.name_offset, self.value, self.size, self.info,
                           self.other, self.shndx)


class Relocation:
    def __init__(self, offset, info):
        self.offset = offset
        self.symbol = info >> 8
        self.type = info & 0xFF

    def pack(self):
        return struct.pack('<II', self.offset, (self.symbol << 8) | self.type)


class ElfFile:
    def __init__(self, path):
        self.path = path
        with open(path, 'rb') as f:
            self.data = bytearray(f.read())
        if self.data[:4] != b'\x7fELF' or self.data[4] != 1 or self.data[5] != 1:
            raise ElfError(f'{path}: not a 32-bit little-endian ELF file')
        (self.type, self.machine, _, self.entry, _, self.shoff, _, _, _, _, self.shentsize,
         self.shnum, self.shstrndx) = struct.unpack_from('<HHIIIIIHHHHHH', self.data, 16)
        if self.machine != 3:
            raise ElfError(f'{path}: not an i386 file')
        raw = [struct.unpack_from('<10I', self.data, self.shoff + i * self.shentsize)
               for i in range(self.shnum)]
        shstr = raw[self.shstrndx]
        self.shstrtab = bytearray(self.data[shstr[4]:shstr[4] + shstr[5]])
        self.sections = [Section(i, self._string(self.shstrtab, r[0]), r)
                         for i, r in enumerate(raw)]
        self.symtab = next((s for s in self.sections if s.type == SHT_SYMTAB), None)
        self.symbols = []
        self.strtab = bytearray()
        if self.symtab is not None:
            strsec = self.sections[self.symtab.link]
            self.strtab = bytearray(self.contents(strsec))
            raw = self.contents(self.symtab)
            self.symbols = [
                Symbol(i, None, struct.unpack_from('<IIIBBH', raw, i * 16))
                for i in range(len(raw) // 16)]
            for s in self.symbols:
                s.name = self._string(self.strtab, s.name_offset)
        self.relocations = {}  # index of the relocated section -> [Relocation]
        for s in self.sections:
            if s.type == SHT_REL:
                raw = self.contents(s)
                self.relocations[s.info] = [
                    Relocation(*struct.unpack_from('<II', raw, i * 8))
                    for i in range(len(raw) // 8)]
        self._rel_sections = {s.info: s for s in self.sections if s.type == SHT_REL}
        self._edited = False

    @staticmethod
    def _string(table, offset):
        end = table.index(0, offset)
        return table[offset:end].decode('latin-1')

    def contents(self, section):
        if section.type == SHT_NOBITS:
            return bytes(section.size)
        return bytes(self.data[section.offset:section.offset + section.size])

    def groups(self):
        """(signature symbol name, [member section indexes]) for every section group."""
        result = []
        for s in self.sections:
            if s.type == SHT_GROUP:
                raw = self.contents(s)
                words = struct.unpack_from(f'<{len(raw) // 4}I', raw)
                result.append((self.symbols[s.info].name, list(words[1:])))
        return result

    def symbol_by_name(self, name):
        for s in self.symbols:
            if s.name == name and s.defined:
                return s
        return None

    def section_of_address(self, address):
        for s in self.sections:
            if s.is_alloc and s.addr <= address < s.addr + s.size:
                return s
        return None

    # Edits of relocatable objects.

    def add_symbol(self, name, value=0, shndx=SHN_UNDEF, sym_type=STT_NOTYPE,
                   bind=STB_GLOBAL):
        """Appends a global symbol (globals follow the locals, so the end is their place)."""
        offset = len(self.strtab)
        self.strtab += name.encode('latin-1') + b'\0'
        symbol = Symbol(len(self.symbols), name,
                        (offset, value, 0, (bind << 4) | sym_type, 0, shndx))
        self.symbols.append(symbol)
        self._edited = True
        return symbol

    def rename_section(self, section, name):
        section.name_offset = len(self.shstrtab)
        self.shstrtab += name.encode('latin-1') + b'\0'
        section.name = name
        self._edited = True

    def read_field(self, section, offset, width):
        at = section.offset + offset
        return int.from_bytes(self.data[at:at + width], 'little', signed=True)

    def write_field(self, section, offset, width, value):
        at = section.offset + offset
        self.data[at:at + width] = (value & ((1 << (8 * width)) - 1)).to_bytes(width, 'little')

    def retarget(self, section_index, relocation, symbol):
        relocation.symbol = symbol.index
        self._edited = True

    def save(self, path):
        data = bytearray(self.data)
        for index, rels in self.relocations.items():
            rel = self._rel_sections[index]
            data[rel.offset:rel.offset + rel.size] = b''.join(r.pack() for r in rels)

        def append(blob, align=4):
            while len(data) % align:
                data.append(0)
            at = len(data)
            data.extend(blob)
            return at

        if self._edited:
            strsec = self.sections[self.symtab.link]
            strsec.offset = append(self.strtab, 1)
            strsec.size = len(self.strtab)
            shstr = self.sections[self.shstrndx]
            shstr.offset = append(self.shstrtab, 1)
            shstr.size = len(self.shstrtab)
            self.symtab.offset = append(b''.join(s.pack() for s in self.symbols))
            self.symtab.size = 16 * len(self.symbols)
            shoff = append(b''.join(s.pack() for s in self.sections))
            struct.pack_into('<I', data, 32, shoff)
        with open(path, 'wb') as f:
            f.write(data)
