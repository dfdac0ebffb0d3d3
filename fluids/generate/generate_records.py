#!/usr/bin/env python3
"""Write the catalogue's record headers (fluids/records/*.h) from the coefficient
tables of fluids/tables/ and the fluids of fluids/catalogue.csv.

Usage:  python3 fluids/generate/generate_records.py [OUTPUT_ROOT]

The headers are written below OUTPUT_ROOT (default: the repository) at their
place in the repository, fluids/records/.  The tables:

  fluids/tables/records.csv        one row of header fields per record; its
                                   `source` is the record's publication text
  fluids/tables/gaussian_terms.csv      the Gaussian terms: columns record, term,
                                        tau_bracket_exponent, delta_factor,
                                        tau_factor, gamma, epsilon, source
  fluids/tables/non_analytic_terms.csv  the non-analytic terms: columns record,
                                        term, m, b, beta, A, C, D, B, a, source
  fluids/tables/<RecordName>.csv   columns term,n,t,d,l,gamma,source: the
                                   publication's coefficient table, ordinary
                                   terms first, then the special terms
  fluids/catalogue.csv             which fluid each record belongs to

Every number is copied into the C++ source character for character, so the
compiler reads each as the nearest double; nothing is computed or rounded here.
The output is committed; the library never reads the tables at build or run
time.
"""

import csv
import os
import re
import sys

DOUBLE_FIELDS = [
    'minTemperature', 'maxTemperature', 'maxPressure', 'maxDensity',
]
DOUBLE_FIELDS_2 = [
    'molarMass', 'tripleTemperature', 'triplePressure', 'tripleDensity',
    'normalBoilingTemperature', 'acentricFactor', 'criticalTemperature',
    'criticalPressure', 'criticalDensity', 'reducingTemperature', 'reducingDensity',
    'gasConstant',
]
# Descriptive values an equation may leave unstated (the GERG-2004 equations
# give no triple pressure or density): an empty cell in records.csv, NaN
# (kNotStated) in the record.
MAY_BE_UNSTATED = ['triplePressure', 'tripleDensity']
INT_FIELDS = ['termCount', 'termParameterCount', 'specialTermCount', 'specialParameterCount']
HEADER_COLUMNS = (['record'] + DOUBLE_FIELDS + ['idealGasModel'] + DOUBLE_FIELDS_2 + INT_FIELDS
                  + ['reservedCount1', 'reservedCount2', 'source'])
TERM_COLUMNS = ['term', 'n', 't', 'd', 'l', 'gamma', 'source']
# The special terms' parameters by kind, in the order of the record's eight
# columns c0 to c7 (SpecialTermRow in fluids/fluid_equation.h); a Gaussian
# row's last three columns are 0.
SPECIAL_PARAMETERS = {
    'gaussian': ['tau_bracket_exponent', 'delta_factor', 'tau_factor', 'gamma', 'epsilon'],
    'non_analytic': ['m', 'b', 'beta', 'A', 'C', 'D', 'B', 'a'],
}
SPECIAL_TABLES = {'gaussian': 'gaussian_terms.csv', 'non_analytic': 'non_analytic_terms.csv'}
# |D| at or above this marks a non-analytic row in the record (kNonAnalyticMark).
NON_ANALYTIC_MARK = 1e-12
CATALOGUE_COLUMNS = ['code', 'name', 'variety', 'short_name', 'formula', 'cas_number', 'refrigerant',
                     'reference_record', 'gerg_record']

NUMBER = re.compile(r'^-?[0-9]+(\.[0-9]+)?$')


def literal(text):
    """A C++ double literal carrying exactly the digits of a plain decimal string."""
    if not NUMBER.match(text):
        raise ValueError('not a plain decimal number: %r' % text)
    return text if '.' in text else text + '.0'


def integer(text):
    value = int(text)
    if str(value) != text:
        raise ValueError('not an integer: %r' % text)
    return text


def snake(name):
    return re.sub(r'(?<!^)(?=[A-Z])', '_', name).lower()


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLES = os.path.join(ROOT, 'fluids', 'tables')
CATALOGUE = os.path.join(ROOT, 'fluids', 'catalogue.csv')


def read_csv(path, columns=None):
    """The rows of a CSV table; with `columns`, the header must be exactly those."""
    with open(path, newline='') as handle:
        reader = csv.DictReader(handle)
        rows = list(reader)
        if columns is not None and reader.fieldnames != columns:
            raise ValueError('%s: columns %s, expected %s' % (path, reader.fieldnames, columns))
    for row in rows:
        if 'source' in row and not row['source'].strip():
            raise ValueError('%s: a row without source' % path)
    return rows


