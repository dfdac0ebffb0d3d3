/* SPDX-License-Identifier: MIT */
/* A Windows host of quanel-ext.dll, loaded as a host program loads it
   (LoadLibrary, GetProcAddress), beside quanel.dll:
     ext_host exports EXT_DLL                  its names, nothing else, no
                                               classic name; the structs' layout;
                                               the property calls answer
     ext_host table EXT_DLL DLL RESULTS        every state of the state table:
                                               single and array calls (threads
                                               0, 1, 2, 7) with the bits of
                                               quanel.dll, and against the Linux
                                               build as quanel.dll is
     ext_host threads EXT_DLL                  large threaded array calls, also
                                               from several host threads at once
     ext_host traps EXT_DLL                    a caller with exceptions unmasked
   Exit status 0 when every check holds. */
#include <math.h>

#include "../ext_layout.h"
#include "host_support.h"
#include "quanel_ext.h"

/* Tests a DLL purely through function pointers: each mode loads it, compares what its calls return
   and prints the failures. LoadExt turns the name list into a struct of typed pointers, which
   every mode then uses. The central method is comparison by bits: one way of calling gives the
   reference, and array, threaded or unmasked calls have to reproduce it exactly. The table mode
   first sorts the result file into one static group per equation, and the threads mode first fills
   static inputs and a one-thread reference. Failures gather in a shared counter, which each mode
   returns and main turns into the exit status. */
typedef double(QUANEL_CALL *ClassicFunction)(double, double, uint32_t, uint32_t);
typedef int32_t(QUANEL_CALL *StateFunction)(double, double, uint32_t, uint32_t, QuanelState *);
/* The array calls share a shape: the element count comes first and the requested thread count
   last, with a 64-bit return that the checks compare with the number of elements having a result. */
typedef int64_t(QUANEL_CALL *StatesFunction)(int64_t, const double *, const double *, uint32_t, uint32_t,
                                              QuanelState *, int32_t);
typedef int64_t(QUANEL_CALL *DensitiesFunction)(int64_t, const double *, const double *, uint32_t, uint32_t,
                                                 double *, int32_t);
typedef int32_t(QUANEL_CALL *SaturationFunction)(double, uint32_t, uint32_t, QuanelSaturationState *);
/* Gives two results, the temperature through the double pointer and the full saturation state
   through the struct. */
typedef int32_t(QUANEL_CALL *SaturationTemperatureFunction)(double, uint32_t, uint32_t, double *,
                                                             QuanelSaturationState *);
typedef int32_t(QUANEL_CALL *EquationFunction)(uint32_t, uint32_t, QuanelEquationInfo *);
typedef const char *(QUANEL_CALL *TextFunction)(int32_t);
typedef const char *(QUANEL_CALL *VersionFunction)(void);
typedef int32_t(QUANEL_CALL *PropertiesFunction)(double, double, uint32_t, uint32_t, QuanelProperties *);
typedef int64_t(QUANEL_CALL *PropertiesArrayFunction)(int64_t, const double *, const double *, uint32_t, uint32_t,
                                                       QuanelProperties *, int32_t);
/* Returns the value itself and no status, so the checks judge this call by its number alone. */
typedef double(QUANEL_CALL *EnthalpyFunction)(double, uint32_t, uint32_t);
typedef double(QUANEL_CALL *InputUncertaintyFunction)(double, double, uint32_t, uint32_t, double, double);
typedef int64_t(QUANEL_CALL *SaturationArrayFunction)(int64_t, const double *, uint32_t, uint32_t,
                                                       QuanelSaturationState *, int32_t);
typedef int64_t(QUANEL_CALL *SaturationTemperatureArrayFunction)(int64_t, const double *, uint32_t, uint32_t,
                                                                  double *, QuanelSaturationState *, int32_t);
typedef int64_t(QUANEL_CALL *EnthalpyArrayFunction)(int64_t, const double *, uint32_t, uint32_t, double *, int32_t);
typedef int32_t(QUANEL_CALL *ThermoFunction)(double, double, uint32_t, uint32_t, int32_t, QuanelThermoState *);
typedef int64_t(QUANEL_CALL *ThermoArrayFunction)(int64_t, const double *, const double *, uint32_t, uint32_t,
                                                   int32_t, QuanelThermoState *, int32_t);
typedef int32_t(QUANEL_CALL *SaturationThermoFunction)(double, uint32_t, uint32_t, QuanelThermoState *,
                                                        QuanelThermoState *);
/* The integer after the composition is the capacity of the point array. The number of points
   stored comes back in the last struct. */
typedef int32_t(QUANEL_CALL *EnvelopeFunction)(const double *, int32_t, QuanelEnvelopePoint *, QuanelEnvelope *);
typedef int32_t(QUANEL_CALL *MixtureFunction)(double, double, const double *, int32_t, QuanelMixtureState *);
typedef int64_t(QUANEL_CALL *MixtureArrayFunction)(int64_t, const double *, const double *, const double *, int32_t,
                                                    int32_t, QuanelMixtureState *, int32_t);
typedef int64_t(QUANEL_CALL *MixtureDensitiesFunction)(int64_t, const double *, const double *, const double *,
                                                        int32_t, int32_t, double *, int32_t);
/* One type serves four calls. The first argument is a temperature or a pressure, and the outputs
   are the other of the two and the composition of the phase that forms. */
typedef int32_t(QUANEL_CALL *SaturationPointFunction)(double, const double *, double *, double *);
typedef int32_t(QUANEL_CALL *FlashFunction)(double, double, const double *, QuanelFlash *);
typedef int64_t(QUANEL_CALL *FlashArrayFunction)(int64_t, const double *, const double *, const double *, int32_t,
                                                  QuanelFlash *, int32_t);

