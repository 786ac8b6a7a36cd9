"""Quiltmere in Python: the exact picture of two bicubic Bézier patches
joined with C1 continuity, drawn by the program's own engine.

    import quiltmere
    picture = quiltmere.draw(alfa=35, beta=20)   # shows inline in a notebook
    picture.rgb                                   # the exact bitmap, (505, 500, 3)
    picture.save("view.svg")                      # the render tool's writers
"""

from .drawing import draw, turntable
from .explore import explore
from .patches import PatchFileError, Patches
from .picture import FloatingPointFault, Picture, Turntable

__all__ = ["draw", "turntable", "explore", "Patches", "PatchFileError", "FloatingPointFault",
           "Picture", "Turntable"]
