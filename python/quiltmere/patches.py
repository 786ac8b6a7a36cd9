"""Data sets: the 24 control points and the join factor K."""

import os
import pathlib

import numpy

from . import _quiltmere


class PatchFileError(ValueError):
    """A patch file that does not read.

    The message is the render tool's: "NAME:LINE:COLUMN: what is wrong", or
    "cannot read 'NAME': reason" for a file that cannot be read at all
    (then ``line`` and ``column`` are None).
    """

    def __init__(self, message, filename, line=None, column=None):
        super().__init__(message)
        self.filename = filename
        self.line = line
        self.column = column


def _failure(fault, name):
    why, line, column = fault
    return PatchFileError(why, name, line, column)


class Patches:
    """A data set: the first patch's rows 0 to 3 and the second patch's rows
    2 and 3 (24 points x y z, in the order a patch file holds them) and the
    join factor K that derives the second patch's rows 0 and 1."""

    def __init__(self, data):
        if not isinstance(data, _quiltmere.PatchData):
            raise TypeError("make Patches with Patches.read, .parse, .described or .from_points")
        self._data = data

    @classmethod
    def described(cls):
        """The program's own data set, joined with K = 1."""
        return cls(_quiltmere.PatchData())

    @classmethod
    def read(cls, path):
        """Reads a patch file; a PatchFileError says where it does not read."""
        if not isinstance(path, (str, os.PathLike)):
            raise TypeError(f"path takes a file name, not {type(path).__name__}")
        name = os.fsdecode(path)
        data, why = _quiltmere.PatchData.read(name)
        if data is None:
            raise _failure(why, name)
        return cls(data)

    @classmethod
    def parse(cls, text, name="<text>"):
        """Reads a patch file's text (str or bytes); errors are named by name."""
        if isinstance(text, str):
            text = text.encode("utf-8", "surrogatepass")
        if not isinstance(text, (bytes, bytearray, memoryview)):
            raise TypeError(f"text takes a patch file's text, not {type(text).__name__}")
        data, why = _quiltmere.PatchData.parse(bytes(text), name)
        if data is None:
            raise _failure(why, name)
        return cls(data)

    @classmethod
    def from_points(cls, points, join=1):
        """A data set from a (24, 3) array of finite numbers and K."""
        try:
            array = numpy.asarray(points, dtype=numpy.float64)
        except (TypeError, ValueError) as error:
            raise TypeError(f"patches: the points must be numbers x y z ({error})") from None
        if isinstance(join, bool) or not isinstance(join, (int, float, numpy.number)):
            raise TypeError(f"join takes a number, not {type(join).__name__}")
        return cls(_quiltmere.PatchData.from_points(array, float(join)))

    @property
    def points(self):
        """The 24 points in file order, a (24, 3) array (a copy)."""
        return self._data.points

    @property
    def join(self):
        """K: the second patch's row 1 is row 3 + K (row 3 - row 2) of the first."""
        return self._data.join

    def text(self):
        """The data set as a patch file: the shortest exact text, as the render
        tool's --print-patches writes it."""
        return self._data.text()

    def __eq__(self, other):
        return (isinstance(other, Patches) and self.text() == other.text())

    def __hash__(self):
        return hash(self.text())

    def __repr__(self):
        return f"<quiltmere.Patches, join {self.join!r}>"


def as_patches(patches):
    """What the patches argument names, as Patches: None (the program's own),
    Patches, a path, a patch file's text (a str with a newline), or a
    (24, 3) array."""
    if patches is None:
        return Patches.described()
    if isinstance(patches, Patches):
        return patches
    if isinstance(patches, pathlib.PurePath):
        return Patches.read(patches)
    if isinstance(patches, str):
        if "\n" in patches:
            return Patches.parse(patches)
        return Patches.read(patches)
    if isinstance(patches, (bytes, bytearray)):
        return Patches.parse(patches)
    if isinstance(patches, (numpy.ndarray, list, tuple)):
        return Patches.from_points(patches)
    raise TypeError("patches takes a path, a patch file's text, a (24, 3) array or "
                    f"quiltmere.Patches, not {type(patches).__name__}")
