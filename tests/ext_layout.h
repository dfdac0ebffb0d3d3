/* SPDX-License-Identifier: MIT */
/* The byte layout of the extended library's structs, as a C compiler of the
   host lays them out: every field's offset and size, and no byte of a struct
   that belongs to no field.  Shared by the Linux C host and the Windows
   hosts, so the 32-bit and 64-bit compilers are held to the same table. */
#ifndef QUANEL_EXT_LAYOUT_H
#define QUANEL_EXT_LAYOUT_H

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "quanel_ext.h"

/* Compares the layout the compiler gave the library's structs with offsets and sizes written down
   by hand, and prints a line for each mismatch. Each row of the field table pairs a field's
   compiled offset and size with the expected ones. One pass checks the rows singly, and a second
   adds up the rows of each struct, matched by the name before the dot, and compares the sum with
   the struct's sizeof. The second pass therefore relies on the spelling of the names and on every
   field having exactly one row. The function is static in a header, so each source file that
   includes it gets its own copy. */
struct ExtField {
    const char *name;
    /* Filled by offsetof and sizeof, so these two change with the compiler, its target and its
       packing options. */
    size_t offset, size;          /* as compiled */
    /* Literals from the table, the same for every compiler. A deliberate change to a struct has to
       be repeated here by hand. */
    size_t expectedOffset, expectedSize;
};

/* One row from a type and a field. The stringised name, such as "QuanelState.density", is more
   than a label: the coverage pass finds a struct's rows by the text before the dot. The null
   pointer is never followed, because sizeof does not evaluate its operand; it only gives access to
   the field's type without needing an object. */
