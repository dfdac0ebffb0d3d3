// SPDX-License-Identifier: MIT
// Heap allocations made by the extended library's calls, counted by
// interposing malloc for the whole process.  After a thread's first state
// none may happen on the caller's thread: single calls and array calls on
// one thread allocate nothing.  Array calls with worker threads leave
// thread creation to the system (which may allocate a new thread's
// bookkeeping); what they allocate does not grow with the number of states.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "quanel_ext.h"

// Puts counting versions of the allocation functions in front of glibc's own, so that a stretch of
// work can be charged with the heap requests it makes. Allocations switches the shared counter on
// around one run of Single, which makes scalar calls, or of Arrays, which makes bulk calls on a
// chosen number of threads. Both discard their numerical results, since only the count matters.
// The order in main is essential: size the global buffers, warm up, prove the counter works, then
// measure.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_memalign(std::size_t, std::size_t);

namespace {
// Read by the allocation functions on whichever thread calls them, so requests from worker threads
// are counted too.
volatile bool counting = false;
volatile long allocations = 0;

// The add is atomic because several workers may allocate at once. Relaxed order is enough for a
// plain total. Nothing here may allocate, or it would re-enter itself.
void Count() {
    if (counting) __atomic_add_fetch(&allocations, 1, __ATOMIC_RELAXED);
}
}  // namespace

// Must forward to the glibc entry point, as calling malloc here would recurse without end. free is
// not replaced: the blocks still come from glibc's heap, so its own free releases them.
extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
// Counts requests, not elements or bytes: calloc(10, 8) adds 1.
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
// Adds 1 even when the block is resized in place.
extern "C" void* realloc(void* pointer, std::size_t size) {
    Count();
    return __libc_realloc(pointer, size);
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

namespace {

// Every record, liquid, metastable and gas-like states, failures, invalid
// input.
const double kStates[][2] = {{250.0, 5000.0}, {300.0, 1.0}, {90.0, 500.0}, {600.0, 1e5},
                             {20.0, 100.0},   {400.0, 3e4}, {-1.0, 100.0}, {200.0, 0.0}};

// Takes a plain function pointer, which a lambda converts to only if it captures nothing. Calls
// must not nest, because an inner one would reset the total and switch counting off.
long Allocations(void (*work)()) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
}

// Inputs and outputs shared by main and Arrays. They are global so that the measured code finds
// its storage ready and never grows a vector itself.
std::vector<double> gTemperature, gPressure, gDensity;
std::vector<QuanelState> gStates;
std::vector<QuanelProperties> gProperties;
std::vector<QuanelSaturationState> gSaturation;
std::vector<QuanelThermoState> gThermo;
std::vector<QuanelMixtureState> gMixture;
std::vector<QuanelFlash> gFlash;
// A carbon capture stream and CO2 with 3 % hydrogen (CO2, N2, H2, O2, Ar).
constexpr double kStreams[2][5] = {{0.96, 0.02, 0.005, 0.01, 0.005}, {0.97, 0.0, 0.03, 0.0, 0.0}};

// Has no parameters so that it can be passed straight to Allocations.
void Single() {
    for (int repeat = 0; repeat < 5; ++repeat) {
        for (unsigned code = 0; code < 7; ++code) {
            for (unsigned flag = 0; flag < 2; ++flag) {
                for (const auto& s : kStates) {
                    QuanelState state;
                    QuanelSaturationState saturation;
                    QuanelEquationInfo info;
                    QuanelLiquidState(s[0], s[1], code, flag, &state);
                    QuanelSaturation(s[0], code, flag, &saturation);
                    double temperature;
                    QuanelSaturationTemperature(s[1], code, flag, &temperature, &saturation);
                    QuanelEquation(code, flag, &info);
                    QuanelProperties properties;
                    QuanelLiquidProperties(s[0], s[1], code, flag, &properties);
                    QuanelVaporisationEnthalpy(s[0], code, flag);
                    QuanelInputUncertainty(s[0], s[1], code, flag, 0.01, 1.0);
                    QuanelThermoState liquid, vapour;
                    // Runs one step beyond each end of the range 0 to 2 that Arrays uses.
                    for (int32_t branch = -1; branch <= 3; ++branch) {
                        QuanelThermo(s[0], s[1], code, flag, branch, &liquid);
                    }
                    QuanelSaturationThermo(s[0], code, flag, &liquid, &vapour);
                }
            }
        }
        for (const auto& x : kStreams) {
            for (const auto& s : kStates) {
                QuanelMixtureState m;
                double value = 0.0, incipient[5];
                for (int branch = 0; branch < 3; ++branch) QuanelMixture(s[0], s[1], x, branch, &m);
                QuanelBubblePoint(s[0], x, &value, incipient);
                // Passes null where the bubble call above passes a buffer, so both forms of the
                // argument are exercised.
                QuanelDewPoint(s[0], x, &value, nullptr);
                QuanelBubbleTemperature(s[1], x, &value, incipient);
                QuanelDewTemperature(s[1], x, &value, nullptr);
                QuanelFlash flash;
                QuanelFlashTP(s[0], s[1], x, &flash);
            }
            // The envelope writes into the caller's points.
            static QuanelEnvelopePoint points[400];
            // The buffer above is static, so it takes neither heap nor stack; the 400 passed below
            // must not exceed its length.
            QuanelEnvelope envelope;
            QuanelPhaseEnvelope(x, 400, points, &envelope);
        }
    }
}

// count must not exceed the 400 elements main gives each vector, since only raw pointers are
// passed on. The flag follows the parity of the code: 0, 2 and 4 run with 0, and 1, 3 and 5 with
// 1.
void Arrays(std::size_t count, int threads) {
    for (unsigned code = 0; code < 6; ++code) {
        QuanelDensities(static_cast<int64_t>(count), gTemperature.data(), gPressure.data(), code, code & 1,
                        gDensity.data(), threads);
        QuanelLiquidStates(static_cast<int64_t>(count), gTemperature.data(), gPressure.data(), code, code & 1,
                           gStates.data(), threads);
        QuanelLiquidPropertiesArray(static_cast<int64_t>(count), gTemperature.data(), gPressure.data(), code,
                                    code & 1, gProperties.data(), threads);
        QuanelSaturationArray(static_cast<int64_t>(count), gTemperature.data(), code, code & 1, gSaturation.data(),
                              threads);
        // gDensity is only scratch space for doubles here, overwritten by one call after another.
        QuanelSaturationTemperatureArray(static_cast<int64_t>(count), gPressure.data(), code, code & 1,
                                         gDensity.data(), gSaturation.data(), threads);
        QuanelVaporisationEnthalpyArray(static_cast<int64_t>(count), gTemperature.data(), code, code & 1,
                                        gDensity.data(), threads);
        for (int32_t branch = 0; branch <= 2; ++branch) {
            QuanelThermoArray(static_cast<int64_t>(count), gTemperature.data(), gPressure.data(), code, code & 1,
                              branch, gThermo.data(), threads);
        }
    }
    QuanelMixtureArray(static_cast<int64_t>(count), gTemperature.data(), gPressure.data(), kStreams[0], 1, 2,
                       gMixture.data(), threads);
    QuanelMixtureDensities(static_cast<int64_t>(count), gTemperature.data(), gPressure.data(), kStreams[1], 1, 0,
                           gDensity.data(), threads);
    QuanelFlashArray(static_cast<int64_t>(count), gTemperature.data(), gPressure.data(), kStreams[0], 1,
                     gFlash.data(), threads);
}

}  // namespace

