#!/usr/bin/env python3
"""tools/dos/mz_link.py on small programs linked with dos/small.ld: the EXE header of one that
fits, and the refusal, naming the segment, of code or data past 64 KB.

Exits 77 (skipped) without the 32-bit C++ headers (g++-multilib)."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FLAGS = ["-m16", "-march=i386", "-Os", "-ffreestanding", "-fno-exceptions", "-fno-rtti",
         "-fno-asynchronous-unwind-tables", "-fno-pic", "-mregparm=3", "-ffunction-sections",
         "-fdata-sections"]

# A program without the run time: the start-up's symbols, and `extra` for the size at stake.
PROGRAM = """
extern "C" void DosStart(unsigned short) { for (;;) {} }
extern "C" void DosBeforeConstructors() {}
%s
"""


def have_multilib():
    probe = subprocess.run(["g++", "-m32", "-x", "c++", "-E", "-"], input="#include <cstddef>\n",
                           capture_output=True, text=True)
    return probe.returncode == 0


class MzLink(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.crt0 = os.path.join(self.dir, "crt0.o")
        subprocess.run(["g++", "-m16", "-c", os.path.join(ROOT, "src/realpc/runtime/crt0.S"),
                        "-o", self.crt0], check=True)

    def tearDown(self):
        self.tmp.cleanup()

    def link(self, extra, script=None):
        source = os.path.join(self.dir, "program.cpp")
        with open(source, "w") as f:
            f.write(PROGRAM % extra)
        obj = os.path.join(self.dir, "program.o")
        subprocess.run(["g++"] + FLAGS + ["-c", source, "-o", obj], check=True)
        elf = os.path.join(self.dir, "program.elf")
        subprocess.run(["ld", "-m", "elf_i386", "-T",
                        script or os.path.join(ROOT, "dos/small.ld"), "-o", elf, self.crt0, obj],
                       check=True)
        exe = os.path.join(self.dir, "PROGRAM.EXE")
        run = subprocess.run([sys.executable, os.path.join(ROOT, "tools/dos/mz_link.py"), elf, exe],
                             capture_output=True, text=True)
        return run, elf, exe

    def symbol(self, elf, name):
        out = subprocess.run(["nm", elf], capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            fields = line.split()
            if len(fields) == 3 and fields[2] == name:
                return int(fields[0], 16)
        self.fail(f"{name} not in {elf}")

    def test_header_of_a_program_that_fits(self):
        run, elf, exe = self.link('const char kText[] = "0123456789"; '
                                  'extern "C" const char* Text() { return kText; } '
                                  'char g_buffer[1000]; extern "C" char* Buffer() { return g_buffer; }')
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(exe, "rb") as f:
            data = f.read()
        (magic, last, pages, relocations, header_paragraphs, min_alloc, max_alloc, ss, sp, _, ip,
         cs, _, _) = struct.unpack_from("<2sHHHHHHHHHHHHH", data)
        self.assertEqual(magic, b"MZ")
        self.assertEqual(relocations, 0)
        self.assertEqual((pages - 1) * 512 + (last or 512), len(data))
        code_size = self.symbol(elf, "__code_size")
        data_init = self.symbol(elf, "__data_init_size")
        self.assertEqual(len(data) - header_paragraphs * 16, code_size + data_init)
        self.assertEqual((cs, ip), (0, self.symbol(elf, "_start")))
        self.assertEqual((ss, sp), (code_size // 16, 0xFFF0))
        # DOS gives the load module and min_alloc paragraphs: the whole data segment.
        load_paragraphs = (len(data) - header_paragraphs * 16 + 15) // 16
        self.assertGreaterEqual((load_paragraphs + min_alloc) * 16, code_size + 0xFFF0)
        self.assertLess((load_paragraphs + min_alloc - 1) * 16, code_size + 0xFFF0)
        self.assertEqual(max_alloc, min_alloc)
        # The constants sit at the data segment's start, right after the code in the file.
        text_at = header_paragraphs * 16 + code_size + self.symbol(elf, "_ZL5kText")
        self.assertEqual(data[text_at:text_at + 10], b"0123456789")
        self.assertIn("code segment", run.stdout)

    def test_an_overlay_area_is_left_out_of_the_file(self):
        script = os.path.join(self.dir, "gap.ld")
        with open(os.path.join(ROOT, "dos/small.ld")) as f:
            text = f.read()
        self.assertIn("/* OVERLAYS */", text)
        with open(script, "w") as f:
            f.write(text.replace("/* OVERLAYS */", ". += 4096;"))
        run, elf, exe = self.link('const char kText[] = "0123456789"; '
                                  'extern "C" const char* Text() { return kText; }', script)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(exe, "rb") as f:
            data = f.read()
        header_paragraphs, min_alloc = struct.unpack_from("<HH", data, 8)
        code_size = self.symbol(elf, "__code_size")
        in_file = self.symbol(elf, "__code_file_size")
        self.assertEqual(code_size - in_file, 4096)
        self.assertEqual(len(data) - header_paragraphs * 16, in_file + self.symbol(elf, "__data_init_size"))
        text_at = header_paragraphs * 16 + in_file + self.symbol(elf, "_ZL5kText")
        self.assertEqual(data[text_at:text_at + 10], b"0123456789")
        load_paragraphs = (len(data) - header_paragraphs * 16 + 15) // 16
        self.assertGreaterEqual((load_paragraphs + min_alloc) * 16, code_size + 0xFFF0)
        self.assertIn("overlay area 4096", run.stdout)

    def test_code_past_64_kb_is_refused(self):
        run, _, exe = self.link('extern "C" void Big() { asm volatile(".fill 66000, 1, 0x90"); } '
                                'extern "C" { void* keep[] = {(void*)Big}; }')
        self.assertEqual(run.returncode, 1)
        self.assertIn("code segment overflow", run.stderr)
        self.assertFalse(os.path.exists(exe))

    def test_data_past_64_kb_is_refused(self):
        cases = {
            "constants": 'extern "C" { extern const char kTable[50000]; '
                         'const char kTable[50000] = {1}; }',
            ".bss": 'extern "C" { char g_space[50000]; }',
        }
        for what, extra in cases.items():
            with self.subTest(what):
                run, _, exe = self.link(extra)
                self.assertEqual(run.returncode, 1, run.stdout)
                self.assertIn("data segment overflow", run.stderr)
                self.assertFalse(os.path.exists(exe))

    def test_the_stack_size_is_part_of_the_data_segment(self):
        run, _, _ = self.link('extern "C" { char g_space[40000]; }')
        self.assertEqual(run.returncode, 0, run.stderr)  # 40000 + 16384 fit under FFF0h
        self.assertIn("stack 16384", run.stdout)


if __name__ == "__main__":
    if not have_multilib():
        print("the 32-bit C++ headers (g++-multilib) are not installed: skipped")
        sys.exit(77)
    unittest.main()