#define EXT_FIELD(type, field, offset, size) \
    {#type "." #field, offsetof(type, field), sizeof(((type *)0)->field), offset, size}

/* Returns the number of faults and prints each one. */
static int ExtLayoutFaults(void) {
    /* Offsets start again at 0 for each struct. The 8-byte fields sit at multiples of 8 and the
       4-byte ones come last in even numbers, so a compiler that aligns double to 4 and one that
       aligns it to 8 can agree. In QuanelSaturationState the reserved field at 28 fills the last 4
       bytes; without it the size would be 28 under the first rule and 32 under the second. A new
       field needs its own row here, or its struct fails the coverage check. */
    static const struct ExtField fields[] = {
        EXT_FIELD(QuanelState, density, 0, 8),
        EXT_FIELD(QuanelState, saturationPressure, 8, 8),
        EXT_FIELD(QuanelState, spinodalPressure, 16, 8),
        EXT_FIELD(QuanelState, status, 24, 4),
        EXT_FIELD(QuanelState, phase, 28, 4),
        EXT_FIELD(QuanelState, inRange, 32, 4),
        EXT_FIELD(QuanelState, reserved, 36, 4),
        EXT_FIELD(QuanelSaturationState, pressure, 0, 8),
        EXT_FIELD(QuanelSaturationState, liquidDensity, 8, 8),
        EXT_FIELD(QuanelSaturationState, vapourDensity, 16, 8),
        EXT_FIELD(QuanelSaturationState, status, 24, 4),
        EXT_FIELD(QuanelSaturationState, reserved, 28, 4),
        EXT_FIELD(QuanelEquationInfo, name, 0, 48),
        EXT_FIELD(QuanelEquationInfo, formula, 48, 16),
        EXT_FIELD(QuanelEquationInfo, publication, 64, 192),
        EXT_FIELD(QuanelEquationInfo, minTemperature, 256, 8),
        EXT_FIELD(QuanelEquationInfo, maxTemperature, 264, 8),
        EXT_FIELD(QuanelEquationInfo, maxPressure, 272, 8),
        EXT_FIELD(QuanelEquationInfo, maxDensity, 280, 8),
        EXT_FIELD(QuanelEquationInfo, criticalTemperature, 288, 8),
        EXT_FIELD(QuanelEquationInfo, criticalPressure, 296, 8),
        EXT_FIELD(QuanelEquationInfo, criticalDensity, 304, 8),
        EXT_FIELD(QuanelEquationInfo, tripleTemperature, 312, 8),
        EXT_FIELD(QuanelEquationInfo, triplePressure, 320, 8),
        EXT_FIELD(QuanelEquationInfo, tripleDensity, 328, 8),
        EXT_FIELD(QuanelEquationInfo, molarMass, 336, 8),
        EXT_FIELD(QuanelEquationInfo, gasConstant, 344, 8),
        EXT_FIELD(QuanelEquationInfo, reducingTemperature, 352, 8),
        EXT_FIELD(QuanelEquationInfo, reducingDensity, 360, 8),
        EXT_FIELD(QuanelEquationInfo, ownCriticalTemperature, 368, 8),
        EXT_FIELD(QuanelEquationInfo, ownCriticalPressure, 376, 8),
        EXT_FIELD(QuanelEquationInfo, ownCriticalDensity, 384, 8),
        EXT_FIELD(QuanelEquationInfo, reservedValue, 392, 8),
        EXT_FIELD(QuanelEquationInfo, fluidCode, 400, 4),
        EXT_FIELD(QuanelEquationInfo, variantFlag, 404, 4),
        EXT_FIELD(QuanelEquationInfo, termCount, 408, 4),
        EXT_FIELD(QuanelEquationInfo, specialTermCount, 412, 4),
        EXT_FIELD(QuanelEquationInfo, status, 416, 4),
        EXT_FIELD(QuanelEquationInfo, reserved, 420, 4),
        EXT_FIELD(QuanelProperties, density, 0, 8),
        EXT_FIELD(QuanelProperties, massDensity, 8, 8),
        EXT_FIELD(QuanelProperties, compressibilityFactor, 16, 8),
        EXT_FIELD(QuanelProperties, densityTemperatureDerivative, 24, 8),
        EXT_FIELD(QuanelProperties, densityPressureDerivative, 32, 8),
        EXT_FIELD(QuanelProperties, isothermalCompressibility, 40, 8),
        EXT_FIELD(QuanelProperties, thermalExpansion, 48, 8),
        EXT_FIELD(QuanelProperties, pressureTemperatureDerivative, 56, 8),
        EXT_FIELD(QuanelProperties, lnFugacityCoefficient, 64, 8),
        EXT_FIELD(QuanelProperties, residualEnthalpy, 72, 8),
        EXT_FIELD(QuanelProperties, residualEntropy, 80, 8),
        EXT_FIELD(QuanelProperties, heatCapacityDifference, 88, 8),
        EXT_FIELD(QuanelProperties, equationUncertainty, 96, 8),
        EXT_FIELD(QuanelProperties, uncertaintyCoverage, 104, 8),
        EXT_FIELD(QuanelProperties, status, 112, 4),
        EXT_FIELD(QuanelProperties, phase, 116, 4),
        EXT_FIELD(QuanelProperties, inRange, 120, 4),
        EXT_FIELD(QuanelProperties, reserved, 124, 4),
        EXT_FIELD(QuanelThermoState, density, 0, 8),
        EXT_FIELD(QuanelThermoState, massDensity, 8, 8),
        EXT_FIELD(QuanelThermoState, compressibilityFactor, 16, 8),
        EXT_FIELD(QuanelThermoState, isochoricHeatCapacity, 24, 8),
        EXT_FIELD(QuanelThermoState, isobaricHeatCapacity, 32, 8),
        EXT_FIELD(QuanelThermoState, speedOfSound, 40, 8),
        EXT_FIELD(QuanelThermoState, enthalpy, 48, 8),
        EXT_FIELD(QuanelThermoState, entropy, 56, 8),
        EXT_FIELD(QuanelThermoState, internalEnergy, 64, 8),
        EXT_FIELD(QuanelThermoState, gibbsEnergy, 72, 8),
        EXT_FIELD(QuanelThermoState, jouleThomsonCoefficient, 80, 8),
        EXT_FIELD(QuanelThermoState, isentropicExponent, 88, 8),
        EXT_FIELD(QuanelThermoState, isothermalCompressibility, 96, 8),
        EXT_FIELD(QuanelThermoState, thermalExpansion, 104, 8),
        EXT_FIELD(QuanelThermoState, lnFugacityCoefficient, 112, 8),
        EXT_FIELD(QuanelThermoState, idealGasHeatCapacity, 120, 8),
        EXT_FIELD(QuanelThermoState, saturationPressure, 128, 8),
        EXT_FIELD(QuanelThermoState, equationUncertainty, 136, 8),
        EXT_FIELD(QuanelThermoState, uncertaintyCoverage, 144, 8),
        EXT_FIELD(QuanelThermoState, spinodalPressure, 152, 8),
        EXT_FIELD(QuanelThermoState, status, 160, 4),
        EXT_FIELD(QuanelThermoState, phase, 164, 4),
        EXT_FIELD(QuanelThermoState, inRange, 168, 4),
        EXT_FIELD(QuanelThermoState, branch, 172, 4),
        EXT_FIELD(QuanelMixtureState, density, 0, 8),
        EXT_FIELD(QuanelMixtureState, massDensity, 8, 8),
        EXT_FIELD(QuanelMixtureState, molarMass, 16, 8),
        EXT_FIELD(QuanelMixtureState, compressibilityFactor, 24, 8),
        EXT_FIELD(QuanelMixtureState, densityTemperatureDerivative, 32, 8),
        EXT_FIELD(QuanelMixtureState, densityPressureDerivative, 40, 8),
        EXT_FIELD(QuanelMixtureState, isothermalCompressibility, 48, 8),
        EXT_FIELD(QuanelMixtureState, thermalExpansion, 56, 8),
        EXT_FIELD(QuanelMixtureState, bubblePressure, 64, 8),
        EXT_FIELD(QuanelMixtureState, dewPressure, 72, 8),
        EXT_FIELD(QuanelMixtureState, lowerDewPressure, 80, 8),
        EXT_FIELD(QuanelMixtureState, upperBubblePressure, 88, 8),
        EXT_FIELD(QuanelMixtureState, status, 96, 4),
        EXT_FIELD(QuanelMixtureState, phase, 100, 4),
        EXT_FIELD(QuanelMixtureState, stable, 104, 4),
        EXT_FIELD(QuanelMixtureState, branch, 108, 4),
        EXT_FIELD(QuanelFlash, vapourFraction, 0, 8),
        EXT_FIELD(QuanelFlash, liquid, 8, 40),
        EXT_FIELD(QuanelFlash, vapour, 48, 40),
        EXT_FIELD(QuanelFlash, liquidDensity, 88, 8),
        EXT_FIELD(QuanelFlash, vapourDensity, 96, 8),
        EXT_FIELD(QuanelFlash, reservedValue, 104, 8),
        EXT_FIELD(QuanelFlash, status, 112, 4),
        EXT_FIELD(QuanelFlash, phaseCount, 116, 4),
        EXT_FIELD(QuanelEnvelopePoint, temperature, 0, 8),
        EXT_FIELD(QuanelEnvelopePoint, pressure, 8, 8),
        EXT_FIELD(QuanelEnvelopePoint, density, 16, 8),
        EXT_FIELD(QuanelEnvelopePoint, incipient, 24, 40),
        EXT_FIELD(QuanelEnvelopePoint, kind, 64, 4),
        EXT_FIELD(QuanelEnvelopePoint, reserved, 68, 4),
        EXT_FIELD(QuanelEnvelope, criticalTemperature, 0, 8),
        EXT_FIELD(QuanelEnvelope, criticalPressure, 8, 8),
        EXT_FIELD(QuanelEnvelope, criticalDensity, 16, 8),
        EXT_FIELD(QuanelEnvelope, cricondenbarTemperature, 24, 8),
        EXT_FIELD(QuanelEnvelope, cricondenbarPressure, 32, 8),
        EXT_FIELD(QuanelEnvelope, cricondenthermTemperature, 40, 8),
        EXT_FIELD(QuanelEnvelope, cricondenthermPressure, 48, 8),
        EXT_FIELD(QuanelEnvelope, reservedValue, 56, 8),
        EXT_FIELD(QuanelEnvelope, status, 64, 4),
        EXT_FIELD(QuanelEnvelope, pointCount, 68, 4),
    };
    /* Total sizes, which the field rows alone cannot check, since bytes after the last field shift
       no offset. A struct missing from this list has its fields checked but not its size or
       coverage. */
    static const struct {
        const char *name;
        /* The size as compiled, then the size written down by hand. */
        size_t size, expected;
    } structs[] = {
        {"QuanelState", sizeof(QuanelState), 40},
        {"QuanelSaturationState", sizeof(QuanelSaturationState), 32},
        {"QuanelEquationInfo", sizeof(QuanelEquationInfo), 424},
        {"QuanelProperties", sizeof(QuanelProperties), 128},
        {"QuanelThermoState", sizeof(QuanelThermoState), 176},
        {"QuanelMixtureState", sizeof(QuanelMixtureState), 112},
        {"QuanelFlash", sizeof(QuanelFlash), 120},
        {"QuanelEnvelopePoint", sizeof(QuanelEnvelopePoint), 72},
        {"QuanelEnvelope", sizeof(QuanelEnvelope), 72},
    };
    /* Counts failed rows, not separate causes: a field of the wrong size fails its own row and
       usually its struct's row too. */
    int faults = 0;
    /* The second pass uses i again for its inner loop, so its outer loop needs an index of its
       own. */
    size_t i, s;
    for (i = 0; i < sizeof fields / sizeof fields[0]; ++i) {
        const struct ExtField *f = &fields[i];
        if (f->offset != f->expectedOffset || f->size != f->expectedSize) {
            /* The casts make the arguments match %u, as size_t can be wider than unsigned. The
               values here are at most a few hundred bytes, so nothing is lost. */
            printf("FAIL: %s at offset %u size %u, expected offset %u size %u\n", f->name, (unsigned)f->offset,
                   (unsigned)f->size, (unsigned)f->expectedOffset, (unsigned)f->expectedSize);
            ++faults;
        }
    }
    /* No hidden padding: the fields of each struct cover its size exactly. */
    for (s = 0; s < sizeof structs / sizeof structs[0]; ++s) {
        /* Starts from zero for each struct. For QuanelState the rows add 3 * 8 + 4 * 4 = 40, its
           full size. */
        size_t covered = 0;
        for (i = 0; i < sizeof fields / sizeof fields[0]; ++i) {
            const char *n = fields[i].name;
            size_t length = 0;
            while (structs[s].name[length] != '\0') ++length;
            /* The dot test keeps apart structs whose names begin alike. "QuanelEnvelope" is also
               the start of "QuanelEnvelopePoint.kind", but the character after it there is 'P'.
               Without the test QuanelEnvelope would be credited with 72 + 72 = 144 bytes. Reading
               n[length] stays inside the string, because strncmp has just matched that many
               characters. */
            if (strncmp(n, structs[s].name, length) == 0 && n[length] == '.') covered += fields[i].size;
        }
        /* A covered sum that is too small means padding or a field without a row; one that is too
           large means a row entered twice. */
        if (structs[s].size != structs[s].expected || covered != structs[s].size) {
            printf("FAIL: %s is %u bytes, its fields %u, expected %u\n", structs[s].name, (unsigned)structs[s].size,
                   (unsigned)covered, (unsigned)structs[s].expected);
            ++faults;
        }
    }
    return faults;
}

#endif
