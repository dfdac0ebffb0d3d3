/* SPDX-License-Identifier: MIT */
/* 32-bit thunk: calls a stdcall double f(double, double, uint32_t, uint32_t)
   and records the control word and MXCSR on both sides, the stack pointer,
   the x87 status and tag words and whether ebx, esi, edi and ebp survived.
   The callee is entered with a stack aligned to 4 bytes, not 16.
   The callee-saved registers are loaded with marker values before the call;
   the thunk keeps its own state in static storage so that it needs none of
   them.  cdecl: CheckedCall(function, arguments, report). */
    .text
    .globl _CheckedCall
_CheckedCall:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %eax
    movl 24(%esp), %ecx
    movl 28(%esp), %edx
    movl %eax, thunkFunction
    movl %edx, thunkReport
    /* Enter the callee with the stack aligned to 4 bytes only (as
       MSVC-built hosts such as VBA may): 16-byte alignment minus 4. */
    movl %esp, thunkEntry
    andl $-16, %esp
    subl $4, %esp
    movl %esp, thunkStack
    /* Argument block, lowest address first: temperature, pressure, slots. */
    pushl 20(%ecx)
    pushl 16(%ecx)
    pushl 12(%ecx)
    pushl 8(%ecx)
    pushl 4(%ecx)
    pushl 0(%ecx)
    fnstcw 0(%edx)
    stmxcsr 8(%edx)
    fnstsw 28(%edx)
    movl $0x0B0B0B0B, %ebx
    movl $0x51515151, %esi
    movl $0xD1D1D1D1, %edi
    movl $0xB9B9B9B9, %ebp
    call *thunkFunction
    movl thunkReport, %eax
    fnstcw 4(%eax)
    stmxcsr 12(%eax)
    fnstsw 16(%eax)
    fnstenv 32(%eax)
    fldcw 4(%eax)          /* FNSTENV masked the exceptions: put them back */
    movl %esp, %ecx
    subl thunkStack, %ecx
    movl %ecx, 20(%eax)
    xorl %ecx, %ecx
    cmpl $0x0B0B0B0B, %ebx
    je 1f
    orl $1, %ecx
1:  cmpl $0x51515151, %esi
    je 2f
    orl $2, %ecx
2:  cmpl $0xD1D1D1D1, %edi
    je 3f
    orl $4, %ecx
3:  cmpl $0xB9B9B9B9, %ebp
    je 4f
    orl $8, %ecx
4:  movl %ecx, 24(%eax)
    /* Take the result off the x87 stack only if there is one. */
    movzwl 36(%eax), %ecx  /* status word: TOP in bits 11 to 13 */
    shrl $11, %ecx
    andl $7, %ecx
    addl %ecx, %ecx
    movzwl 40(%eax), %edx  /* tag word: two bits per physical register */
    shrl %cl, %edx
    andl $3, %edx
    cmpl $3, %edx          /* 3: empty */
    je 5f
    fstpl 64(%eax)
5:  movl thunkEntry, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

    .bss
    .align 4
thunkFunction: .long 0
thunkReport:   .long 0
thunkStack:    .long 0
thunkEntry:    .long 0
