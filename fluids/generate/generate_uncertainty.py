#!/usr/bin/env python3
"""Write the C++ table of the publications' density uncertainty statements
from fluids/tables/density_uncertainty.csv (read as
fluids/tables/density_uncertainty.md says).

Usage:  python3 fluids/generate/generate_uncertainty.py [OUTPUT_ROOT]

The file is written below OUTPUT_ROOT (default: the repository) at its place
in the repository:

  fluids/uncertainty_table.h     kDensityUncertainty

Each figure in percent becomes a relative figure by moving its decimal point,
so that the C++ literal is the nearest double to the published value (0.05 %
is 0.0005).
"""

import decimal
import os
import sys

sys.dont_write_bytecode = True  # no cache beside the sources

from generate_records import TABLES, generate, read_catalogue, read_csv, snake

COLUMNS = ['record', 'min_temperature_K', 'max_temperature_K', 'min_pressure_kPa', 'max_pressure_kPa',
           'density_uncertainty_percent', 'coverage_factor', 'outside_critical_region_only', 'remark', 'source']
GENERATED = ('Generated from fluids/tables/density_uncertainty.csv by fluids/generate/generate_uncertainty.py; '
             'do not edit.')


def number(text, path, column):
    """A plain decimal, copied as it stands; anything else is refused."""
    try:
        value = decimal.Decimal(text)
    except decimal.InvalidOperation:
        raise ValueError('%s: %s is no number: %r' % (path, column, text))
    if not value.is_finite() or text != text.strip() or 'e' in text.lower():
        raise ValueError('%s: %s must be a plain decimal: %r' % (path, column, text))
    return text if '.' in text else text + '.0'


def relative(percent, path):
    value = decimal.Decimal(number(percent, path, 'density_uncertainty_percent')).scaleb(-2)
    if value <= 0:
        raise ValueError('%s: a figure must be above 0: %r' % (path, percent))
    text = format(value, 'f')
    return text if '.' in text else text + '.0'


def render_cpp(rows, path):
    _, record_fluid = read_catalogue()
    records = sorted({row['record'] for row in rows})
    for name in records:
        if name not in record_fluid:
            raise ValueError('%s: %s is no record of the catalogue' % (path, name))
    lines = [
        '// SPDX-License-Identifier: MIT',
        '// The density uncertainty the equations\' publications state, as boxes in',
        '// temperature and pressure (edges included), in table order.',
        '// ' + GENERATED,
        '#pragma once',
        '',
        '#include "fluids/uncertainty_box.h"',
    ]
    lines += ['#include "fluids/records/%s.h"' % snake(name) for name in records]
    lines += [
        '',
        'namespace quanel {',
        '',
        '// Record, T from, T to (K), P from, P to (kPa), relative figure, coverage',
        '// factor (NaN: none stated), whether the critical region is excluded.',
        'inline constexpr UncertaintyBox kDensityUncertainty[] = {',
    ]
    for row in rows:
        low_t = number(row['min_temperature_K'], path, 'min_temperature_K')
        high_t = number(row['max_temperature_K'], path, 'max_temperature_K')
        low_p = number(row['min_pressure_kPa'], path, 'min_pressure_kPa')
        high_p = number(row['max_pressure_kPa'], path, 'max_pressure_kPa')
        if decimal.Decimal(low_t) > decimal.Decimal(high_t) or decimal.Decimal(low_p) > decimal.Decimal(high_p):
            raise ValueError('%s: an empty box for %s' % (path, row['record']))
        if decimal.Decimal(low_p) < 0:
            raise ValueError('%s: a box below zero pressure for %s' % (path, row['record']))
        coverage = row['coverage_factor']
        coverage = number(coverage, path, 'coverage_factor') if coverage else 'kNoCoverageFactor'
        excluded = {'yes': 'true', 'no': 'false'}.get(row['outside_critical_region_only'])
        if excluded is None:
            raise ValueError('%s: outside_critical_region_only is yes or no: %r'
                             % (path, row['outside_critical_region_only']))
        lines.append('    {&%s, %s, %s, %s, %s, %s, %s, %s},' % (
            row['record'], low_t, high_t, low_p, high_p, relative(row['density_uncertainty_percent'], path),
            coverage, excluded))
    lines += ['};', '', '}  // namespace quanel', '']
    return '\n'.join(lines)


def render_all():
    path = os.path.join(TABLES, 'density_uncertainty.csv')
    return {'fluids/uncertainty_table.h': render_cpp(read_csv(path, COLUMNS), path)}


def main(argv):
    return generate(render_all, argv, __doc__)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
