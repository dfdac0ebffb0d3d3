/* SPDX-License-Identifier: MIT */
/* Reads a DLL's version resource back as Explorer and installers do, through
   GetFileVersionInfo and VerQueryValue, and checks it:
     version_host DLL VERSION [--expect-other]
   VERSION is the dotted project version (major.minor.patch).  The fixed part
   must hold major.minor.patch.0 as file and product version and mark a DLL;
   the strings of the resource's first translation must give FileVersion and
   ProductVersion equal to VERSION, ProductName "quanel", a FileDescription,
   and OriginalFilename equal to the DLL's file name.  Exit status 0 when
   every check holds.  With --expect-other the DLL must be refused: exit
   status 0 when a check fails (each failed check reported as an expected
   refusal, "PASS: refused: ..."), 1 with a FAIL line when all hold. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;
/* What a failed check prints first: a fault, or with --expect-other the
   refusal that is looked for. */
static const char *failed = "FAIL: ";

#define CHECK(condition, ...)            \
    do {                                 \
        if (!(condition)) {              \
            ++failures;                  \
            printf("%s", failed);        \
            printf(__VA_ARGS__);         \
            printf("\n");                \
        }                                \
    } while (0)

/* The string VALUE of the translation BLOCK, or NULL. */
static const char *StringValue(void *info, const char *block, const char *value) {
    /* The longest path asked for, with an 8-digit block and OriginalFilename, is 41 characters and
       a terminator. */
    char path[128];
    char *text = NULL;
    UINT length = 0;
    snprintf(path, sizeof path, "\\StringFileInfo\\%s\\%s", block, value);
    /* An entry of length 0 is treated like a missing one. The text returned belongs to info and
       must not be freed or used after it. */
    if (!VerQueryValueA(info, path, (void **)&text, &length) || length == 0) {
        return NULL;
    }
    return text;
}

/* Returns a pointer into path, just past the last slash of either kind: "out\bin/a.dll" gives
   "a.dll". A path without a slash comes back whole, one that ends in a slash gives an empty
   string. */
static const char *BaseName(const char *path) {
    const char *base = path;
    for (const char *p = path; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            base = p + 1;
        }
    }
    return base;
}

int main(int argc, char **argv) {
    const int expectOther = argc == 4 && strcmp(argv[3], "--expect-other") == 0;
    if (argc != 3 && !expectOther) {
        fprintf(stderr, "usage: version_host DLL VERSION [--expect-other]\n");
        return 2;
    }
    if (expectOther) {
        failed = "PASS: refused: ";
    }
    const char *dll = argv[1];
    const char *version = argv[2];
    unsigned major = 0, minor = 0, patch = 0;
    char rest = 0;
    if (sscanf(version, "%u.%u.%u%c", &major, &minor, &patch, &rest) != 3) {
        fprintf(stderr, "version_host: VERSION must be major.minor.patch, not %s\n", version);
        return 2;
    }

    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(dll, &handle);
    if (size == 0) {
        printf("FAIL: %s has no version resource (error %lu)\n", dll, (unsigned long)GetLastError());
        return 1;
    }
    void *info = malloc(size);
    if (info == NULL || !GetFileVersionInfoA(dll, 0, size, info)) {
        printf("FAIL: GetFileVersionInfo on %s\n", dll);
        return 1;
    }

    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    if (!VerQueryValueA(info, "\\", (void **)&fixed, &length) || length < sizeof *fixed) {
        printf("FAIL: %s: no fixed version information\n", dll);
        return 1;
    }
    DWORD expected_ms = (DWORD)((major << 16) | minor);
    DWORD expected_ls = (DWORD)(patch << 16);
    CHECK(fixed->dwSignature == 0xFEEF04BDu, "signature %08lx", (unsigned long)fixed->dwSignature);
    CHECK(fixed->dwFileVersionMS == expected_ms && fixed->dwFileVersionLS == expected_ls,
          "file version %lu.%lu.%lu.%lu, expected %s.0", (unsigned long)HIWORD(fixed->dwFileVersionMS),
          (unsigned long)LOWORD(fixed->dwFileVersionMS), (unsigned long)HIWORD(fixed->dwFileVersionLS),
          (unsigned long)LOWORD(fixed->dwFileVersionLS), version);
    CHECK(fixed->dwProductVersionMS == expected_ms && fixed->dwProductVersionLS == expected_ls,
          "product version %lu.%lu.%lu.%lu, expected %s.0", (unsigned long)HIWORD(fixed->dwProductVersionMS),
          (unsigned long)LOWORD(fixed->dwProductVersionMS), (unsigned long)HIWORD(fixed->dwProductVersionLS),
          (unsigned long)LOWORD(fixed->dwProductVersionLS), version);
    CHECK(fixed->dwFileType == VFT_DLL, "file type %lu, not a DLL", (unsigned long)fixed->dwFileType);

    /* The strings of the first translation the resource names. */
    struct {
        WORD language;
        WORD codepage;
    } *translation = NULL;
    if (!VerQueryValueA(info, "\\VarFileInfo\\Translation", (void **)&translation, &length) ||
        length < sizeof *translation) {
        printf("FAIL: %s: no translation table\n", dll);
        return 1;
    }
    char block[16];
    snprintf(block, sizeof block, "%04x%04x", translation->language, translation->codepage);

    const char *file_version = StringValue(info, block, "FileVersion");
    const char *product_version = StringValue(info, block, "ProductVersion");
    const char *product = StringValue(info, block, "ProductName");
    const char *description = StringValue(info, block, "FileDescription");
    const char *original = StringValue(info, block, "OriginalFilename");
    CHECK(file_version && strcmp(file_version, version) == 0, "FileVersion %s, expected %s",
          file_version ? file_version : "(none)", version);
    CHECK(product_version && strcmp(product_version, version) == 0, "ProductVersion %s, expected %s",
          product_version ? product_version : "(none)", version);
    CHECK(product && strcmp(product, "quanel") == 0, "ProductName %s", product ? product : "(none)");
    CHECK(description && strlen(description) > 10, "FileDescription %s", description ? description : "(none)");
    CHECK(original && _stricmp(original, BaseName(dll)) == 0, "OriginalFilename %s for %s",
          original ? original : "(none)", BaseName(dll));

    printf("%s: FileVersion %s, ProductVersion %s, ProductName %s, FileDescription \"%s\"\n", BaseName(dll),
           file_version ? file_version : "(none)", product_version ? product_version : "(none)",
           product ? product : "(none)", description ? description : "(none)");
    free(info);
    if (expectOther) {
        if (failures == 0) {
            printf("FAIL: %s passes as version %s, which it is not\n", BaseName(dll), version);
        }
        return failures == 0 ? 1 : 0;
    }
    return failures == 0 ? 0 : 1;
}
