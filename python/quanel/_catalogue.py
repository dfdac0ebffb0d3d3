# SPDX-License-Identifier: MIT
# Generated from fluids/catalogue.csv by fluids/generate/generate_catalogue.py; do not edit.
FLUIDS = (
    # (fluid code, name, short name, has a GERG-2004 equation)
    (0, "carbon dioxide", "co2", True),
    (1, "nitrogen", "n2", True),
    (2, "hydrogen", "h2", True),
    (3, "oxygen", "o2", True),
    (4, "argon", "ar", True),
    (5, "nitrous oxide", "n2o", False),
)