int main() {
    // Cycles through the eight states, so 40 entries hold each one 5 times and 400 hold each 50
    // times. The two threaded runs therefore differ in size but not in mix.
    for (int i = 0; i < 400; ++i) {
        gTemperature.push_back(kStates[i % 8][0]);
        gPressure.push_back(kStates[i % 8][1]);
    }
    gDensity.resize(gTemperature.size());
    gStates.resize(gTemperature.size());
    gProperties.resize(gTemperature.size());
    gSaturation.resize(gTemperature.size());
    gThermo.resize(gTemperature.size());
    gMixture.resize(gTemperature.size());
    gFlash.resize(gTemperature.size());
    Single();  // this thread's first state

    // The counter must see an allocation made elsewhere in the process.
    const long probe = Allocations([] {
        // The volatile pointer keeps the compiler from removing a malloc and free pair whose
        // result is unused.
        void* (*volatile allocate)(std::size_t) = &std::malloc;
        std::free(allocate(16));
    });
    // Without this check, a counter that never fires would make the zeros expected below look like
    // success.
    if (probe != 1) {
        std::printf("the allocation counter does not work (%ld)\n", probe);
        return 1;
    }
    const long single = Allocations(Single);
    const long serial = Allocations([] { Arrays(400, 1); });
    Arrays(40, 4);  // worker threads' first states; the system's thread caches
    const long fewStates = Allocations([] { Arrays(40, 4); });
    const long manyStates = Allocations([] { Arrays(400, 4); });
    std::printf("heap allocations: single calls %ld, arrays on one thread %ld, arrays on 4 threads: %ld for 40 "
                "states, %ld for 400\n",
                single, serial, fewStates, manyStates);
    // The first two totals must be exactly zero, while the threaded ones are only compared: 12 for
    // 40 states and 12 for 400 passes, 12 and 13 fails.
    return single == 0 && serial == 0 && manyStates <= fewStates ? 0 : 1;
}
