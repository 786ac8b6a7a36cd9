"""The drawn picture, and the fault that can end a drawing."""

import base64
import os

from . import _quiltmere

FORMATS = _quiltmere.FORMATS


class FloatingPointFault(ArithmeticError):
    """A floating-point fault ended the drawing. The message is the fault
    report's text (for example "Invalid floating point operation."), and
    ``picture`` holds the picture as far as it was drawn (None when no view
    of a turntable was drawn whole)."""

    def __init__(self, message, picture=None):
        super().__init__(message)
        self.picture = picture


class Picture:
    """What "Start" drew: ``rgb`` is the exact bitmap, every pixel
    ``scale`` x ``scale``; ``save`` and ``encode`` write it with the render
    tool's writers, byte for byte its files."""

    def __init__(self, drawing, request, scale):
        self._drawing = drawing
        self._request = request  # texts, patches and K, to draw the lines again
        self._rgb = None
        self.scale = scale
        self.fault = drawing.fault

    @property
    def rgb(self):
        """A (505 * scale, 500 * scale, 3) uint8 array, rows of R, G, B."""
        if self._rgb is None:
            self._rgb = self._drawing.rgb(self.scale)
            self._rgb.flags.writeable = False
        return self._rgb

    def _source(self, format):
        # The vector formats are drawn from the lines, which a drawing logs
        # only when asked: the same view drawn again with its log.
        if format in ("svg", "pdf"):
            return _quiltmere.Drawing(*self._request, vector=True)
        return self._drawing

    def encode(self, format="png"):
        """The picture file's bytes in format (png, svg, pdf or gif)."""
        if not isinstance(format, str) or format.lower() not in FORMATS:
            raise ValueError(f"format takes one of {', '.join(FORMATS)}, not {format!r}")
        format = format.lower()
        return self._source(format).encode(format, self.scale)

    def save(self, path, format=None):
        """Writes the file whole or not at all; the format from the name's
        extension (.png, .svg, .pdf, .gif) unless format names it."""
        if not isinstance(path, (str, os.PathLike)):
            raise TypeError(f"path takes a file name, not {type(path).__name__}")
        name = os.fsdecode(path)
        by_name = _quiltmere.format_of_file_name(name)
        if format is None:
            if by_name is None:
                raise ValueError(f"path: cannot tell the format of {name!r}: the name must end "
                                 f"in {_quiltmere.FORMAT_EXTENSIONS} (or give format)")
            format = by_name
        elif not isinstance(format, str) or format.lower() not in FORMATS:
            raise ValueError(f"format takes one of {', '.join(FORMATS)}, not {format!r}")
        format = format.lower()
        why = self._source(format).save(name, format, self.scale)
        if why:
            raise OSError(f"cannot write {name!r}: {why}")

    def _repr_png_(self):
        return self.encode("png")

    def __repr__(self):
        state = f"fault: {self.fault}" if self.fault else "drawn whole"
        return (f"<quiltmere.Picture {_quiltmere.WIDTH * self.scale} x "
                f"{_quiltmere.HEIGHT * self.scale}, {state}>")


class Turntable(bytes):
    """An animated GIF's bytes, shown inline in a notebook."""

    def _repr_html_(self):
        data = base64.b64encode(self).decode("ascii")
        return f'<img src="data:image/gif;base64,{data}" alt="turntable">'

    def save(self, path):
        with open(path, "wb") as file:
            file.write(self)
