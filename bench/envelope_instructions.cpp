// SPDX-License-Identifier: MIT
// Traces the phase envelopes of carbon capture streams and air through the
// public call QuanelPhaseEnvelope, one thread, its mixture working state
// activated before; run under callgrind with --toggle-collect on the
// measured function (bench/envelope_instructions.sh), which prints
// "N calls" and, per stream, its name and point count.
//
//   quanel_envelope_instructions STREAM   one of the names below, or "all"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "quanel_ext.h"

namespace {

struct Stream {
    const char* name;
    double x[5];
};

const Stream kStreams[] = {
    {"co2-n2", {0.95, 0.05, 0.0, 0.0, 0.0}},
    {"ccs", {0.96, 0.02, 0.005, 0.01, 0.005}},
    {"oxyfuel", {0.90, 0.03, 0.02, 0.03, 0.02}},
    {"co2-h2", {0.98, 0.0, 0.02, 0.0, 0.0}},
    {"air", {0.0, 0.7812, 0.0, 0.2096, 0.0092}},
};

[[gnu::noinline]] std::int32_t MeasuredEnvelope(const double* x, std::vector<QuanelEnvelopePoint>& points,
                                               QuanelEnvelope* out) {
    return QuanelPhaseEnvelope(x, static_cast<std::int32_t>(points.size()), points.data(), out);
}

}  // namespace

int main(int argc, char** argv) {
    const char* wanted = argc == 2 ? argv[1] : "";
    std::vector<QuanelEnvelopePoint> points(1000);
    // The thread's mixture working state, activated outside the count.
    double pressure = 0.0;
    QuanelBubblePoint(250.0, kStreams[0].x, &pressure, nullptr);
    int calls = 0;
    for (const Stream& s : kStreams) {
        if (std::strcmp(wanted, "all") != 0 && std::strcmp(wanted, s.name) != 0) continue;
        QuanelEnvelope e;
        const std::int32_t status = MeasuredEnvelope(s.x, points, &e);
        std::printf("%s: status %d, %d points\n", s.name, status, e.pointCount);
        ++calls;
    }
    std::printf("%d calls\n", calls);
    return calls > 0 ? 0 : 1;
}
