/* SPDX-License-Identifier: MIT */
/* One call of the DLL's function through a thunk that records what the
   callee did to the machine state the calling convention protects. */
#ifndef QUANEL_CALL_THUNK_H
#define QUANEL_CALL_THUNK_H

#include <stddef.h>
#include <stdint.h>

/* The argument block as the caller lays it out. */
struct CallArguments {
    double temperature;
    double pressure;
    uint32_t fluidSlot;
    uint32_t variantSlot;
};

/* Filled by the thunk; offsets are fixed because the assembly uses them. */
struct CallReport {
    uint32_t controlBefore; /* x87 control word (low 16 bits) */
    uint32_t controlAfter;
    uint32_t mxcsrBefore;
    uint32_t mxcsrAfter;
    uint32_t statusAfter;   /* x87 status word after the call (low 16 bits) */
    int32_t stackDelta;     /* stack pointer after the call minus before pushing the arguments */
    uint32_t registersChanged; /* bit per callee-saved register that did not survive */
    uint32_t statusBefore;  /* x87 status word before the call (low 16 bits) */
    uint8_t x87Environment[28]; /* FNSTENV image after the call: tag word at byte 8 */
    uint32_t reserved2;
    double result;
};

#define REPORT_OFFSETS_OK                                                                    \
    (offsetof(struct CallReport, controlAfter) == 4 && offsetof(struct CallReport, mxcsrAfter) == 12 && \
     offsetof(struct CallReport, statusAfter) == 16 && offsetof(struct CallReport, stackDelta) == 20 &&  \
     offsetof(struct CallReport, registersChanged) == 24 && offsetof(struct CallReport, statusBefore) == 28 &&                                  \
     offsetof(struct CallReport, x87Environment) == 32 && offsetof(struct CallReport, result) == 64)

/* Calls function(temperature, pressure, fluidSlot, variantSlot) with the
   platform's convention for the DLL (stdcall on 32-bit Windows, the x64
   convention on 64-bit) and fills the report. */
typedef void (*AnyFunction)(void);
void CheckedCall(AnyFunction function, const struct CallArguments* arguments, struct CallReport* report);

#endif
