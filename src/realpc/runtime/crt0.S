// Entry from DOS. The EXE header sets SS:SP to the top of the data segment and CS:IP here;
// DS and ES hold the program segment prefix. Everything after the segment set-up is C++.
        .code16
        .section .text.start,"ax",@progbits
        .globl  _start
_start:
        movw    %es, %bx                // the PSP segment, for DosStart
        // The file holds the data segment's initial bytes right after the resident code; when an
        // overlay area lies between, move them up to the data segment (SS), from the last byte
        // down, as the two overlap when the area is smaller than the bytes.
        movw    %cs, %ax
        addw    $__code_file_paragraphs, %ax
        movw    %ss, %dx
        cmpw    %ax, %dx
        je      1f
        movw    %ax, %ds
        movw    %dx, %es
        movw    $__data_init_size, %cx
        jcxz    1f
        movw    %cx, %si
        decw    %si
        movw    %si, %di
        std
        rep movsb
1:
        movw    %ss, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movzwl  %sp, %esp               // the compiled code addresses the stack through ESP
        cld
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        fninit
        movzwl  %bx, %eax               // first argument (regparm)
        calll   DosStart
2:      hlt                             // DosStart does not return
        jmp     2b

        .section .note.GNU-stack,"",@progbits