/* Typed entry points of the loaded DLL, filled completely by LoadExt or not at all, because a
   missing name ends the process. The pointers stay valid only while the module stays loaded, and
   nothing here unloads it. */
struct Ext {
    StateFunction state;
    StatesFunction states;
    DensitiesFunction densities;
    SaturationFunction saturation;
    EquationFunction equation;
    TextFunction statusText;
    TextFunction phaseText;
    VersionFunction version;
    SaturationTemperatureFunction saturationTemperature;
    PropertiesFunction properties;
    PropertiesArrayFunction propertiesArray;
    EnthalpyFunction vaporisationEnthalpy;
    InputUncertaintyFunction inputUncertainty;
    SaturationArrayFunction saturationArray;
    SaturationTemperatureArrayFunction saturationTemperatureArray;
    EnthalpyArrayFunction vaporisationEnthalpyArray;
    ThermoFunction thermo;
    ThermoArrayFunction thermoArray;
    SaturationThermoFunction saturationThermo;
    MixtureFunction mixture;
    MixtureArrayFunction mixtureArray;
    MixtureDensitiesFunction mixtureDensities;
    EnvelopeFunction envelope;
    SaturationPointFunction saturationPoint[4]; /* bubble, dew at T; bubble, dew at P */
    FlashFunction flash;
    FlashArrayFunction flashArray;
};

#define EXT_NAMES 29
/* The order matters: LoadExt picks names by index and kOrdinals runs parallel to this list. The
   four saturation point names have to stay together from index 22, in the order of Ext's
   saturationPoint array. A name inserted in the middle shifts every later index. */
static const char *const kNames[EXT_NAMES] = {
    "QuanelLiquidState",           "QuanelLiquidStates",         "QuanelDensities",
    "QuanelSaturation",            "QuanelEquation",             "QuanelStatusText",
    "QuanelPhaseText",             "QuanelExtVersion",           "QuanelSaturationTemperature",
    "QuanelLiquidProperties",      "QuanelLiquidPropertiesArray", "QuanelVaporisationEnthalpy",
    "QuanelInputUncertainty",      "QuanelSaturationArray",      "QuanelSaturationTemperatureArray",
    "QuanelVaporisationEnthalpyArray", "QuanelThermo",               "QuanelThermoArray",
    "QuanelSaturationThermo",      "QuanelMixture",              "QuanelMixtureArray",
    "QuanelMixtureDensities",      "QuanelBubblePoint",          "QuanelDewPoint",
    "QuanelBubbleTemperature",     "QuanelDewTemperature",       "QuanelFlashTP",
    "QuanelFlashArray",             "QuanelPhaseEnvelope"};
/* Each name's ordinal (the .def files'), the highest the count of the
   export table's functions. */
static const int kOrdinals[EXT_NAMES] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                         16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
/* Kept apart from EXT_NAMES because the export table's function count covers every slot up to the
   highest ordinal. With a gap in the ordinals it would be larger than the number of names. */
#define EXT_HIGHEST_ORDINAL 29

/* Ends the process when the name is missing, so callers use the result without a null test. */
static FARPROC Find(HMODULE module, const char *name) {
    FARPROC f = GetProcAddress(module, name);
    if (!f) {
        printf("FAIL: %s not found\n", name);
        exit(1);
    }
    return f;
}

/* Function pointers of different types convert through FARPROC's. */
#define AS(type, f) ((type)(void (*)(void))(f))

/* Binds each member to its name by position in kNames. The casts switch off type checking, so a
   wrong index or type would compile and then call a function with the wrong arguments. */
static struct Ext LoadExt(const char *path) {
    HMODULE module = Load(path);
    struct Ext e;
    e.state = AS(StateFunction, Find(module, kNames[0]));
    e.states = AS(StatesFunction, Find(module, kNames[1]));
    e.densities = AS(DensitiesFunction, Find(module, kNames[2]));
    e.saturation = AS(SaturationFunction, Find(module, kNames[3]));
    e.equation = AS(EquationFunction, Find(module, kNames[4]));
    e.statusText = AS(TextFunction, Find(module, kNames[5]));
    e.phaseText = AS(TextFunction, Find(module, kNames[6]));
    e.version = AS(VersionFunction, Find(module, kNames[7]));
    e.saturationTemperature = AS(SaturationTemperatureFunction, Find(module, kNames[8]));
    e.properties = AS(PropertiesFunction, Find(module, kNames[9]));
    e.propertiesArray = AS(PropertiesArrayFunction, Find(module, kNames[10]));
    e.vaporisationEnthalpy = AS(EnthalpyFunction, Find(module, kNames[11]));
    e.inputUncertainty = AS(InputUncertaintyFunction, Find(module, kNames[12]));
    e.saturationArray = AS(SaturationArrayFunction, Find(module, kNames[13]));
    e.saturationTemperatureArray = AS(SaturationTemperatureArrayFunction, Find(module, kNames[14]));
    e.vaporisationEnthalpyArray = AS(EnthalpyArrayFunction, Find(module, kNames[15]));
    e.thermo = AS(ThermoFunction, Find(module, kNames[16]));
    e.thermoArray = AS(ThermoArrayFunction, Find(module, kNames[17]));
    e.saturationThermo = AS(SaturationThermoFunction, Find(module, kNames[18]));
    e.mixture = AS(MixtureFunction, Find(module, kNames[19]));
    e.mixtureArray = AS(MixtureArrayFunction, Find(module, kNames[20]));
    e.mixtureDensities = AS(MixtureDensitiesFunction, Find(module, kNames[21]));
    /* Indexes 22 to 25 are the bubble and dew points followed by the bubble and dew temperatures,
       so saturationPoint[1] is QuanelDewPoint. */
    for (int k = 0; k < 4; ++k) e.saturationPoint[k] = AS(SaturationPointFunction, Find(module, kNames[22 + k]));
    e.flash = AS(FlashFunction, Find(module, kNames[26]));
    e.flashArray = AS(FlashArrayFunction, Find(module, kNames[27]));
    e.envelope = AS(EnvelopeFunction, Find(module, kNames[28]));
    return e;
}