def read_special_terms(tables=TABLES):
    """The special terms of every record, from the Gaussian and the
    non-analytic table: {record name: [row, ...]} with each record's rows in
    term order, a row being a dict with 'term' (int), 'kind' ('gaussian' or
    'non_analytic'), 'parameters' ({column name: the table's decimal text},
    the names of SPECIAL_PARAMETERS[kind]) and 'source'."""
    by_record = {}
    for kind, table in SPECIAL_TABLES.items():
        names = SPECIAL_PARAMETERS[kind]
        path = os.path.join(tables, table)
        for row in read_csv(path, ['record', 'term'] + names + ['source']):
            for name in names:
                literal(row[name])
            if kind == 'non_analytic' and abs(float(row['D'])) < NON_ANALYTIC_MARK:
                raise ValueError('%s: %s term %s: D below %g reads as a Gaussian term'
                                 % (table, row['record'], row['term'], NON_ANALYTIC_MARK))
            by_record.setdefault(row['record'], []).append({
                'term': int(integer(row['term'])), 'kind': kind,
                'parameters': {name: row[name] for name in names}, 'source': row['source']})
    for record, rows in by_record.items():
        rows.sort(key=lambda row: row['term'])
        terms = [row['term'] for row in rows]
        if len(set(terms)) != len(terms):
            raise ValueError('special terms of %s: a term number twice in %s' % (record, terms))
    return by_record


def special_columns(row):
    """A special row of read_special_terms as the record's columns c0 to c7
    (decimal texts)."""
    names = SPECIAL_PARAMETERS[row['kind']]
    return [row['parameters'][name] for name in names] + ['0'] * (8 - len(names))


def fluid_identifier(name):
    """The C++ identifier part of a fluid name: 'carbon dioxide' -> 'CarbonDioxide'."""
    return ''.join(word.capitalize() for word in name.split())


def identification_name(fluid):
    """The descriptive name: the fluid's name, with its variety in brackets where it has one."""
    return fluid['name'] + (' (%s)' % fluid['variety'] if fluid['variety'] else '')


def read_catalogue(path=CATALOGUE):
    """The fluids by code, and each record's fluid."""
    fluids = read_csv(path, CATALOGUE_COLUMNS)
    record_fluid = {}
    for position, fluid in enumerate(fluids):
        if integer(fluid['code']) != str(position):
            raise ValueError('catalogue: fluid codes must run 0, 1, 2, ...: %r' % fluid['code'])
        for column in ('reference_record', 'gerg_record'):
            if fluid[column]:
                if fluid[column] in record_fluid:
                    raise ValueError('catalogue: %s named twice' % fluid[column])
                record_fluid[fluid[column]] = fluid
        if not fluid['reference_record']:
            raise ValueError('catalogue: fluid %s without a reference record' % fluid['code'])
    return fluids, record_fluid


def catalogue_records(fluids):
    """The records in catalogue order, with their selection: by fluid code, the
    reference equation (variant flag zero) before the GERG-2004 one (nonzero);
    a fluid without a GERG-2004 equation takes its reference one for any flag."""
    records = []
    for fluid in fluids:
        records.append((fluid['reference_record'], fluid, 'zero' if fluid['gerg_record'] else 'any'))
        if fluid['gerg_record']:
            records.append((fluid['gerg_record'], fluid, 'nonzero'))
    return records


def render_identification(fluids):
    lines = [
        '// SPDX-License-Identifier: MIT',
        '// Descriptive identification of the six fluids; read by no computation.',
        '// Generated by fluids/generate/generate_records.py; do not edit.',
        '#pragma once',
        '',
        '#include "fluids/fluid_equation.h"',
        '',
        'namespace quanel {',
        '',
    ]
    for fluid in fluids:
        lines.append('inline constexpr FluidIdentification %sIdentification{"%s", "%s", "%s", "%s"};'
                     % (fluid_identifier(fluid['name']), identification_name(fluid), fluid['formula'],
                        fluid['cas_number'], fluid['refrigerant']))
    lines += ['', '}  // namespace quanel', '']
    return '\n'.join(lines)


