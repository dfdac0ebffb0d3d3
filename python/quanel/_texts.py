# SPDX-License-Identifier: MIT
"""The library's words for its status and phase codes, read once."""

import functools

from ._library import load_library


def _read(function, unknown):
    words = []
    while True:
        word = function(len(words)).decode()
        if word == unknown:
            return tuple(words)
        words.append(word)


@functools.lru_cache(maxsize=None)
def reasons():
    """Status code -> text: "ok", "invalid input", "unknown fluid", "no liquid root", ..."""
    return _read(load_library().QuanelStatusText, "unknown status")


@functools.lru_cache(maxsize=None)
def phases():
    """Phase code -> word: "", "liquid", "metastable liquid", ..."""
    return _read(load_library().QuanelPhaseText, "unknown phase")
