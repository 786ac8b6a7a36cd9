"""draw and turntable: "Start" on a freshly started program, once or for a
run of views."""

import numbers
import warnings

from . import _quiltmere
from .patches import as_patches
from .picture import FloatingPointFault, Picture, Turntable
from .texts import DESIGNED, options, text


def _request(alfa, beta, x1, x2, y1, y2, patches, join, scale, out, frame_ms=None):
    texts = {name: text(name, value) for name, value in
             (("alfa", alfa), ("beta", beta), ("x1", x1), ("x2", x2), ("y1", y1), ("y2", y2))}
    read = options(texts, join, scale, out, frame_ms)
    data = as_patches(patches)._data
    return texts, read, data


def draw(alfa=DESIGNED["alfa"], beta=DESIGNED["beta"], x1=DESIGNED["x1"], x2=DESIGNED["x2"],
         y1=DESIGNED["y1"], *, y2=DESIGNED["y2"], patches=None, join=None, scale=1):
    """Draws what "Start" draws on a freshly started program whose panel
    holds these texts (numbers or texts, read as the render tool reads
    them), from the program's own data set or patches, with K from join
    when given. Returns the Picture; a view whose drawing faults raises
    FloatingPointFault, which carries the picture as far as it was drawn."""
    for name, value in (("alfa", alfa), ("beta", beta)):
        if isinstance(value, str) and _quiltmere.is_range_text(value):
            raise ValueError(f"{name} takes one angle, not the range {value!r}; "
                             "turntable() draws a run of views")
    texts, read, data = _request(alfa, beta, x1, x2, y1, y2, patches, join, scale, "picture.png")
    request = (tuple(texts[n] for n in ("alfa", "beta", "x1", "x2", "y1", "y2")), data,
               read["join"])
    picture = Picture(_quiltmere.Drawing(*request, vector=False), request, read["scale"])
    if picture.fault:
        raise FloatingPointFault(picture.fault, picture)
    return picture


def _angles(name, value):
    """The angle texts of a turntable: a range, one angle, or whole numbers."""
    if isinstance(value, range):
        if len(value) == 0:
            raise ValueError(f"{name}: the range is empty")
        return _quiltmere.range_text(value[0], value[-1], value.step), None
    if isinstance(value, (str, numbers.Real)):
        return text(name, value), None
    try:
        angles = list(value)
    except TypeError:
        raise TypeError(f"{name} takes a range, an angle or whole numbers, "
                        f"not {type(value).__name__}") from None
    if not angles:
        raise ValueError(f"{name}: no angle given")
    for angle in angles:
        if isinstance(angle, bool) or not isinstance(angle, numbers.Integral):
            raise TypeError(f"{name} takes whole numbers, not {angle!r}")
    return str(int(angles[0])), [str(int(a)) for a in angles]


def turntable(alfa=range(1, 361), beta=25, x1=DESIGNED["x1"], x2=DESIGNED["x2"],
              y1=DESIGNED["y1"], *, y2=DESIGNED["y2"], patches=None, join=None, scale=1,
              frame_ms=40):
    """The views (every beta for each alfa) as one animated GIF, looping
    forever: the bytes the render tool writes for the same texts. A view
    whose drawing faults is left out, with a warning; when every view
    faults, FloatingPointFault."""
    alfa_text, alfas = _angles("alfa", alfa)
    beta_text, betas = _angles("beta", beta)
    texts, read, data = _request(alfa_text, beta_text, x1, x2, y1, y2, patches, join, scale,
                                 "turntable.gif", frame_ms)
    alfas = alfas or read["alfas"]
    betas = betas or read["betas"]
    panel = tuple(texts[n] for n in ("alfa", "beta", "x1", "x2", "y1", "y2"))
    gif, left = _quiltmere.turntable(panel, alfas, betas, data, read["join"], read["scale"],
                                     read["frame_delay"])
    for alfa_left, beta_left, fault in left:
        warnings.warn(f"alfa {alfa_left}, beta {beta_left}: {fault} The view is left out.",
                      stacklevel=2)
    if gif is None:
        raise FloatingPointFault("every view faulted, so there is no animation")
    return Turntable(gif)
