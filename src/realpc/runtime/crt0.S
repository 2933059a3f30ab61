// Entry from DOS. The EXE header sets SS:SP to the top of the data segment and CS:IP here;
// DS and ES hold the program segment prefix. Everything after the segment set-up is C++.
        .code16
        .section .text.start,"ax",@progbits
        .globl  _start
_start:
        movw    %es, %bx                // the PSP segment, for DosStart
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
1:      hlt                             // DosStart does not return
        jmp     1b

        .section .note.GNU-stack,"",@progbits
