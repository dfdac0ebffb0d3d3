#!/usr/bin/env python3
"""Write what the catalogue table fluids/catalogue.csv decides everywhere else:
the C++ catalogue table, the Python package's fluid list, the fluid names of the
Excel module and the fluid list of the plot script.

Usage:  python3 fluids/generate/generate_catalogue.py [OUTPUT_ROOT]

The files are written below OUTPUT_ROOT (default: the repository) at their
place in the repository:

  fluids/catalogue_table.h       kFluids and kCatalogue, one entry per record
  interface/catalogue_plans.cpp  the records' term plans, built at compile time
  python/quanel/_catalogue.py    FLUIDS
  hosts/excel/Quanel.bas         the blocks between the generated-names markers
  scripts/plot_densities.py      the block between the generated-fluids markers

The last two are copies of the committed file with only their marked blocks
rewritten.  The plot script's constants (triple-point temperature, critical
temperature and pressure of the reference equation) come from
fluids/tables/records.csv.
"""

import os
import sys

sys.dont_write_bytecode = True  # no cache beside the sources

from generate_records import (CATALOGUE, ROOT, TABLES, HEADER_COLUMNS, catalogue_records, generate,
                              read_catalogue, read_csv, snake)

GENERATED = 'Generated from fluids/catalogue.csv by fluids/generate/generate_catalogue.py; do not edit.'


def cli_name(fluid):
    """The spelt-out name as typed on a command line: words joined by '-'."""
    return fluid['name'].replace(' ', '-')


def uncertainty_spans(records):
    """Each record's rows of kDensityUncertainty (fluids/uncertainty_table.h,
    in the order of fluids/tables/density_uncertainty.csv) as (first, count);
    a record's rows must stand together."""
    path = os.path.join(TABLES, 'density_uncertainty.csv')
    rows = [row['record'] for row in read_csv(path)]
    spans = {}
    for name, _, _ in records:
        positions = [k for k, record in enumerate(rows) if record == name]
        if positions and positions != list(range(positions[0], positions[0] + len(positions))):
            raise ValueError('%s: the rows of %s must stand together' % (path, name))
        spans[name] = (positions[0], len(positions)) if positions else None
    return spans


# A record's companions in its catalogue entry, in the order of the members of
# CatalogueEntry (fluids/catalogue_entry.h) that follow the record: each a
# constant named after the record, from the header that holds it.  A new
# companion is one more line here, one more member there.
COMPANIONS = [
    ('&{name}Curves', 'fluids/curves/{snake}.h'),
    ('&{name}Plan', None),  # built at compile time in interface/catalogue_plans.cpp
    ('&{name}IdealGas', 'fluids/ideal_gas/{snake}.h'),
]


def entry_line(name, fluid, variant, span):
    """One row of kCatalogue: the record and its companions, then its
    uncertainty statements, its selection and the fluid's names."""
    companions = [expression.format(name=name) for expression, _ in COMPANIONS]
    boxes = '{kDensityUncertainty + %d, %d}' % span if span else '{nullptr, 0}'
    return '    {&%s, %s,\n     %s, %s, %d, "%s", "%s"},' % (
        name, ', '.join(companions), boxes, fluid['code'], 1 if variant == 'nonzero' else 0, fluid['name'],
        fluid['short_name'])


def render_cpp(fluids):
    records = catalogue_records(fluids)
    spans = uncertainty_spans(records)
    names = sorted(r for r, _, _ in records)
    lines = [
        '// SPDX-License-Identifier: MIT',
        '// The fluids and records of the catalogue, in catalogue order.',
        '// ' + GENERATED,
        '#pragma once',
        '',
        '#include "fluids/catalogue_entry.h"',
    ]
    for _, header in COMPANIONS:
        if header:
            lines += ['#include "%s"' % header.format(snake=snake(name)) for name in names]
    lines += ['#include "fluids/records/%s.h"' % snake(name) for name in names]
    lines += [
        '#include "fluids/uncertainty_table.h"',
        '',
        'namespace quanel {',
        '',
        '// Code, name, short name, and the positions in kCatalogue of the',
        '// reference equation and the GERG-2004 equation (-1: none, the reference',
        '// equation serves any variant flag).',
        'inline constexpr CatalogueFluid kFluids[] = {',
    ]
    position = {name: r for r, (name, _, _) in enumerate(records)}
    for fluid in fluids:
        gerg = position[fluid['gerg_record']] if fluid['gerg_record'] else -1
        lines.append('    {%s, "%s", "%s", %d, %d},' % (fluid['code'], fluid['name'], fluid['short_name'],
                                                    position[fluid['reference_record']], gerg))
    lines += [
        '};',
        '',
        '// The term plans, built at compile time in interface/catalogue_plans.cpp.',
    ]
    lines += ['extern const TermPlan %sPlan;' % name for name, _, _ in records]
    lines += [
        '',
        '// Record and its companions (compiled curves, term plan, ideal-gas',
        '// part), density uncertainty statements, fluid code, the variant flag',
        '// that selects it, the fluid\'s names.',
        'inline constexpr CatalogueEntry kCatalogue[] = {',
    ]
    for name, fluid, variant in records:
        lines.append(entry_line(name, fluid, variant, spans[name]))
    lines += ['};', '', '}  // namespace quanel', '']
    return '\n'.join(lines)


