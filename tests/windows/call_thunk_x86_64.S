/* SPDX-License-Identifier: MIT */
/* 64-bit thunk: calls double f(double, double, uint32_t, uint32_t) with the
   x64 convention (xmm0, xmm1, r8d, r9d, 32 bytes of shadow space) and records
   the control word and MXCSR on both sides, the stack pointer, the x87
   status and tag words and whether rbx, rbp, rdi, rsi, r12 to r15 and xmm6
   to xmm15 survived.  The upper halves of r8 and r9, which the callee must
   not read, hold garbage.  CheckedCall(function, arguments, report). */
    .text
    .globl CheckedCall
CheckedCall:
    pushq %rbx
    pushq %rbp
    pushq %rdi
    pushq %rsi
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $168, %rsp
    movdqu %xmm6, 0(%rsp)
    movdqu %xmm7, 16(%rsp)
    movdqu %xmm8, 32(%rsp)
    movdqu %xmm9, 48(%rsp)
    movdqu %xmm10, 64(%rsp)
    movdqu %xmm11, 80(%rsp)
    movdqu %xmm12, 96(%rsp)
    movdqu %xmm13, 112(%rsp)
    movdqu %xmm14, 128(%rsp)
    movdqu %xmm15, 144(%rsp)
    movq %rcx, thunkFunction(%rip)
    movq %r8, thunkReport(%rip)
    movsd 0(%rdx), %xmm0
    movsd 8(%rdx), %xmm1
    movabsq $0x5A5A5A5A00000000, %r8
    movl 16(%rdx), %eax
    orq %rax, %r8
    movabsq $0xA5A5A5A500000000, %r9
    movl 20(%rdx), %eax
    orq %rax, %r9
    movq thunkReport(%rip), %rax
    fnstcw 0(%rax)
    stmxcsr 8(%rax)
    fnstsw 28(%rax)
    subq $32, %rsp
    movq %rsp, thunkStack(%rip)
    movabsq $0x0B0B0B0B0B0B0B0B, %rbx
    movq %rbx, %rbp
    movq %rbx, %rdi
    movq %rbx, %rsi
    movq %rbx, %r12
    movq %rbx, %r13
    movq %rbx, %r14
    movq %rbx, %r15
    movdqu marker(%rip), %xmm6
    movdqu marker(%rip), %xmm7
    movdqu marker(%rip), %xmm8
    movdqu marker(%rip), %xmm9
    movdqu marker(%rip), %xmm10
    movdqu marker(%rip), %xmm11
    movdqu marker(%rip), %xmm12
    movdqu marker(%rip), %xmm13
    movdqu marker(%rip), %xmm14
    movdqu marker(%rip), %xmm15
    call *thunkFunction(%rip)
    movq thunkReport(%rip), %rax
    fnstcw 4(%rax)
    stmxcsr 12(%rax)
    fnstsw 16(%rax)
    fnstenv 32(%rax)
    fldcw 4(%rax)          /* FNSTENV masked the exceptions: put them back */
    movq %rsp, %rcx
    subq thunkStack(%rip), %rcx
    movl %ecx, 20(%rax)
    movsd %xmm0, 64(%rax)
    xorl %ecx, %ecx
    movabsq $0x0B0B0B0B0B0B0B0B, %rdx
    cmpq %rdx, %rbx
    je 1f
    orl $1, %ecx
1:
    cmpq %rdx, %rbp
    je 1f
    orl $2, %ecx
1:
    cmpq %rdx, %rdi
    je 1f
    orl $4, %ecx
1:
    cmpq %rdx, %rsi
    je 1f
    orl $8, %ecx
1:
    cmpq %rdx, %r12
    je 1f
    orl $16, %ecx
1:
    cmpq %rdx, %r13
    je 1f
    orl $32, %ecx
1:
    cmpq %rdx, %r14
    je 1f
    orl $64, %ecx
1:
    cmpq %rdx, %r15
    je 1f
    orl $128, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm6, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $256, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm7, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $512, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm8, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $1024, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm9, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $2048, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm10, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $4096, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm11, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $8192, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm12, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $16384, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm13, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $32768, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm14, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $65536, %ecx
1:
    movdqu marker(%rip), %xmm0
    pcmpeqb %xmm15, %xmm0
    pmovmskb %xmm0, %edx
    cmpl $0xFFFF, %edx
    je 1f
    orl $131072, %ecx
1:
    movl %ecx, 24(%rax)
    movq thunkStack(%rip), %rsp
    addq $32, %rsp
    movdqu 0(%rsp), %xmm6
    movdqu 16(%rsp), %xmm7
    movdqu 32(%rsp), %xmm8
    movdqu 48(%rsp), %xmm9
    movdqu 64(%rsp), %xmm10
    movdqu 80(%rsp), %xmm11
    movdqu 96(%rsp), %xmm12
    movdqu 112(%rsp), %xmm13
    movdqu 128(%rsp), %xmm14
    movdqu 144(%rsp), %xmm15
    addq $168, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rsi
    popq %rdi
    popq %rbp
    popq %rbx
    ret

    .section .rdata
    .align 16
marker: .quad 0x0B0B0B0B0B0B0B0B, 0x0B0B0B0B0B0B0B0B

    .bss
    .align 8
thunkFunction: .quad 0
thunkReport:   .quad 0
thunkStack:    .quad 0
