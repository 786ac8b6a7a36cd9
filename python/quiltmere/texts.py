"""Python arguments as the texts the render tool reads.

Every text goes through the render tool's own reading of its command line
(the extension's ``options``), so limits, warnings and messages are the
tool's; only the option names are said as the arguments are named here.
"""

import math
import numbers
import re
import warnings

from . import _quiltmere

# The panel's texts in the order the extension takes them.
PANEL = ("alfa", "beta", "x1", "x2", "y1", "y2")
ANGLES = ("alfa", "beta")
# The panel's texts as the program starts with them, as the numbers they
# are: the defaults of draw(), turntable() and explore().
DESIGNED = {name: int(value) for name, value in _quiltmere.DESIGNED_TEXTS.items()}


def argument_message(message):
    """The tool's message with its options named as this package's arguments."""
    return re.sub(r"--([a-z0-9-]+)", lambda m: m.group(1).replace("-", "_"), message)


def text(name, value):
    """A panel text from a number or a text, as typed into the panel.

    A whole float angle is that whole number; any other float is written
    as the shortest text that reads back to it.
    """
    if type(value) is str:
        return value
    if type(value) is int:
        return str(value)
    if isinstance(value, str):
        return value
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} takes a number or a text, not {type(value).__name__}")
    if isinstance(value, numbers.Integral):
        return str(int(value))
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"{name} must be finite, not {value!r}")
    if name in ANGLES and value.is_integer():
        return str(int(value))
    return repr(value)


def join_text(join):
    if isinstance(join, str):
        return join
    if isinstance(join, bool) or not isinstance(join, numbers.Real):
        raise TypeError(f"join takes a number or a text, not {type(join).__name__}")
    return repr(float(join)) if not isinstance(join, numbers.Integral) else str(int(join))


def whole_text(name, value):
    if type(value) is int:
        return str(value)
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} takes a whole number, not {type(value).__name__}")
    return str(int(value))


def options(texts, join, scale, out, frame_ms=None):
    """The tool's options for these texts; a ValueError names what is wrong."""
    args = []
    for name in PANEL:
        args += [f"--{name}", texts[name]]
    if join is not None:
        args += ["--join", join_text(join)]
    args += ["--scale", whole_text("scale", scale), "--out", out]
    if frame_ms is not None:
        args += ["--frame-ms", whole_text("frame_ms", frame_ms)]
    try:
        read = _quiltmere.options(args)
    except ValueError as error:
        raise ValueError(argument_message(str(error))) from None
    for warning in read["warnings"]:
        warnings.warn(argument_message(warning), stacklevel=3)
    return read
