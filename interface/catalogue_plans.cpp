// SPDX-License-Identifier: MIT
// The term plans of the catalogue's records, built at compile time: a plan
// depends only on its record, so activating a catalogue record need not
// build one.  Each is reached through the record's catalogue entry.
// Generated from fluids/catalogue.csv by fluids/generate/generate_catalogue.py; do not edit.
#include "eos/term_plan.h"
#include "fluids/catalogue_table.h"

namespace quanel {
namespace {

constexpr TermPlan PlanOf(const FluidEquation& record) {
    TermPlan plan{};
    BuildTermPlan(plan, record);
    return plan;
}

}  // namespace

constinit const TermPlan CarbonDioxideReferencePlan = PlanOf(CarbonDioxideReference);
constinit const TermPlan CarbonDioxideGergPlan = PlanOf(CarbonDioxideGerg);
constinit const TermPlan NitrogenReferencePlan = PlanOf(NitrogenReference);
constinit const TermPlan NitrogenGergPlan = PlanOf(NitrogenGerg);
constinit const TermPlan HydrogenReferencePlan = PlanOf(HydrogenReference);
constinit const TermPlan HydrogenGergPlan = PlanOf(HydrogenGerg);
constinit const TermPlan OxygenReferencePlan = PlanOf(OxygenReference);
constinit const TermPlan OxygenGergPlan = PlanOf(OxygenGerg);
constinit const TermPlan ArgonReferencePlan = PlanOf(ArgonReference);
constinit const TermPlan ArgonGergPlan = PlanOf(ArgonGerg);
constinit const TermPlan NitrousOxidePlan = PlanOf(NitrousOxide);

}  // namespace quanel
