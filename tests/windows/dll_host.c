/* SPDX-License-Identifier: MIT */
/* A Windows host of quanel.dll, as VBA, LabVIEW, Delphi or ctypes would load
   it: LoadLibrary, GetProcAddress, and every call through an assembly thunk
   that checks the calling convention (call_thunk_*.S).
     dll_host exports DLL             names, ordinals, nothing else exported
     dll_host table DLL RESULTS BITS  the state table against the Linux build,
                                      caller's x87 precision BITS (53 or 64)
     dll_host traps DLL               a caller with exceptions unmasked
     dll_host runtime                 accuracy of the C runtime's pow, exp, log
   Exit status 0 when every check holds. */
#include <math.h>

#include "call_thunk.h"
#include "host_support.h"

static const uint16_t kControl64 = 0x037F; /* all masked, 64-bit precision, nearest */
static const uint16_t kControl53 = 0x027F; /* the same at 53-bit precision (MSVC's default) */
static const uint32_t kMxcsrDefault = 0x1F80;

static void ClearX87Flags(void) { __asm__ __volatile__("fnclex"); }

/* Sets x87 exception flags (masked ones, so nothing traps). */
static void RaiseX87Flags(uint16_t flags) {
    unsigned char image[28];
    __asm__ __volatile__("fnstenv %0" : "=m"(image));
    image[4] = (unsigned char)(image[4] | flags);
    __asm__ __volatile__("fldenv %0" : : "m"(image));
}

#if DLL_BITS == 32
#define QUANEL_TEST_STDCALL __stdcall
static double __cdecl WrongConvention(double t, double p, uint32_t code, uint32_t flag) {
    return t + p + (double)(code & 0xFF) + (double)(flag & 0xFF);
}
#else
#define QUANEL_TEST_STDCALL
#endif

static AnyFunction Plain(HMODULE module) {
    FARPROC f = GetProcAddress(module, "QuanelLiquidDensity");
    if (!f) {
        printf("FAIL: QuanelLiquidDensity not found\n");
        exit(1);
    }
    return (AnyFunction)f;
}

/* One call through the thunk, with every per-call check. */
static double Call(AnyFunction function, double t, double p, uint32_t fluidSlot, uint32_t variantSlot) {
    struct CallArguments arguments = {t, p, fluidSlot, variantSlot};
    struct CallReport report;
    memset(&report, 0, sizeof report);
    report.result = NAN;
    CheckedCall(function, &arguments, &report);
    const unsigned status = report.statusAfter & 0xFFFF;
    const unsigned top = (status >> 11) & 7;
    const unsigned tags = (unsigned)report.x87Environment[8] | ((unsigned)report.x87Environment[9] << 8);
    CHECK(report.stackDelta == 0, "T=%g P=%g: stack off by %ld bytes", t, p, (long)report.stackDelta);
    CHECK(report.registersChanged == 0, "T=%g P=%g: callee-saved registers changed, mask 0x%lx", t, p,
          (unsigned long)report.registersChanged);
    CHECK((report.controlBefore & 0xFFFF) == (report.controlAfter & 0xFFFF), "T=%g P=%g: control word 0x%lx -> 0x%lx",
          t, p, (unsigned long)report.controlBefore & 0xFFFF, (unsigned long)report.controlAfter & 0xFFFF);
    CHECK((report.statusBefore & 0xFF) == (report.statusAfter & 0xFF), "T=%g P=%g: x87 flags 0x%02lx -> 0x%02lx", t,
          p, (unsigned long)report.statusBefore & 0xFF, (unsigned long)report.statusAfter & 0xFF);
    CHECK(report.mxcsrBefore == report.mxcsrAfter, "T=%g P=%g: MXCSR 0x%lx -> 0x%lx", t, p,
          (unsigned long)report.mxcsrBefore, (unsigned long)report.mxcsrAfter);
#if DLL_BITS == 32
    /* stdcall returns the double in st(0): exactly one register in use. */
    CHECK(top == 7 && (tags & 0x3FFF) == 0x3FFF && (tags >> 14) != 3,
          "T=%g P=%g: x87 stack after the call: TOP %u, tag word 0x%04x (one value expected)", t, p, top, tags);
#else
    CHECK(top == 0 && tags == 0xFFFF, "T=%g P=%g: x87 stack not empty: TOP %u, tag word 0x%04x", t, p, top, tags);
#endif
    return report.result;
}