/* The export directory as the loader sees it, and the layout as this
   compiler lays the structs out. */
static int Exports(const char *path) {
    /* Layout faults go into the same counter that CHECK failures reach the caller through. They
       come first because every later check reads struct members at the offsets this compiler
       chose. */
    failures += ExtLayoutFaults();
    HMODULE module = Load(path);
    const IMAGE_EXPORT_DIRECTORY *exports = ExportDirectory(module);
    printf("%u-bit quanel-ext.dll: ordinal base %lu, %lu functions, %lu names:", DLL_BITS,
           (unsigned long)exports->Base, (unsigned long)exports->NumberOfFunctions,
           (unsigned long)exports->NumberOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char *name = ExportName(module, exports, i);
        printf(" %s", name);
        /* A substring search also catches a decorated form such as _QuanelLiquidDensity@24. */
        CHECK(strstr(name, "QuanelLiquidDensity") == NULL, "exports %s", name);
        int known = 0;
        /* The scan over all known names catches an extra export. The loop over kNames further down
           covers the other direction, a name that is missing. */
        for (int k = 0; k < EXT_NAMES; ++k) known |= strcmp(name, kNames[k]) == 0;
        CHECK(known, "exports %s, which is not one of its functions", name);
    }
    printf("\n");
    CHECK(exports->NumberOfFunctions == EXT_HIGHEST_ORDINAL && exports->NumberOfNames == EXT_NAMES,
          "%lu functions, %lu names; %d and %d expected", (unsigned long)exports->NumberOfFunctions,
          (unsigned long)exports->NumberOfNames, EXT_HIGHEST_ORDINAL, EXT_NAMES);
    for (int k = 0; k < EXT_NAMES; ++k) {
        FARPROC byName = GetProcAddress(module, kNames[k]);
        /* GetProcAddress takes an ordinal in place of the name when the pointer's value fits in
           the low word. The null test is needed because two failed lookups would compare equal. */
        CHECK(byName != NULL && byName == GetProcAddress(module, (LPCSTR)(uintptr_t)kOrdinals[k]),
              "%s is not ordinal %d", kNames[k], kOrdinals[k]);
    }
    CHECK(GetProcAddress(module, "QuanelLiquidDensity") == NULL, "QuanelLiquidDensity exported");
    /* The 28 is the stdcall argument size on 32-bit Windows: two doubles (16 bytes), two 32-bit
       slots (8) and a pointer (4). */
    CHECK(GetProcAddress(module, "_QuanelLiquidState@28") == NULL, "a decorated name exported");

    /* Comes after the name checks on purpose: LoadExt stops at the first missing name, while the
       loop above reports each one. */
    struct Ext e = LoadExt(path);
    QuanelState s;
    CHECK(e.state(250.0, 5000.0, 0, 0, &s) == QUANEL_STATUS_OK && fabs(s.density - 24.0596) < 1e-3,
          "example state: status %d, density %.17g", (int)s.status, s.density);
    QuanelEquationInfo info;
    /* Besides the texts, the call has to echo the code and flag it was asked for, which shows that
       the two arguments were not swapped. */
    CHECK(e.equation(3, 1, &info) == QUANEL_STATUS_OK && strcmp(info.name, "OxygenGerg") == 0 &&
              strcmp(info.formula, "O2") == 0 && info.fluidCode == 3 && info.variantFlag == 1,
          "equation 3/1: '%s' '%s'", info.name, info.formula);
    /* The saturation temperature at the saturation pressure of 250 K. */
    QuanelSaturationState at250, back;
    double t250 = 0.0;
    /* A round trip: 250 K gives a pressure, and that pressure has to give 250 K back. The && order
       matters, since the second call reads the pressure written by the first. */
    CHECK(e.saturation(250.0, 0, 0, &at250) == QUANEL_STATUS_OK &&
              e.saturationTemperature(at250.pressure, 0, 0, &t250, &back) == QUANEL_STATUS_OK &&
              fabs(t250 - 250.0) < 1e-9 && fabs(back.pressure / at250.pressure - 1.0) < 1e-11,
          "saturation temperature: %.17g K", t250);
    CHECK(strcmp(e.statusText(QUANEL_STATUS_NO_ROOT), "no root") == 0, "status text");
    CHECK(strcmp(e.phaseText(QUANEL_PHASE_SUPERCRITICAL_DENSE), "supercritical dense") == 0, "phase text");
    /* The property calls through their stdcall names: the state's density
       bits, the array's elements the single call's bits, the enthalpy of
       vaporisation and the input uncertainty as the Linux build gives them
       to 1e-12. */
    const double pt[3] = {90.0, 250.0, 300.0}, pp[3] = {1000.0, 5000.0, 20000.0};
    QuanelProperties single[3], array[3];
    for (int i = 0; i < 3; ++i) {
        /* The property call and the state call have to reach the same density bit for bit. The
           results stay in single[] as the reference for the array call and for the whole-state
           checks below. */
        CHECK(e.properties(pt[i], pp[i], 1, 0, &single[i]) == QUANEL_STATUS_OK &&
                  e.state(pt[i], pp[i], 1, 0, &s) == QUANEL_STATUS_OK && Bits(single[i].density) == Bits(s.density),
              "properties at %g K, %g kPa: status %d", pt[i], pp[i], (int)single[i].status);
    }
    /* memcmp is used because some members are NaN, which == would report as different from itself.
       It also compares any padding bytes, so both paths have to fill the struct alike. */
    CHECK(e.propertiesArray(3, pt, pp, 1, 0, array, 2) == 3 && memcmp(array, single, sizeof single) == 0,
          "properties array differs from the single calls");
    CHECK(single[0].isothermalCompressibility > 0.0 && single[0].thermalExpansion > 0.0 &&
              single[0].equationUncertainty == 0.0002 && isnan(single[0].uncertaintyCoverage),
          "nitrogen at 90 K: kappa %.17g alpha %.17g u %.17g", single[0].isothermalCompressibility,
          single[0].thermalExpansion, single[0].equationUncertainty);
    const double hv = e.vaporisationEnthalpy(77.0, 1, 0);
    CHECK(fabs(hv / 5.5e3 - 1.0) < 0.05, "nitrogen's enthalpy of vaporisation at 77 K: %.17g J/mol", hv);
    const double ui = e.inputUncertainty(90.0, 1000.0, 1, 0, 0.01, 1.0);
    /* The two input contributions add in quadrature: expansion times 0.01 K and compressibility
       times 1 kPa. Both are relative, so the result is a relative uncertainty of the density. */
    const double expected = hypot(single[0].thermalExpansion * 0.01, single[0].isothermalCompressibility * 1.0);
    CHECK(fabs(ui - expected) <= 1e-14 * expected, "input uncertainty %.17g, expected %.17g", ui, expected);
    /* The saturation arrays through their stdcall names: each element the
       bits of the single call, an element without a state counted out. */
    const double st[4] = {77.0, 100.0, 20.0, 120.0};
    QuanelSaturationState satSingle[4], satArray[4], tSingle[4], tArray[4];
    double hSingle[4], hArray[4], tOfP[4], tOfPArray[4];
    /* The statuses are not tested here, because 20 K lies below nitrogen's triple point (about 63
       K) and gives no saturation state. What the calls leave behind for that element is still the
       reference the arrays have to match. */
    for (int i = 0; i < 4; ++i) {
        e.saturation(st[i], 1, 0, &satSingle[i]);
        hSingle[i] = e.vaporisationEnthalpy(st[i], 1, 0);
        e.saturationTemperature(satSingle[i].pressure, 1, 0, &tOfP[i], &tSingle[i]);
    }
    /* The array call wants consecutive doubles, so the pressures are copied out of the structs. */
    const double sp[4] = {satSingle[0].pressure, satSingle[1].pressure, satSingle[2].pressure, satSingle[3].pressure};
    /* Three of the four elements count, the one at 20 K being left out. memcmp still covers all
       four, so the element without a state has to be filled as the single call fills it. */
    CHECK(e.saturationArray(4, st, 1, 0, satArray, 2) == 3 && memcmp(satArray, satSingle, sizeof satSingle) == 0,
          "saturation array differs from the single calls");
    /* The pressure of the 20 K element is passed on as it came, so this call too is expected to
       count only three. */
    CHECK(e.saturationTemperatureArray(4, sp, 1, 0, tOfPArray, tArray, 2) == 3 &&
              memcmp(tArray, tSingle, sizeof tSingle) == 0 && memcmp(tOfPArray, tOfP, sizeof tOfP) == 0,
          "saturation temperature array differs from the single calls");
    CHECK(e.vaporisationEnthalpyArray(4, st, 1, 0, hArray, 2) == 3 && memcmp(hArray, hSingle, sizeof hSingle) == 0,
          "enthalpy of vaporisation array differs from the single calls");
    /* The whole state through its stdcall names: the liquid branch's density
       the bits of the state call, the array's elements the single calls'
       bits, cp - cv that of the property call, the saturated phases at the
       saturation state's densities. */
    QuanelThermoState thermoSingle[3], thermoArray[3];
    for (int i = 0; i < 3; ++i) {
        /* cp - cv is compared within 1e-10 and not by bits, because here it is the difference of
           two separately returned values, while the property call returns it directly. */
        CHECK(e.thermo(pt[i], pp[i], 1, 0, QUANEL_BRANCH_LIQUID, &thermoSingle[i]) == QUANEL_STATUS_OK &&
                  Bits(thermoSingle[i].density) == Bits(single[i].density) &&
                  fabs((thermoSingle[i].isobaricHeatCapacity - thermoSingle[i].isochoricHeatCapacity) /
                           single[i].heatCapacityDifference - 1.0) < 1e-10,
              "whole state at %g K, %g kPa: status %d", pt[i], pp[i], (int)thermoSingle[i].status);
    }
    CHECK(e.thermoArray(3, pt, pp, 1, 0, QUANEL_BRANCH_LIQUID, thermoArray, 2) == 3 &&
              memcmp(thermoArray, thermoSingle, sizeof thermoSingle) == 0,
          "whole-state array differs from the single calls");
    /* A branch number that is not accepted still has to fill the struct: NaN density, and the
       rejected number echoed back. This overwrites thermoArray[0], so it has to follow the array
       comparison. */
    CHECK(e.thermo(90.0, 1000.0, 1, 0, 3, &thermoArray[0]) == QUANEL_STATUS_INVALID_INPUT &&
              isnan(thermoArray[0].density) && thermoArray[0].branch == 3,
          "branch 3: status %d", (int)thermoArray[0].status);
    QuanelThermoState satLiquid, satVapour;
    /* Ties three calls together at 77 K, the first element of st: the phase densities are those of
       the saturation call, and the enthalpy difference between the phases is the enthalpy of
       vaporisation. */
    CHECK(e.saturationThermo(77.0, 1, 0, &satLiquid, &satVapour) == QUANEL_STATUS_OK &&
              Bits(satLiquid.density) == Bits(satSingle[0].liquidDensity) &&
              Bits(satVapour.density) == Bits(satSingle[0].vapourDensity) &&
              satLiquid.phase == QUANEL_PHASE_LIQUID && satVapour.phase == QUANEL_PHASE_VAPOUR &&
              fabs((satVapour.enthalpy - satLiquid.enthalpy) / hSingle[0] - 1.0) < 1e-10,
          "saturated phases at 77 K: status %d", (int)satLiquid.status);
    /* The mixture calls through their stdcall names: a carbon capture
       stream's liquid (20.459 mol/L), the array's elements the single call's
       bits, its bubble point and the dew point of its incipient vapour. */
    const double ccs[5] = {0.96, 0.02, 0.005, 0.01, 0.005};
    const double mt[2] = {280.0, 280.0}, mp[2] = {10000.0, 12000.0};
    QuanelMixtureState mSingle[2], mArray[2];
    double mDensity[2];
    for (int i = 0; i < 2; ++i) e.mixture(mt[i], mp[i], ccs, QUANEL_BRANCH_LIQUID, &mSingle[i]);
    CHECK(mSingle[0].status == QUANEL_STATUS_OK && fabs(mSingle[0].density / 20.459 - 1.0) < 1e-4 &&
              mSingle[0].phase == QUANEL_PHASE_LIQUID && mSingle[0].stable == 1,
          "CCS stream at 280 K, 10 MPa: status %d, density %.17g", (int)mSingle[0].status, mSingle[0].density);
    CHECK(e.mixtureArray(2, mt, mp, ccs, 1, QUANEL_BRANCH_LIQUID, mArray, 2) == 2 &&
              memcmp(mArray, mSingle, sizeof mSingle) == 0 &&
              e.mixtureDensities(2, mt, mp, ccs, 1, QUANEL_BRANCH_LIQUID, mDensity, 2) == 2 &&
              Bits(mDensity[1]) == Bits(mSingle[1].density),
          "mixture arrays differ from the single calls");
    double bubble = 0.0, dew = 0.0, vapour[5], liquid[5];
    /* The && chain carries data: the bubble point call writes vapour, which the dew point call
       then takes as its composition. At equilibrium both pressures agree, here to 1e-8. The bubble
       pressure also has to equal the one the mixture call reported at 280 K. */
    CHECK(e.saturationPoint[0](280.0, ccs, &bubble, vapour) == QUANEL_STATUS_OK &&
              bubble == mSingle[0].bubblePressure && e.saturationPoint[1](280.0, vapour, &dew, liquid) ==
              QUANEL_STATUS_OK && fabs(dew / bubble - 1.0) < 1e-8,
          "bubble point %.17g kPa, dew point of its vapour %.17g kPa", bubble, dew);
    /* The flash of the stream at 250 K and 3 MPa: two phases, the material
       balance, the array's elements the single call's bits. */
    QuanelFlash fSingle[2], fArray[2];
    /* The second pair repeats the first mixture state, 280 K and 10000 kPa, so that the flash can
       be compared with it. */
    const double ft[2] = {250.0, 280.0}, fp[2] = {3000.0, 10000.0};
    for (int i = 0; i < 2; ++i) e.flash(ft[i], fp[i], ccs, &fSingle[i]);
    /* The balance is taken for the second component: liquid share times its liquid fraction plus
       vapour share times its vapour fraction has to give back the feed's 0.02. The state at 280 K
       stays a single phase, whose density has the bits of the mixture call. */
    CHECK(fSingle[0].status == QUANEL_STATUS_OK && fSingle[0].phaseCount == 2 && fSingle[0].vapourFraction > 0.0 &&
              fSingle[0].vapourFraction < 1.0 &&
              fabs((1.0 - fSingle[0].vapourFraction) * fSingle[0].liquid[1] +
                   fSingle[0].vapourFraction * fSingle[0].vapour[1] - ccs[1]) < 1e-12 &&
              fSingle[1].status == QUANEL_STATUS_OK && fSingle[1].phaseCount == 1 &&
              Bits(fSingle[1].liquidDensity) == Bits(mSingle[0].density),
          "flash at 250 K, 3 MPa: status %d, %d phases", (int)fSingle[0].status, (int)fSingle[0].phaseCount);
    CHECK(e.flashArray(2, ft, fp, ccs, 1, fArray, 2) == 2 && memcmp(fArray, fSingle, sizeof fSingle) == 0,
          "flash array differs from the single calls");
    /* The phase envelope of 95 % carbon dioxide with nitrogen: at least 100
       points, the critical point among them near 300.41 K and 8.18 MPa. */
    static QuanelEnvelopePoint envelopePoints[400];
    QuanelEnvelope envelope;
    const double co2n2[5] = {0.95, 0.05, 0.0, 0.0, 0.0};
    int criticalPoints = 0;
    const int32_t envelopeStatus = e.envelope(co2n2, 400, envelopePoints, &envelope);
    /* Points of kind 3 are the critical points, and exactly one is expected on this envelope. */
    for (int k = 0; k < envelope.pointCount; ++k) criticalPoints += envelopePoints[k].kind == 3;
    CHECK(envelopeStatus == QUANEL_STATUS_OK && envelope.pointCount >= 100 && criticalPoints == 1 &&
              fabs(envelope.criticalTemperature / 300.406 - 1.0) < 1e-5 &&
              fabs(envelope.criticalPressure / 8179.6 - 1.0) < 1e-4 && sizeof(QuanelEnvelopePoint) == 72 &&
              sizeof(QuanelEnvelope) == 72,
          "phase envelope: status %d, %d points, Tc %.17g K", (int)envelopeStatus, (int)envelope.pointCount,
          envelope.criticalTemperature);
    printf("version %s; the structs: QuanelState %u, QuanelSaturationState %u, QuanelEquationInfo %u, "
           "QuanelProperties %u, QuanelThermoState %u, QuanelMixtureState %u bytes\n",
           e.version(), (unsigned)sizeof(QuanelState), (unsigned)sizeof(QuanelSaturationState),
           (unsigned)sizeof(QuanelEquationInfo), (unsigned)sizeof(QuanelProperties),
           (unsigned)sizeof(QuanelThermoState), (unsigned)sizeof(QuanelMixtureState));
    return failures;
}

