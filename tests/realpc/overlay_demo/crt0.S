/* A start-up for the overlay demo alone: segments, .bss, the overlay manager, the static
   constructors, main, exit. */
	.code16
	.section .text.start,"ax",@progbits
	.globl	_start
_start:
	movw	%es, %bx		/* the PSP */
	movw	%ss, %ax
	movw	%ax, %ds
	movw	%ax, %es
	movzwl	%sp, %esp
	cld
	movw	$__bss_start, %di
	movw	$__bss_end, %cx
	subw	%di, %cx
	xorb	%al, %al
	rep stosb
	fninit
	movzwl	%bx, %eax
	calll	__ovl_start
	movl	$__init_array_start, %esi
1:	cmpl	$__init_array_end, %esi
	jae	2f
	movl	(%esi), %eax
	calll	__ovl_call_outermost
	addl	$4, %esi
	jmp	1b
2:	calll	main
	movb	$0x4C, %ah
	int	$0x21

	.section .note.GNU-stack,"",@progbits