/* The thunk itself: a function with the right convention passes every
   check, and (32-bit) a cdecl one, which leaves its arguments on the stack,
   is caught. */
static double QUANEL_TEST_STDCALL RightConvention(double t, double p, uint32_t code, uint32_t flag) {
    return t + p + (double)(code & 0xFF) + (double)(flag & 0xFF);
}

static void ThunkSelfCheck(void) {
    CHECK(Call((AnyFunction)RightConvention, 1.5, 2.0, 0xFFFFFF01u, 0xFFFFFF02u) == 6.5,
          "thunk: result of a well-behaved function");
#if DLL_BITS == 32
    struct CallArguments arguments = {1.5, 2.0, 1, 2};
    struct CallReport report;
    memset(&report, 0, sizeof report);
    CheckedCall((AnyFunction)WrongConvention, &arguments, &report);
    CHECK(report.stackDelta == -24, "thunk: a cdecl function left %ld bytes, -24 expected", (long)report.stackDelta);
#endif
}

/* The export directory as the loader sees it. */
static int Exports(const char* path) {
    ThunkSelfCheck();
    HMODULE module = Load(path);
    const IMAGE_EXPORT_DIRECTORY* exports = ExportDirectory(module);
    const unsigned expected = DLL_BITS == 32 ? 2 : 1;
    printf("%u-bit quanel.dll: ordinal base %lu, %lu functions, %lu names:", DLL_BITS, (unsigned long)exports->Base,
           (unsigned long)exports->NumberOfFunctions, (unsigned long)exports->NumberOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) printf(" %s", ExportName(module, exports, i));
    printf("\n");
    CHECK(exports->Base == 1, "ordinal base %lu", (unsigned long)exports->Base);
    CHECK(exports->NumberOfFunctions == expected && exports->NumberOfNames == expected,
          "%lu functions and %lu names exported, %u expected", (unsigned long)exports->NumberOfFunctions,
          (unsigned long)exports->NumberOfNames, expected);

    AnyFunction plain = Plain(module);
    AnyFunction first = (AnyFunction)GetProcAddress(module, (LPCSTR)(uintptr_t)1);
    CHECK(first == plain, "ordinal 1 is not QuanelLiquidDensity");
#if DLL_BITS == 32
    AnyFunction decorated = (AnyFunction)GetProcAddress(module, "_QuanelLiquidDensity@24");
    AnyFunction second = (AnyFunction)GetProcAddress(module, (LPCSTR)(uintptr_t)2);
    CHECK(decorated == plain, "_QuanelLiquidDensity@24 is not at the address of QuanelLiquidDensity");
    CHECK(second == plain, "ordinal 2 is not QuanelLiquidDensity");
    CHECK(GetProcAddress(module, (LPCSTR)(uintptr_t)3) == NULL, "an export at ordinal 3");
    CHECK(GetProcAddress(module, "QuanelLiquidDensity@24") == NULL, "QuanelLiquidDensity@24 exported");
#else
    CHECK(GetProcAddress(module, (LPCSTR)(uintptr_t)2) == NULL, "an export at ordinal 2");
    CHECK(GetProcAddress(module, "_QuanelLiquidDensity@24") == NULL, "_QuanelLiquidDensity@24 exported");
#endif
    /* A call through each name; the example state of the README. */
    SetControl(kControl64);
    const double density = Call(plain, 250.0, 5000.0, 0, 0);
    printf("QuanelLiquidDensity(250, 5000, 0, 0) = %.17g\n", density);
    CHECK(fabs(density - 24.0596) < 1e-3, "example state gives %.17g", density);
#if DLL_BITS == 32
    CHECK(Bits(Call(decorated, 250.0, 5000.0, 0, 0)) == Bits(density), "decorated name gives another result");
#endif
    return failures;
}

struct Statistic {
    double largest;
    char where[160];
    int count;
    int identical;
};

static void Note(struct Statistic* s, double difference, uint64_t dllBits, uint64_t linuxBits, const char* what) {
    ++s->count;
    if (dllBits == linuxBits) ++s->identical;
    if (s->count == 1 || difference > s->largest) {
        s->largest = difference;
        snprintf(s->where, sizeof s->where, "%s", what);
    }
}