/* Room for the rows of one equation. ReadResults stops with a failure when a group is full, so the
   static result arrays in Table can have the same size. */
#define MAX_STATES 1024

/* The state table's rows of one equation. */
struct Group {
    /* The arrays run in parallel, element i of each belonging to one row. Temperatures and
       pressures are kept in separate arrays so that they can go straight into the DLL's array
       calls. */
    unsigned code, flag;
    int count;
    double t[MAX_STATES], p[MAX_STATES], linux[MAX_STATES];
    int nearCritical[MAX_STATES], edge[MAX_STATES];
};

/* Two groups each for codes 0 to 4 and one for code 5. Static storage starts every count at zero,
   which ReadResults relies on when it appends. */
static struct Group groups[11];

static struct Group *GroupOf(unsigned code, unsigned flag) {
    /* Code 3 with flag 1 gives 2 * 3 + 1 = 7. Code 5 gives 10 whatever its flag, and code 6 gives
       12, which is out of range and returns NULL. */
    const int index = code == 5 ? 10 : (int)(2 * code + (flag != 0));
    return index < 11 ? &groups[index] : NULL;
}

/* Returns 1 on success and 0 on a file that cannot be read, a row that does not parse, an unknown
   equation or a full group. */
static int ReadResults(const char *path) {
    FILE *in = fopen(path, "r");
    char line[512];
    /* The first line is read and dropped, as it is the header. */
    if (!in || !fgets(line, sizeof line, in)) {
        printf("FAIL: cannot read %s\n", path);
        return 0;
    }
    /* Every group gets its code and flag before any row is read, so a group that stays empty still
       makes a valid call with a count of zero. Both passes for code 5 land on the same group,
       which is why its flag is fixed at 0. */
    for (unsigned c = 0; c < 6; ++c) {
        for (unsigned f = 0; f < 2; ++f) {
            GroupOf(c, f)->code = c;
            GroupOf(c, f)->flag = c == 5 ? 0 : f;
        }
    }
    while (fgets(line, sizeof line, in)) {
        struct ResultRow row;
        if (!ParseResultRow(line, &row)) return 0;
        struct Group *g = GroupOf(row.code, row.flag);
        if (!g || g->count == MAX_STATES) {
            printf("FAIL: line %s", line);
            return 0;
        }
        g->t[g->count] = row.t;
        g->p[g->count] = row.p;
        g->linux[g->count] = row.density;
        g->nearCritical[g->count] = strcmp(row.kind, "near-critical") == 0;
        g->edge[g->count] = strcmp(row.kind, "nan-edge") == 0;
        ++g->count;
    }
    fclose(in);
    return 1;
}

