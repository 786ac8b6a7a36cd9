"""Bad arguments: each a Python exception of the right kind whose message
names the argument, never a crash and never a picture."""

import math
import pathlib

import numpy
import pytest

import quiltmere

POINTS = quiltmere.Patches.described().points


def with_point(value, n=7, axis=1):
    points = POINTS.copy()
    points[n, axis] = value
    return points


# name: (the call, the exception, what its message must hold)
CASES = {
    "alfa a list": (lambda: quiltmere.draw(alfa=[20]), TypeError, "alfa"),
    "x1 None": (lambda: quiltmere.draw(x1=None), TypeError, "x1"),
    "beta True": (lambda: quiltmere.draw(beta=True), TypeError, "beta"),
    "x2 nan": (lambda: quiltmere.draw(x2=math.nan), ValueError, "x2"),
    "y1 inf": (lambda: quiltmere.draw(y1=-math.inf), ValueError, "y1"),
    "alfa range text": (lambda: quiltmere.draw(alfa="1:360"), ValueError, "alfa"),
    "scale 0": (lambda: quiltmere.draw(scale=0), ValueError, "scale"),
    "scale 17": (lambda: quiltmere.draw(scale=17), ValueError, "scale"),
    "scale float": (lambda: quiltmere.draw(scale=2.0), TypeError, "scale"),
    "scale text": (lambda: quiltmere.draw(scale="2"), TypeError, "scale"),
    "join nan": (lambda: quiltmere.draw(join=math.nan), ValueError, "join"),
    "join inf": (lambda: quiltmere.draw(join=math.inf), ValueError, "join"),
    "join words": (lambda: quiltmere.draw(join="one"), ValueError, "join"),
    "join a list": (lambda: quiltmere.draw(join=[1]), TypeError, "join"),
    "points (23, 3)": (lambda: quiltmere.draw(patches=POINTS[:23]), ValueError, "(23, 3)"),
    "points (24, 2)": (lambda: quiltmere.draw(patches=POINTS[:, :2]), ValueError, "(24, 2)"),
    "points flat": (lambda: quiltmere.draw(patches=POINTS.ravel()), ValueError, "(72,)"),
    "points (24, 3, 1)": (lambda: quiltmere.draw(patches=POINTS[..., None]), ValueError,
                          "patches"),
    "point nan": (lambda: quiltmere.draw(patches=with_point(math.nan)), ValueError,
                  "points[7], point 8 (patch 1, row 1, column 3),"),
    "point inf": (lambda: quiltmere.draw(patches=with_point(math.inf, n=20)), ValueError,
                  "points[20], point 21 (patch 2, row 3, column 0),"),
    "points of text": (lambda: quiltmere.draw(patches=[["a", "b", "c"]] * 24), TypeError,
                       "patches"),
    "points K nan": (lambda: quiltmere.Patches.from_points(POINTS, join=math.nan), ValueError,
                     "join"),
    "patches a number": (lambda: quiltmere.draw(patches=3), TypeError, "patches"),
    "patches a directory": (lambda: quiltmere.draw(patches=pathlib.Path("/")),
                            quiltmere.PatchFileError, "'/'"),
    "patch text that does not read": (lambda: quiltmere.draw(patches="1 2 3\n"),
                                      quiltmere.PatchFileError, "<text>:2:1"),
    "frame_ms 1": (lambda: quiltmere.turntable(alfa=[1], frame_ms=1), ValueError, "frame_ms"),
    "turntable empty range": (lambda: quiltmere.turntable(alfa=range(5, 5)), ValueError, "alfa"),
    "turntable float list": (lambda: quiltmere.turntable(beta=[2.5]), TypeError, "beta"),
    "turntable too many views": (lambda: quiltmere.turntable(alfa=range(1, 400),
                                                             beta=range(1, 300)),
                                 ValueError, "views"),
    "save without format": (lambda: quiltmere.draw().save("/tmp/picture.bmp"), ValueError,
                            "format"),
    "save to a folder not there": (lambda: quiltmere.draw().save("/nonexistent/view.png"),
                                   OSError, "/nonexistent/view.png"),
    "encode jpeg": (lambda: quiltmere.draw().encode("jpeg"), ValueError, "format"),
    "Patches from nothing": (lambda: quiltmere.Patches(None), TypeError, "Patches"),
}


@pytest.mark.parametrize("name", CASES)
def test_bad_argument_is_named(name):
    call, kind, named = CASES[name]
    with pytest.raises(kind) as caught:
        call()
    assert named in str(caught.value)
    # Arguments are named as Python names them, not as the tool's options.
    assert "--" not in str(caught.value)


def test_points_are_taken_as_numbers_in_any_layout():
    # A Fortran-ordered array of integers is the same data set.
    points = numpy.asfortranarray(POINTS.astype(numpy.int64))
    assert quiltmere.Patches.from_points(points) == quiltmere.Patches.described()