static int Table(const char* path, const char* resultsPath, int precisionBits) {
    HMODULE module = Load(path);
    AnyFunction plain = Plain(module);
#if DLL_BITS == 32
    AnyFunction other = (AnyFunction)GetProcAddress(module, "_QuanelLiquidDensity@24");
#else
    AnyFunction other = plain;
#endif
    FILE* in = fopen(resultsPath, "r");
    if (!in) {
        printf("FAIL: cannot open %s\n", resultsPath);
        return 1;
    }
    const uint16_t control = precisionBits == 53 ? kControl53 : kControl64;
    struct Statistic regular = {0}, nearCritical = {0}, edge = {0};
    int nanStates = 0, edgeStates = 0, edgeMismatches = 0;
    char line[512];
    if (!fgets(line, sizeof line, in)) return 1;
    while (fgets(line, sizeof line, in)) {
        struct ResultRow row;
        if (!ParseResultRow(line, &row)) return 1;
        const unsigned code = row.code, flag = row.flag;
        const double t = row.t, p = row.p, expected = row.density;
        const uint64_t dBits = row.densityBits;
        const char* kind = row.kind;
        SetControl(control);
        SetMxcsr(kMxcsrDefault);
        const double density = Call(plain, t, p, code, flag);
        /* The other name, with the upper bytes of both slots set. */
        const double again = Call(other, t, p, code | 0xA5C3E100u, flag ? (flag | 0x7F000000u) : 0x5A5A5A00u);
        CHECK(Bits(again) == Bits(density), "fluid %u flag %u T=%.17g P=%.17g: %.17g, with upper bytes %.17g", code,
              flag, t, p, density, again);
        char what[160];
        snprintf(what, sizeof what, "fluid %u flag %u T=%.17g K P=%.17g kPa: DLL %.17g Linux %.17g", code, flag, t,
                 p, density, expected);
        const int isEdge = strcmp(kind, "nan-edge") == 0;
        edgeStates += isEdge;
        if (isnan(expected) || isnan(density)) {
            nanStates += isnan(expected) != 0;
            if (isEdge) {
                if (!isnan(expected) != !isnan(density)) {
                    ++edgeMismatches;
                    printf("nan-edge mismatch: %s\n", what);
                }
            } else {
                CHECK(isnan(expected) && isnan(density), "NaN on one side only: %s", what);
            }
            continue;
        }
        const double difference = expected == 0.0 ? fabs(density) : fabs(density - expected) / fabs(expected);
        if (strcmp(kind, "near-critical") == 0) {
            Note(&nearCritical, difference, Bits(density), dBits, what);
        } else if (isEdge) {
            Note(&edge, difference, Bits(density), dBits, what);
        } else {
            Note(&regular, difference, Bits(density), dBits, what);
            CHECK(difference <= 1e-12, "relative difference %.3g: %s", difference, what);
        }
    }
    fclose(in);
    printf("%u-bit DLL, caller at %d-bit x87 precision, against the Linux build:\n", DLL_BITS, precisionBits);
    printf("  %d states: %d bit-identical, largest relative difference %.3g (%s)\n", regular.count, regular.identical,
           regular.largest, regular.where);
    printf("  %d near-critical states: %d bit-identical, largest relative difference %.3g (%s)\n",
           nearCritical.count, nearCritical.identical, nearCritical.largest, nearCritical.where);
    printf("  %d states at the edge of a NaN region: %d on the other side of it; of the %d with a density on both sides,"
           " %d bit-identical, largest relative difference %.3g (%s)\n",
           edgeStates, edgeMismatches, edge.count, edge.identical, edge.largest, edge.where);
    printf("  %d NaN states agree\n", nanStates);
    return failures;
}

/* A host that unmasks invalid, divide-by-zero and overflow (as Delphi
   programs do), rounds upward and has a flag pending: states whose
   computation raises those exceptions inside the library must neither trap
   nor change the result, the control words or the flags. */
