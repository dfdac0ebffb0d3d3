# SPDX-License-Identifier: MIT
"""What the Python benchmarks share: the best time of repeated passes, and
every record of the catalogue as (fluid code, gerg flag, equation)."""

import time

import quanel


def best_time(function, repeats):
    """The shortest of `repeats` passes of function() in seconds, with the
    result of the last pass."""
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        result = function()
        best = min(best, time.perf_counter() - start)
    return best, result


def records():
    """Every record, the reference equation of a fluid before its GERG-2004
    one, as (fluid code, gerg, quanel.equation of it)."""
    for code, *_ in quanel._catalogue.FLUIDS:
        for gerg in (False, True) if quanel.equation(code, True).gerg else (False,):
            yield code, gerg, quanel.equation(code, gerg)
