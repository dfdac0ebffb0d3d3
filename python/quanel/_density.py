"""liquid_density for scalars, sequences and NumPy arrays."""

import numbers

from ._library import load_library

#: Fluid names and codes accepted by :func:`liquid_density` (any case).
FLUIDS = {
    "co2": 0, "carbon-dioxide": 0,
    "n2": 1, "nitrogen": 1,
    "h2": 2, "hydrogen": 2,
    "o2": 3, "oxygen": 3,
    "ar": 4, "argon": 4,
    "n2o": 5, "nitrous-oxide": 5,
}


def fluid_code(fluid):
    """The code 0 to 5 of a fluid given by name (any case) or by code."""
    if isinstance(fluid, str):
        try:
            return FLUIDS[fluid.lower()]
        except KeyError:
            raise ValueError(f"unknown fluid {fluid!r}; use one of {', '.join(FLUIDS)} or a code 0 to 5") from None
    if isinstance(fluid, numbers.Integral) and not isinstance(fluid, bool) and 0 <= fluid <= 5:
        return int(fluid)
    raise ValueError(f"unknown fluid {fluid!r}; use a code 0 to 5 or one of {', '.join(FLUIDS)}")


def _is_numpy_array(value):
    return type(value).__module__ == "numpy" and type(value).__name__ == "ndarray"


def _scalar(value, name):
    if isinstance(value, numbers.Real) and not isinstance(value, bool):
        return float(value)
    raise TypeError(f"{name} must be a real number or a sequence of them, not {type(value).__name__}")


def _is_sequence(value):
    return not isinstance(value, (str, bytes)) and hasattr(value, "__len__") and hasattr(value, "__getitem__")


def liquid_density(temperature, pressure, fluid, gerg=False):
    """Liquid molar density in mol/L at temperature (K) and pressure (kPa).

    fluid: a name ("co2", "carbon-dioxide", "n2", "h2", "o2", "ar", "n2o",
    spelt out too, any case) or a code 0 to 5.  gerg: False for the fluid's
    reference equation, True for its GERG-2004 equation (nitrous oxide has
    one equation).

    Scalars give a float; sequences (one of them may be a scalar) give a list;
    NumPy arrays give a float array of the broadcast shape, when NumPy is
    installed (it is not required otherwise).  The result is NaN where the
    library has no density: invalid input, no liquid root, or a vapour-side
    iteration that did not converge.  Each value is exactly what the C
    function returns.
    """
    code = fluid_code(fluid)
    flag = 1 if gerg else 0
    function = load_library().QuanelLiquidDensity

    if _is_numpy_array(temperature) or _is_numpy_array(pressure):
        import numpy

        temperatures, pressures = numpy.broadcast_arrays(
            numpy.asarray(temperature, dtype=float), numpy.asarray(pressure, dtype=float))
        result = numpy.empty(temperatures.shape, dtype=float)
        for index in numpy.ndindex(temperatures.shape):
            result[index] = function(float(temperatures[index]), float(pressures[index]), code, flag)
        return result

    if _is_sequence(temperature) or _is_sequence(pressure):
        temperatures = list(temperature) if _is_sequence(temperature) else None
        pressures = list(pressure) if _is_sequence(pressure) else None
        if temperatures is not None and pressures is not None and len(temperatures) != len(pressures):
            raise ValueError(f"{len(temperatures)} temperatures and {len(pressures)} pressures")
        count = len(temperatures) if temperatures is not None else len(pressures)
        temperatures = temperatures or [temperature] * count
        pressures = pressures or [pressure] * count
        return [function(_scalar(t, "temperature"), _scalar(p, "pressure"), code, flag)
                for t, p in zip(temperatures, pressures)]

    return function(_scalar(temperature, "temperature"), _scalar(pressure, "pressure"), code, flag)