/* Every density of the extended DLL has the bits of quanel.dll for the same
   state, in single and array calls with any threads; against the Linux
   build, the same tolerance as quanel.dll's own table test. */
static int Table(const char *extPath, const char *dllPath, const char *resultsPath) {
    struct Ext e = LoadExt(extPath);
    ClassicFunction classic = AS(ClassicFunction, Find(Load(dllPath), "QuanelLiquidDensity"));
    if (!ReadResults(resultsPath)) return 1;
    static double densities[MAX_STATES];
    static QuanelState states[MAX_STATES];
    static const int32_t threadCounts[] = {0, 1, 2, 7};
    int compared = 0, identicalToLinux = 0;
    double largest = 0.0;
    for (int gi = 0; gi < 11; ++gi) {
        const struct Group *g = &groups[gi];
        for (size_t k = 0; k < sizeof threadCounts / sizeof threadCounts[0]; ++k) {
            const int32_t threads = threadCounts[k];
            /* Cleared for each thread count; otherwise an element the call failed to write would
               keep the right value from the round before and pass. */
            memset(densities, 0, sizeof densities);
            memset(states, 0, sizeof states);
            const int64_t n = e.densities(g->count, g->t, g->p, g->code, g->flag, densities, threads);
            /* The extra bits lie above the low byte, so 1 becomes 0x3C01. The results have to be
               the same as with the plain code. */
            const int64_t ns = e.states(g->count, g->t, g->p, g->code | 0x3C00u, g->flag, states, threads);
            int64_t expected = 0;
            for (int i = 0; i < g->count; ++i) {
                const double c = classic(g->t[i], g->p[i], g->code, g->flag);
                QuanelState single;
                e.state(g->t[i], g->p[i], g->code, g->flag, &single);
                /* The expected return value is built up here: the number of states for which
                   quanel.dll gives a density that is not NaN. */
                expected += !isnan(c);
                /* Comparing bits lets two NaNs agree and tells +0 from -0. The memcmp extends the
                   demand from the density to the whole state struct. */
                CHECK(Bits(densities[i]) == Bits(c) && Bits(states[i].density) == Bits(c) &&
                          Bits(single.density) == Bits(c) && memcmp(&single, &states[i], sizeof single) == 0,
                      "fluid %u flag %u T=%.17g P=%.17g threads %d: quanel.dll %.17g, array %.17g, states %.17g, "
                      "single %.17g",
                      g->code, g->flag, g->t[i], g->p[i], (int)threads, c, densities[i], states[i].density,
                      single.density);
                /* The bits were just checked to be the same for each thread count, so comparing
                   with Linux once is enough and keeps the totals from being counted four times. */
                if (k != 0) continue;
                /* Against the Linux build, as quanel.dll's table test does. */
                const double l = g->linux[i];
                /* At the edge of a NaN region the two builds may fall on different sides, so these
                   rows are held to quanel.dll only. */
                if (g->edge[i]) continue;
                /* isnan may return any nonzero value, so ! brings both sides to 0 or 1 before they
                   are compared. */
                CHECK(!isnan(l) == !isnan(c), "NaN on one side only: fluid %u T=%.17g P=%.17g: %.17g, Linux %.17g",
                      g->code, g->t[i], g->p[i], c, l);
                if (isnan(l) || isnan(c)) continue;
                ++compared;
                identicalToLinux += Bits(l) == Bits(c);
                /* Near-critical rows count among the compared and identical ones but are free of
                   the tolerance. */
                if (!g->nearCritical[i]) {
                    /* A relative difference needs a nonzero reference, so for an expected 0 the
                       absolute value is taken. */
                    const double d = l == 0.0 ? fabs(c) : fabs(c - l) / fabs(l);
                    if (d > largest) largest = d;
                    CHECK(d <= 1e-12, "relative difference %.3g from Linux: fluid %u T=%.17g P=%.17g", d, g->code,
                          g->t[i], g->p[i]);
                }
            }
            CHECK(n == expected && ns == expected, "fluid %u flag %u threads %d: %" PRId64 " and %" PRId64
                  " densities counted, %" PRId64 " expected", g->code, g->flag, (int)threads, n, ns, expected);
        }
    }
    printf("%u-bit quanel-ext.dll: every state of the table with the bits of quanel.dll, single and with threads "
           "0, 1, 2, 7; against the Linux build %d of %d densities bit-identical, largest relative difference "
           "%.3g off the critical region\n",
           DLL_BITS, identicalToLinux, compared, largest);
    return failures;
}

