/* The resident entry into overlay code and the way back.

   An entry stub is `calll __ovl_enter` followed by the overlay's number (a byte) and the
   function's near address (a word). When that overlay is the current one, __ovl_enter jumps to
   the function with the stack as the caller left it. Otherwise it loads the overlay, saves the
   caller's return address and the overlay current at the call on the manager's return stack,
   and puts __ovl_return in place of the caller's return address: the function then returns
   there, which makes the caller's overlay current again before going back to the caller.
   Every register but the flags keeps its value both ways (arguments in eax, edx and ecx,
   results in eax and edx), and the x87 stack is not touched. */

	.code16
	.section .text.ovl_manager,"ax",@progbits

	.globl __ovl_enter
__ovl_enter:
	pushl	%eax
	pushl	%ebx
	/* 8(%esp): the stub's data, 12(%esp): the caller's return address. */
	movzwl	8(%esp), %ebx
	movzbw	%cs:(%bx), %ax
	cmpw	%ax, __ovl_current
	jne	1f
	movb	$0, __ovl_outermost
	movzwl	%cs:1(%bx), %ebx
	movl	%ebx, 8(%esp)
	popl	%ebx
	popl	%eax
	retl				/* into the function */

1:	pushl	%ecx
	pushl	%edx
	/* 16(%esp): the stub's data, 20(%esp): the caller's return address. */
	movzwl	__ovl_rsp, %ecx
	cmpw	$__ovl_rstack_end, %cx
	jae	2f
	movw	20(%esp), %dx
	movw	%dx, (%ecx)
	movw	__ovl_current, %dx
	cmpb	$0, __ovl_outermost	/* nothing below the caller runs in an overlay */
	je	4f
	xorw	%dx, %dx
	movb	$0, __ovl_outermost
4:	movw	%dx, 2(%ecx)
	addw	$4, __ovl_rsp
	movl	$__ovl_return, 20(%esp)
	movzwl	%ax, %eax
	calll	__ovl_load
	movzwl	16(%esp), %ebx
	movzwl	%cs:1(%bx), %ebx
	movl	%ebx, 16(%esp)
	popl	%edx
	popl	%ecx
	popl	%ebx
	popl	%eax
	retl				/* into the function */
2:	calll	__ovl_stack_full

	.globl __ovl_return
__ovl_return:
	pushl	%eax			/* room for the caller's return address */
	pushl	%eax
	pushl	%ecx
	pushl	%edx
	subw	$4, __ovl_rsp
	movzwl	__ovl_rsp, %ecx
	movzwl	(%ecx), %edx
	movl	%edx, 12(%esp)
	movzwl	2(%ecx), %eax
	testw	%ax, %ax		/* the caller ran with no overlay loaded */
	jz	3f
	cmpw	%ax, __ovl_current
	je	3f
	calll	__ovl_load
3:	popl	%edx
	popl	%ecx
	popl	%eax
	retl				/* to the caller */

	/* The return stack: one (return address, overlay) pair of words per call that changed
	   the current overlay and has not returned yet. */
	.section .data.ovl_state,"aw",@progbits
	.balign 2
	.globl __ovl_current
__ovl_current:
	.word	0			/* 0: no overlay loaded */
	.globl __ovl_rsp
__ovl_rsp:
	.word	__ovl_rstack
	.globl __ovl_outermost
__ovl_outermost:
	.byte	0			/* set by __ovl_call_outermost */

	.section .bss.ovl_rstack,"aw",@nobits
	.balign 4
	.globl __ovl_rstack
__ovl_rstack:
	.space	4 * 128
__ovl_rstack_end:

	.section .note.GNU-stack,"",@progbits