def render_plans(fluids):
    records = catalogue_records(fluids)
    lines = [
        '// SPDX-License-Identifier: MIT',
        '// The term plans of the catalogue\'s records, built at compile time: a plan',
        '// depends only on its record, so activating a catalogue record need not',
        '// build one.  Each is reached through the record\'s catalogue entry.',
        '// ' + GENERATED,
        '#include "eos/term_plan.h"',
        '#include "fluids/catalogue_table.h"',
        '',
        'namespace quanel {',
        'namespace {',
        '',
        'constexpr TermPlan PlanOf(const FluidEquation& record) {',
        '    TermPlan plan{};',
        '    BuildTermPlan(plan, record);',
        '    return plan;',
        '}',
        '',
        '}  // namespace',
        '',
    ]
    lines += ['constinit const TermPlan %sPlan = PlanOf(%s);' % (name, name) for name, _, _ in records]
    lines += ['', '}  // namespace quanel', '']
    return '\n'.join(lines)


def render_python(fluids):
    lines = [
        '# SPDX-License-Identifier: MIT',
        '# ' + GENERATED,
        'FLUIDS = (',
        '    # (fluid code, name, short name, has a GERG-2004 equation)',
    ]
    for fluid in fluids:
        lines.append('    (%s, "%s", "%s", %s),' % (fluid['code'], fluid['name'], fluid['short_name'],
                                                   'True' if fluid['gerg_record'] else 'False'))
    lines += [')', '']
    return '\n'.join(lines)


def replace_block(text, path, begin, end, block):
    """`text` with the lines strictly between the line containing `begin` and
    the next line containing `end` replaced by `block` (a list of lines)."""
    lines = text.split('\n')
    starts = [i for i, line in enumerate(lines) if begin in line]
    if len(starts) != 1:
        raise ValueError('%s: %d lines with the marker %r' % (path, len(starts), begin))
    start = starts[0]
    stops = [i for i in range(start + 1, len(lines)) if end in lines[i]]
    if not stops:
        raise ValueError('%s: no end marker %r' % (path, end))
    return '\n'.join(lines[:start + 1] + block + lines[stops[0]:])


EXCEL = 'hosts/excel/Quanel.bas'
EXCEL_BEGIN = "' Fluid names: generated from fluids/catalogue.csv by fluids/generate/generate_catalogue.py"
EXCEL_END = "' End of the generated fluid names."


def render_excel(fluids, template):
    # The list in the module's opening comment.
    codes = ['%s or %s' % (fluid['code'], fluid['short_name']) for fluid in fluids]
    listing = 'Fluids: ' + ', '.join(codes[:-1]) + ', ' + codes[-1] + '.'
    comment, line = [], "'"
    for word in listing.split(' '):
        if len(line) + 1 + len(word) > 78:
            comment.append(line)
            line = "'"
        line += ' ' + word
    comment.append(line)
    text = replace_block(template, EXCEL, EXCEL_BEGIN + ' (list)', EXCEL_END, comment)
    # The cases of QuanelFluidCode.
    cases = ['        Case "%s", "%s", "%s": QuanelFluidCode = %s'
             % (fluid['code'], fluid['short_name'], cli_name(fluid), fluid['code']) for fluid in fluids]
    return replace_block(text, EXCEL, EXCEL_BEGIN + ' (cases)', EXCEL_END, cases)


PLOT = 'scripts/plot_densities.py'
PLOT_BEGIN = '# Fluids: generated from fluids/catalogue.csv and fluids/tables/records.csv'
PLOT_END = '# End of the generated fluids.'


def python_float(text):
    return repr(float(text))


def render_plot(fluids, headers, template):
    block = [
        '# short name, name, triple-point temperature (K), critical temperature (K)',
        '# and critical pressure (kPa) of the reference equation, has a GERG-2004 equation.',
        'FLUIDS = [',
    ]
    for fluid in fluids:
        header = headers[fluid['reference_record']]
        block.append('    ("%s", "%s", %s, %s, %s, %s),' % (
            fluid['short_name'], fluid['name'], python_float(header['tripleTemperature']),
            python_float(header['criticalTemperature']), python_float(header['criticalPressure']),
            'True' if fluid['gerg_record'] else 'False'))
    block.append(']')
    return replace_block(template, PLOT, PLOT_BEGIN, PLOT_END, block)


def read_text(path):
    with open(os.path.join(ROOT, path), newline='') as handle:
        return handle.read()


def render_all():
    """Every generated file, by its path below the repository."""
    fluids, _ = read_catalogue(CATALOGUE)
    for fluid in fluids:
        if not fluid['short_name'] or not fluid['name'] or fluid['name'] != fluid['name'].strip():
            raise ValueError('catalogue: fluid %s needs a name and a short name' % fluid['code'])
    headers = {row['record']: row for row in read_csv(os.path.join(TABLES, 'records.csv'), HEADER_COLUMNS)}
    return {
        'fluids/catalogue_table.h': render_cpp(fluids),
        'interface/catalogue_plans.cpp': render_plans(fluids),
        'python/quanel/_catalogue.py': render_python(fluids),
        EXCEL: render_excel(fluids, read_text(EXCEL)),
        PLOT: render_plot(fluids, headers, read_text(PLOT)),
    }


def main(argv):
    return generate(render_all, argv, __doc__)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