/* A large array of mixed states: liquid, metastable, no liquid root,
   gas-like and dense above Tc, invalid input. */
#define LARGE 6000
/* Filled before any thread starts and only read afterwards, so the host threads share them without
   a lock. */
static double largeT[LARGE], largeP[LARGE], serial[LARGE];

static void MakeLarge(void) {
    /* A xorshift generator with a fixed seed, so each run tests the same states. The seed must not
       be zero, since shifts and exclusive ors would then give zero forever. */
    uint32_t state = 2463534242u;
    for (int i = 0; i < LARGE; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        /* The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, which a
           double holds exactly. */
        const double u = (state >> 8) * (1.0 / 16777216.0);
        largeT[i] = 70.0 + 400.0 * u;
        /* Every 97th pressure is NaN and every 13th is 1 kPa, the rest running from 200 to 40200
           kPa. Index 1261 is a multiple of both and becomes NaN, as 97 is tested first. For u =
           0.5 the state is 270 K and 10200 kPa. */
        largeP[i] = i % 97 == 0 ? NAN : (i % 13 == 0 ? 1.0 : 200.0 + 4e4 * u * u);
    }
}

/* One row for each host thread, so that no two threads write to the same memory. */
static double hostResults[4][LARGE];

/* What one host thread is given and what it reports back. The thread alone writes mismatches while
   it runs, and the main thread reads it after the wait. */