static int Traps(const char* path) {
    AnyFunction plain = Plain(Load(path));
    static const struct {
        double t, p;
        uint32_t code, flag;
    } states[] = {
        {1e300, 1e5, 0, 0},  {1e308, 1.0, 1, 0},   {1e-300, 1e5, 1, 0},       {304.1282, 7377.3, 0, 0},
        {250.0, 5000.0, 0, 0}, {300.0, 1.0, 0, 0}, {126.192, 3395.8, 1, 1}, {1e5, 1e5, 2, 0},
    };
    AddVectoredExceptionHandler(1, ReportTrap);
    const uint16_t unmaskedControls[] = {0x0372, 0x0272}; /* IM, ZM, OM unmasked; 64 and 53 bits */
    const uint32_t unmaskedMxcsr = 0x4000 | (0x1F80 & ~0x0680u) | 0x20; /* round up, IM ZM OM unmasked, PE set */
    for (size_t i = 0; i < sizeof states / sizeof states[0]; ++i) {
        SetControl(kControl64);
        SetMxcsr(kMxcsrDefault);
        const double quiet = Call(plain, states[i].t, states[i].p, states[i].code, states[i].flag);
        for (int c = 0; c < 4; ++c) {
            /* Without and with x87 flags of the caller's own pending. */
            ClearX87Flags();
            if (c >= 2) RaiseX87Flags(0x30); /* precision, underflow */
            SetControl(unmaskedControls[c % 2]);
            SetMxcsr(unmaskedMxcsr);
            const double loud = Call(plain, states[i].t, states[i].p, states[i].code, states[i].flag);
            SetMxcsr(kMxcsrDefault);
            SetControl(kControl64);
            ClearX87Flags();
            CHECK(Bits(loud) == Bits(quiet), "T=%g P=%g: %.17g with exceptions unmasked, %.17g masked", states[i].t,
                  states[i].p, loud, quiet);
        }
    }
    printf("%u-bit DLL: %u states with invalid, divide-by-zero and overflow unmasked: no trap\n", DLL_BITS,
           (unsigned)(sizeof states / sizeof states[0]));
    return failures;
}

/* Units in the last place between a double and a reference. */
static double Ulps(double value, long double reference) {
    const double r = (double)reference;
    if (r == 0.0) return value == 0.0 ? 0.0 : INFINITY;
    const double ulp = nextafter(fabs(r), INFINITY) - fabs(r);
    return (double)(fabsl((long double)value - reference) / ulp);
}

static long double WholePower(long double x, int n) {
    long double r = 1.0L;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

/* The accuracy of the C runtime linked into these programs and the DLL,
   against references computed in 64-bit x87 precision. */
static int Runtime(void) {
    static const int whole[] = {2, 3, 5, 6};
    const uint16_t controls[] = {kControl53, kControl64};
    for (int c = 0; c < 2; ++c) {
        double worstWhole[4] = {0}, worstPow = 0, worstExp = 0, worstLog = 0;
        uint32_t state = 12345;
        for (int i = 0; i < 100000; ++i) {
            state = state * 1664525u + 1013904223u;
            const double u = (state >> 8) * (1.0 / 16777216.0);
            const double x = 0.05 + 3.0 * u;   /* reduced densities and brackets */
            const double y = 0.3 + 4.0 * u * u; /* a fractional exponent */
            const double z = -30.0 + 60.0 * u;
            double value[7];
            SetControl(controls[c]);
            for (int k = 0; k < 4; ++k) value[k] = pow(x, (double)whole[k]);
            value[4] = pow(x, y);
            value[5] = exp(z);
            value[6] = log(x);
            SetControl(kControl64);
            for (int k = 0; k < 4; ++k) {
                const double e = Ulps(value[k], WholePower(x, whole[k]));
                if (e > worstWhole[k]) worstWhole[k] = e;
            }
            double e = Ulps(value[4], expl((long double)y * logl((long double)x)));
            if (e > worstPow) worstPow = e;
            e = Ulps(value[5], expl((long double)z));
            if (e > worstExp) worstExp = e;
            e = Ulps(value[6], logl((long double)x));
            if (e > worstLog) worstLog = e;
        }
        printf("%u-bit C runtime at %d-bit x87 precision, largest error in units in the last place:\n", DLL_BITS,
               c == 0 ? 53 : 64);
        printf("  pow(x, 2) %.2f  pow(x, 3) %.2f  pow(x, 5) %.2f  pow(x, 6) %.2f  pow(x, y) %.2f  exp %.2f  log %.2f\n",
               worstWhole[0], worstWhole[1], worstWhole[2], worstWhole[3], worstPow, worstExp, worstLog);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (!REPORT_OFFSETS_OK) {
        printf("FAIL: CallReport layout\n");
        return 1;
    }
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc == 3 && strcmp(argv[1], "exports") == 0) return Exports(argv[2]) != 0;
    if (argc == 5 && strcmp(argv[1], "table") == 0) return Table(argv[2], argv[3], atoi(argv[4])) != 0;
    if (argc == 3 && strcmp(argv[1], "traps") == 0) return Traps(argv[2]) != 0;
    if (argc == 2 && strcmp(argv[1], "runtime") == 0) return Runtime();
    printf("usage: dll_host exports DLL | table DLL RESULTS 53|64 | traps DLL | runtime\n");
    return 2;
}
