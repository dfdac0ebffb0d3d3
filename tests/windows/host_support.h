/* SPDX-License-Identifier: MIT */
/* What the Windows hosts of both DLLs share: the check macro and its failure
   count, loading a DLL, its export directory, bit patterns, the caller's x87
   control word and MXCSR, a report of floating-point traps, and the rows of
   the Linux build's results on the state table.  Each host is one
   translation unit that includes this once. */
#ifndef QUANEL_TESTS_WINDOWS_HOST_SUPPORT_H
#define QUANEL_TESTS_WINDOWS_HOST_SUPPORT_H

#include <windows.h>

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN64)
#define DLL_BITS 64
#else
#define DLL_BITS 32
#endif

static int failures = 0;

/* Counts a failed check; prints the first 20. */
#define CHECK(condition, ...)                 \
    do {                                      \
        if (!(condition)) {                   \
            ++failures;                       \
            if (failures <= 20) {             \
                printf("FAIL: " __VA_ARGS__); \
                printf("\n");                 \
            }                                 \
        }                                     \
    } while (0)

static inline uint64_t Bits(double x) {
    uint64_t b;
    memcpy(&b, &x, sizeof b);
    return b;
}

static inline double FromBits(uint64_t b) {
    double x;
    memcpy(&x, &b, sizeof x);
    return x;
}

/* The DLL at path; the host ends when it cannot be loaded. */
static inline HMODULE Load(const char* path) {
    HMODULE module = LoadLibraryA(path);
    if (!module) {
        printf("FAIL: LoadLibrary(%s): error %lu\n", path, (unsigned long)GetLastError());
        exit(1);
    }
    return module;
}

/* A loaded module's export directory, as the loader sees it. */
static inline const IMAGE_EXPORT_DIRECTORY* ExportDirectory(HMODULE module) {
    const unsigned char* base = (const unsigned char*)module;
    const IMAGE_DOS_HEADER* dos = (const IMAGE_DOS_HEADER*)base;
    const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY* entry = &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    return (const IMAGE_EXPORT_DIRECTORY*)(base + entry->VirtualAddress);
}

/* The i-th name of a module's export directory. */
static inline const char* ExportName(HMODULE module, const IMAGE_EXPORT_DIRECTORY* exports, DWORD i) {
    const unsigned char* base = (const unsigned char*)module;
    const DWORD* names = (const DWORD*)(base + exports->AddressOfNames);
    return (const char*)(base + names[i]);
}

static inline void SetControl(uint16_t control) { __asm__ __volatile__("fldcw %0" : : "m"(control)); }
static inline void SetMxcsr(uint32_t mxcsr) { __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr)); }

/* A vectored exception handler: a floating-point trap ends the host with
   exit status 3 and a report; other exceptions go on to the next handler. */
static LONG CALLBACK ReportTrap(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if ((code >= 0xC000008D && code <= 0xC0000093) || code == 0xC00002B4 || code == 0xC00002B5) {
        printf("FAIL: floating-point trap 0x%08lx at %p\n", (unsigned long)code,
               info->ExceptionRecord->ExceptionAddress);
        fflush(stdout);
        ExitProcess(3);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

/* A row of the Linux build's results (quanel-linux-results): the equation,
   the state and the density as bit patterns, and the kind of state. */
struct ResultRow {
    unsigned code, flag;
    double t, p, density;
    uint64_t densityBits;
    char kind[32];
};

/* Reads a row; 0, with a report, when the line is not one. */
static inline int ParseResultRow(const char* line, struct ResultRow* row) {
    uint64_t tBits, pBits;
    if (sscanf(line, "%u,%u,%" SCNx64 ",%" SCNx64 ",%" SCNx64 ",%31[^,]", &row->code, &row->flag, &tBits, &pBits,
               &row->densityBits, row->kind) != 6) {
        printf("FAIL: bad line %s", line);
        return 0;
    }
    row->t = FromBits(tBits);
    row->p = FromBits(pBits);
    row->density = FromBits(row->densityBits);
    return 1;
}

#endif