struct Caller {
    struct Ext *e;
    int index;
    int mismatches;
};

static DWORD WINAPI CallerThread(LPVOID argument) {
    struct Caller *c = (struct Caller *)argument;
    /* Several rounds make it likelier that the array calls of the host threads overlap. Mismatches
       are only counted here and checked by the main thread, which leaves the shared failure
       counter to one thread. */
    for (int round = 0; round < 3; ++round) {
        c->e->densities(LARGE, largeT, largeP, 1, 0, hostResults[c->index], 3);
        for (int i = 0; i < LARGE; ++i) c->mismatches += Bits(hostResults[c->index][i]) != Bits(serial[i]);
    }
    return 0;
}

static int Threads(const char *extPath) {
    struct Ext e = LoadExt(extPath);
    static double threaded[LARGE];
    static QuanelState statesSerial[LARGE], statesThreaded[LARGE];
    static const int32_t threadCounts[] = {0, 2, 7, 16, 64, -1};
    MakeLarge();
    /* The calls on one thread are the reference for everything below, including the host threads,
       so they have to finish first. */
    e.densities(LARGE, largeT, largeP, 1, 0, serial, 1);
    e.states(LARGE, largeT, largeP, 1, 0, statesSerial, 1);
    /* Every seventh element, 858 in all, ties the one-thread reference to the single call. */
    for (int i = 0; i < LARGE; i += 7) {
        QuanelState single;
        e.state(largeT[i], largeP[i], 1, 0, &single);
        CHECK(memcmp(&single, &statesSerial[i], sizeof single) == 0 && Bits(single.density) == Bits(serial[i]),
              "element %d: single call and array on one thread differ", i);
    }
    for (size_t k = 0; k < sizeof threadCounts / sizeof threadCounts[0]; ++k) {
        /* Cleared each time so that an element no worker wrote cannot pass with an earlier result. */
        memset(threaded, 0, sizeof threaded);
        memset(statesThreaded, 0, sizeof statesThreaded);
        e.densities(LARGE, largeT, largeP, 1, 0, threaded, threadCounts[k]);
        e.states(LARGE, largeT, largeP, 1, 0, statesThreaded, threadCounts[k]);
        int mismatches = 0;
        for (int i = 0; i < LARGE; ++i) {
            mismatches += Bits(threaded[i]) != Bits(serial[i]) ||
                          memcmp(&statesThreaded[i], &statesSerial[i], sizeof statesSerial[i]) != 0;
        }
        CHECK(mismatches == 0, "threads %d: %d elements differ from the call on one thread", (int)threadCounts[k],
              mismatches);
    }
    /* Four host threads, each making threaded array calls. */
    struct Caller callers[4];
    HANDLE handles[4];
    for (int c = 0; c < 4; ++c) {
        callers[c].e = &e;
        callers[c].index = c;
        callers[c].mismatches = 0;
        handles[c] = CreateThread(NULL, 0, CallerThread, &callers[c], 0, NULL);
        CHECK(handles[c] != NULL, "CreateThread");
    }
    /* callers and e live on this stack frame, so the function must not go on while a thread may
       still use them. The wait also makes the mismatch counts final. */
    WaitForMultipleObjects(4, handles, TRUE, INFINITE);
    for (int c = 0; c < 4; ++c) {
        CloseHandle(handles[c]);
        CHECK(callers[c].mismatches == 0, "host thread %d: %d elements differ", c, callers[c].mismatches);
    }
    printf("%u-bit quanel-ext.dll: %d mixed states with threads 0, 2, 7, 16, 64, -1 and from 4 host threads at "
           "once: the bits of the call on one thread\n",
           DLL_BITS, LARGE);
    return failures;
}

