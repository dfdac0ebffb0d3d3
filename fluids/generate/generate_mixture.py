#!/usr/bin/env python3
"""Write the C++ table of the mixture model's pairs from
fluids/tables/mixture_pairs.csv and the departure functions' tables
(fluids/tables/departure_*.csv), as fluids/tables/mixtures.md describes them.

Usage:  python3 fluids/generate/generate_mixture.py [OUTPUT_ROOT]

The file is written below OUTPUT_ROOT (default: the repository) at its place
in the repository:

  fluids/mixture_pairs.h     kMixturePairs, kMixtureDepartures and their terms

The components are named as in fluids/catalogue.csv and become fluid codes.
Every number is copied into the C++ source character for character, so the
compiler reads each as the nearest double.
"""

import csv
import os
import re
import sys

sys.dont_write_bytecode = True  # no cache beside the sources

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLES = os.path.join(ROOT, 'fluids', 'tables')
CATALOGUE = os.path.join(ROOT, 'fluids', 'catalogue.csv')
PAIRS = 'mixture_pairs.csv'
PAIR_COLUMNS = ['component_i', 'component_j', 'beta_v', 'gamma_v', 'beta_T', 'gamma_T', 'F',
                'departure_function', 'source']
DEPARTURE_COLUMNS = ['k', 'n', 'd', 't', 'eta', 'epsilon', 'beta', 'gamma', 'source']
GENERATED = ('Generated from fluids/tables/mixture_pairs.csv and the departure functions\' tables by '
             'fluids/generate/generate_mixture.py; do not edit.')
NUMBER = re.compile(r'^-?[0-9]+(\.[0-9]+)?$')


def read_csv(path, columns):
    with open(path, newline='') as handle:
        reader = csv.DictReader(handle)
        rows = list(reader)
        if reader.fieldnames != columns:
            raise ValueError('%s: columns %s, expected %s' % (path, reader.fieldnames, columns))
    for row in rows:
        if not row['source'].strip():
            raise ValueError('%s: a row without source' % path)
    return rows


def literal(text, path):
    if not NUMBER.match(text):
        raise ValueError('%s: not a plain decimal number: %r' % (path, text))
    return text if '.' in text else text + '.0'


def fluid_codes():
    with open(CATALOGUE, newline='') as handle:
        return {row['name']: int(row['code']) for row in csv.DictReader(handle)}


def departure_file(name):
    """departure_function 'nitrogen-carbon dioxide' -> departure_nitrogen_carbon_dioxide.csv"""
    return 'departure_' + re.sub(r'[^a-z0-9]+', '_', name.lower()).strip('_') + '.csv'


def identifier(name):
    return 'kDeparture' + ''.join(w.capitalize() for w in re.split(r'[^a-z0-9]+', name.lower()) if w)


def render():
    codes = fluid_codes()
    pairs_path = os.path.join(TABLES, PAIRS)
    pairs = read_csv(pairs_path, PAIR_COLUMNS)
    departures = []  # (name, rows)
    seen = set()
    for row in pairs:
        for column in ('component_i', 'component_j'):
            if row[column] not in codes:
                raise ValueError('%s: %r is no fluid of the catalogue' % (pairs_path, row[column]))
        key = frozenset((row['component_i'], row['component_j']))
        if len(key) != 2 or key in seen:
            raise ValueError('%s: pair %s/%s twice or with itself' % (pairs_path, row['component_i'],
                                                                      row['component_j']))
        seen.add(key)
        name = row['departure_function']
        weight = literal(row['F'], pairs_path)
        if (name == '') != (float(weight) == 0.0):
            raise ValueError('%s: F and departure_function disagree for %s/%s' % (
                pairs_path, row['component_i'], row['component_j']))
        if name and name not in [n for n, _ in departures]:
            path = os.path.join(TABLES, departure_file(name))
            terms = read_csv(path, DEPARTURE_COLUMNS)
            for k, term in enumerate(terms, 1):
                if term['k'] != str(k):
                    raise ValueError('%s: terms out of order at %r' % (path, term['k']))
                if not re.match(r'^[0-9]+$', term['d']):
                    raise ValueError('%s: d must be a whole number: %r' % (path, term['d']))
            departures.append((name, terms, path))
    lines = [
        '// SPDX-License-Identifier: MIT',
        '// The GERG-2008 mixture model\'s pairs of the five GERG-2004 components:',
        '// the binary parameters of the reducing functions and the departure',
        '// functions, in table order.',
        '// ' + GENERATED,
        '#pragma once',
        '',
        '#include "fluids/mixture_pair.h"',
        '',
        'namespace quanel {',
        '',
    ]
    for name, terms, path in departures:
        lines.append('// %s: n, d, t, eta, epsilon, beta, gamma.' % terms[0]['source'])
        lines.append('inline constexpr DepartureTerm %s[] = {' % identifier(name))
        for term in terms:
            lines.append('    {%s},' % ', '.join(literal(term[c], path) for c in
                                                 ('n', 'd', 't', 'eta', 'epsilon', 'beta', 'gamma')))
        lines += ['};', '']
    lines.append('// The departure functions, by the index a pair names.')
    lines.append('inline constexpr DepartureFunction kMixtureDepartures[] = {')
    for name, terms, _ in departures:
        lines.append('    {"%s", %d, %s},' % (name, len(terms), identifier(name)))
    lines += ['};', '']
    lines.append('// %s' % pairs[0]['source'])
    lines.append('// Component i, component j (fluid codes), beta_v, gamma_v, beta_T, gamma_T,')
    lines.append('// F, departure function (-1: none).')
    lines.append('inline constexpr MixturePair kMixturePairs[] = {')
    names = [n for n, _, _ in departures]
    for row in pairs:
        values = [literal(row[c], pairs_path) for c in ('beta_v', 'gamma_v', 'beta_T', 'gamma_T', 'F')]
        departure = names.index(row['departure_function']) if row['departure_function'] else -1
        lines.append('    {%d, %d, %s, %d},  // %s + %s' % (
            codes[row['component_i']], codes[row['component_j']], ', '.join(values), departure,
            row['component_i'], row['component_j']))
    lines += ['};', '', '}  // namespace quanel', '']
    return {'fluids/mixture_pairs.h': '\n'.join(lines)}


def main(argv):
    if len(argv) > 2:
        sys.stderr.write(__doc__)
        return 2
    output_root = argv[1] if len(argv) == 2 else ROOT
    for path, text in render().items():
        target = os.path.join(output_root, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'w', newline='\n') as handle:
            handle.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