def render_record(header, fluid, terms, specials):
    name = header['record']
    term_count = int(header['termCount'])
    special_count = int(header['specialTermCount'])
    if len(terms) != term_count + special_count:
        raise ValueError('%s: %d term rows, header says %d + %d'
                         % (name, len(terms), term_count, special_count))
    if len(specials) != special_count:
        raise ValueError('%s: %d special rows, header says %d' % (name, len(specials), special_count))
    for position, row in enumerate(terms, start=1):
        if int(row['term']) != position:
            raise ValueError('%s: term %s out of order' % (name, row['term']))
    for position, row in enumerate(specials, start=term_count + 1):
        if row['term'] != position:
            raise ValueError('%s: special term %s out of order' % (name, row['term']))

    ident = fluid_identifier(fluid['name'])
    publication = header['source']
    out = [
        '// SPDX-License-Identifier: MIT',
        '// %s: %s.' % (name, publication),
        '// Generated by fluids/generate/generate_records.py from the coefficient table; do not edit.',
        '#pragma once',
        '',
        '#include "fluids/fluid_equation.h"',
        '#include "fluids/records/identification.h"',
        '',
        'namespace quanel {',
        '',
        '// n, t, d, l, gamma; terms %d to %d are the special terms.' % (term_count + 1, term_count + special_count)
        if special_count else '// n, t, d, l, gamma.',
        'inline constexpr TermRow %sTerms[] = {' % name,
    ]
    for row in terms:
        out.append('    {%s, %s, %s, %s, %s},  // %s' % (
            literal(row['n']), literal(row['t']), literal(row['d']),
            literal(row['l']), literal(row['gamma']), row['term']))
    out.append('};')
    out.append('')
    if special_count:
        out.append('// c0 to c7 of each special term, in term order.')
        out.append('inline constexpr SpecialTermRow %sSpecialTerms[] = {' % name)
        for row in specials:
            out.append('    {{%s}},  // %s' % (', '.join(literal(c) for c in special_columns(row)), row['term']))
        out.append('};')
    else:
        out.append('// No special terms: one row of zeros that nothing reads.')
        out.append('inline constexpr SpecialTermRow %sSpecialTerms[] = {{}};' % name)
    out.append('')
    out.append('inline constexpr FluidEquation %s{' % name)
    out.append('    .name = "%s",' % name)
    out.append('    .publication = "%s",' % publication)
    out.append('    .identification = &%sIdentification,' % ident)
    for field in DOUBLE_FIELDS:
        out.append('    .%s = %s,' % (field, literal(header[field])))
    model = header['idealGasModel']
    if model not in ('CPP', 'PHK'):
        raise ValueError('%s: ideal-gas model %r' % (name, model))
    out.append('    .idealGasModel = "%s",' % model)
    for field in DOUBLE_FIELDS_2:
        unstated = field in MAY_BE_UNSTATED and header[field] == ''
        out.append('    .%s = %s,' % (field, 'kNotStated' if unstated else literal(header[field])))
    for field in INT_FIELDS:
        out.append('    .%s = %s,' % (field, integer(header[field])))
    out.append('    .reservedCounts = {%s, %s},' % (integer(header['reservedCount1']),
                                                   integer(header['reservedCount2'])))
    out.append('    .terms = %sTerms,' % name)
    out.append('    .specialTerms = %sSpecialTerms,' % name)
    out.append('};')
    out += ['', '}  // namespace quanel', '']
    return '\n'.join(out)


def render_all():
    """Every record header, by its path below the repository."""
    fluids, record_fluid = read_catalogue()
    headers = read_csv(os.path.join(TABLES, 'records.csv'), HEADER_COLUMNS)
    specials = read_special_terms()
    order = [record for record, _, _ in catalogue_records(fluids)]
    if [header['record'] for header in headers] != order:
        raise ValueError('records.csv: records %s, the catalogue has %s' % ([h['record'] for h in headers], order))
    for record in specials:
        if record not in record_fluid:
            raise ValueError('special terms of an unknown record %r' % record)
    files = {'fluids/records/identification.h': render_identification(fluids)}
    for header in headers:
        name = header['record']
        terms = read_csv(os.path.join(TABLES, name + '.csv'), TERM_COLUMNS)
        own = specials.get(name, [])
        files['fluids/records/%s.h' % snake(name)] = render_record(header, record_fluid[name], terms, own)
    return files


def write_all(files, output_root):
    for path, text in files.items():
        target = os.path.join(output_root, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'w', newline='\n') as handle:
            handle.write(text)
    print('wrote %d files below %s' % (len(files), output_root))


def generate(render, argv, usage):
    """A generator's command line, [OUTPUT_ROOT]: writes what render() gives
    below OUTPUT_ROOT (default: the repository); the usage for other words."""
    if len(argv) > 2:
        sys.stderr.write(usage)
        return 2
    write_all(render(), argv[1] if len(argv) == 2 else ROOT)
    return 0


def main(argv):
    return generate(render_all, argv, __doc__)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