/* Reads the x87 control word with the form that does not wait, so a pending unmasked exception is
   not delivered by the reading itself. */
static uint16_t Control(void) {
    uint16_t c;
    __asm__ __volatile__("fnstcw %0" : "=m"(c));
    return c;
}
static uint32_t Mxcsr(void) {
    uint32_t m;
    __asm__ __volatile__("stmxcsr %0" : "=m"(m));
    return m;
}

/* Exceptions unmasked (as Delphi programs do), rounding upward: no trap, the
   default environment's bits, the caller's control words kept. */
static int Traps(const char *extPath) {
    struct Ext e = LoadExt(extPath);
    static const double t[] = {1e300, 1e308, 1e-300, 304.1282, 250.0, 300.0, 1e5, 400.0};
    static const double p[] = {1e5, 1.0, 1e5, 7377.3, 5000.0, 1.0, 1e5, 1e-10};
    /* An enum constant, because C does not accept a const variable as the size of a fixed array. */
    enum { N = sizeof t / sizeof t[0] };
    double quiet[N], loud[N];
    QuanelState quietStates[N], loudStates[N];
    /* The 1 puts the handler at the front of the chain, so it sees an exception before any other
       handler can deal with it. */
    AddVectoredExceptionHandler(1, ReportTrap);
    SetControl(0x037F);
    SetMxcsr(0x1F80);
    /* The reference results are taken with all exceptions masked. Four threads are asked for here
       and again below, so that the two calls differ only in the caller's floating-point
       environment. */
    e.densities(N, t, p, 0, 0, quiet, 4);
    e.states(N, t, p, 1, 0, quietStates, 1);
    const uint16_t control = 0x0272;                      /* IM, ZM, OM unmasked, 53 bits */
    /* 0x1F80 without 0x0680 is 0x1900, and the rounding bits make it 0x5900. Only SSE rounds up
       here: the x87 word above keeps rounding to nearest. */
    const uint32_t mxcsr = 0x4000 | (0x1F80 & ~0x0680u);  /* round up, IM ZM OM unmasked */
    SetControl(control);
    SetMxcsr(mxcsr);
    e.densities(N, t, p, 0, 0, loud, 4);
    e.states(N, t, p, 1, 0, loudStates, 1);
    QuanelState single;
    /* These two results are not compared. The calls are here to run extreme inputs on the calling
       thread, where they must not trap and must leave the control words alone. */
    e.state(1e300, 1e5, 0, 0, &single);
    QuanelSaturationState saturation;
    e.saturation(1e-300, 1, 0, &saturation);
    /* Both registers are read before the defaults return, and the defaults return before CHECK and
       printf, so the test's own output does not run with exceptions unmasked. */
    const uint16_t controlAfter = Control();
    const uint32_t mxcsrAfter = Mxcsr();
    SetControl(0x037F);
    SetMxcsr(0x1F80);
    /* The low six bits of MXCSR are the sticky exception flags, which are left out. The masks and
       the rounding mode have to be unchanged. */
    CHECK(controlAfter == control && (mxcsrAfter & ~0x3Fu) == mxcsr, "control word 0x%04x, MXCSR 0x%08lx after",
          controlAfter, (unsigned long)mxcsrAfter);
    CHECK(memcmp(quiet, loud, sizeof quiet) == 0 && memcmp(quietStates, loudStates, sizeof quietStates) == 0,
          "results differ with exceptions unmasked");
    printf("%u-bit quanel-ext.dll: %d states with invalid, divide-by-zero and overflow unmasked, on worker threads "
           "too: no trap\n",
           DLL_BITS, (int)N);
    return failures;
}

int main(int argc, char **argv) {
    /* Output is unbuffered so that lines already printed are not lost if a trap ends the process. */
    setvbuf(stdout, NULL, _IONBF, 0);
    /* The comparison with zero turns a count of failures into exit status 1. Status 2 is left for
       wrong arguments. */
    if (argc == 3 && strcmp(argv[1], "exports") == 0) return Exports(argv[2]) != 0;
    if (argc == 5 && strcmp(argv[1], "table") == 0) return Table(argv[2], argv[3], argv[4]) != 0;
    if (argc == 3 && strcmp(argv[1], "threads") == 0) return Threads(argv[2]) != 0;
    if (argc == 3 && strcmp(argv[1], "traps") == 0) return Traps(argv[2]) != 0;
    printf("usage: ext_host exports EXT_DLL | table EXT_DLL DLL RESULTS | threads EXT_DLL | traps EXT_DLL\n");
    return 2;
}
