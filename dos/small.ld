/* The small model. One code segment from offset 0, the start-up first; one data segment with
   its own offset 0 holding the constants, the initialised data, the constructor table, .bss,
   then the near heap and the stack at the top. The data segment follows the code segment in
   memory (its load address is __code_size): the EXE header's SS is __code_size / 16.
   tools/dos/mz_link.py turns the ELF output into the EXE and checks both segments' sizes.
   tools/dos/overlay_link.py puts an overlay area (an OVERLAY statement) at the marked line, so it
   lies inside the code segment, after the resident code. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

/* Bytes kept below __stack_top for the stack; the heap ends there. `--defsym` overrides it. */
__stack_size = DEFINED(__stack_size) ? __stack_size : 16384;
/* The data segment's size and the initial SP (the last paragraph is left out, so no offset from
   the stack pointer wraps past 64 KB). */
__stack_top = 0xFFF0;

SECTIONS
{
  .text 0 : AT(0)
  {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  __resident_end = .;
  /* OVERLAYS */
  __code_size = ALIGN(16);
  /* The EXE file holds the resident code only: an overlay area after it is memory the header
     asks for, and the start-up moves the data segment's initial bytes up past it. */
  __code_file_size = ALIGN(__resident_end, 16);
  __code_file_paragraphs = __code_file_size / 16;

  /* One output section, so that its load address is set even when a program has no constants. */
  .data 0 : AT(__code_size)
  {
    *(.rodata .rodata.*)
    *(.data .data.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  __data_init_size = .;

  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }

  /DISCARD/ :
  {
    *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array .fini_array.*)
    *(.gnu.lto_*)
  }
}
