"""Every picture the package draws is the render tool's picture for the same
texts, data, K and scale, bit for bit: the PNG bytes, and the bitmap as
Pillow decodes the tool's PNG."""

import warnings

import numpy
import pytest

import quiltmere
from conftest import tool_args

MINE = """# a data set of its own: patch 1 a ramp, patch 2 a bowl
join 0.4
-200 -200 0
-70 -200 40
70 -200 40
200 -200 0
-200 -70 60
-70 -70 120
70 -70 120
200 -70 60
-200 70 60
-70 70 120
70 70 120
200 70 60
-200 160 0
-70 160 50
70 160 50
200 160 0
-200 300 -80
-70 300 -20
70 300 -20
200 300 -80
-200 380 -40
-70 380 0
70 380 0
200 380 -40
"""

# name: (draw's keywords, the tool's options beyond them, the fault text or None)
VIEWS = {
    "defaults": ({}, [], None),
    "turned": ({"alfa": 35, "beta": 20, "x1": -250, "x2": 250, "y1": -250}, [], None),
    "texts": ({"alfa": "70", "beta": "  5", "x1": "-4e2", "x2": "3.5e2", "y1": "-310.25"}, [],
              None),
    "float window": ({"x1": -301.5, "x2": 299.25, "y1": -0.1}, [], None),
    "scale 3": ({"alfa": 50, "scale": 3}, [], None),
    "scale 16": ({"beta": 80, "scale": 16}, [], None),
    "join 0": ({"join": 0}, [], None),
    "join text": ({"join": "-0.75", "alfa": 10}, [], None),
    "join float": ({"join": 0.4, "alfa": 140}, [], None),
    "window upside down": ({"x1": 300, "x2": -300}, [], None),
    "alfa 90 faults": ({"alfa": 90}, [], "Invalid floating point operation."),
    "alfa 0 divides by zero": ({"alfa": 0}, [], "Floating point division by zero."),
    "equal bounds": ({"x1": 5, "x2": 5}, [], "Floating point division by zero."),
    "overflowing y2": ({"y2": "1e999"}, [], "Floating point overflow."),
    "huge window": ({"x1": "-1e300", "x2": "1e300", "scale": 2}, [], None),
    "tiny window": ({"x1": "-1e-300", "x2": "1e-300", "y1": "0"}, [],
                    "Invalid floating point operation."),
}


def draw_or_fault(**keywords):
    try:
        return quiltmere.draw(**keywords), None
    except quiltmere.FloatingPointFault as fault:
        return fault.picture, fault


@pytest.mark.parametrize("name", VIEWS)
def test_view_is_the_render_tools(name, render):
    keywords, extra, fault_text = VIEWS[name]
    picture, fault = draw_or_fault(**keywords)
    tool = render(*tool_args(**keywords), *extra)
    assert tool.status == (3 if fault_text else 0), tool.stderr
    if fault_text:
        assert isinstance(fault, ArithmeticError)
        assert str(fault) == fault_text == tool.stderr.strip()
        assert fault.picture is picture
    else:
        assert fault is None
    assert picture.encode("png") == tool.bytes
    assert picture._repr_png_() == tool.bytes
    scale = keywords.get("scale", 1)
    assert picture.rgb.shape == (505 * scale, 500 * scale, 3)
    assert picture.rgb.dtype == numpy.uint8
    if scale <= 4:
        assert numpy.array_equal(picture.rgb, tool.rgb())
    else:
        # Too big to decode quickly: every block of scale x scale pixels is
        # the tool's pixel at scale 1.
        small = render(*tool_args(**{**keywords, "scale": 1})).rgb()
        blocks = picture.rgb.reshape(505, scale, 500, scale, 3)
        assert numpy.array_equal(blocks, numpy.broadcast_to(small[:, None, :, None, :],
                                                             blocks.shape))


@pytest.fixture
def mine(tmp_path):
    path = tmp_path / "mine.txt"
    path.write_text(MINE)
    return path


# The data sets: (how patches is given, the tool's --patches file or None,
# the K given to both).
DATA = {
    "path text": (lambda path: str(path), True, None),
    "pathlib path": (lambda path: path, True, None),
    "file text": (lambda path: path.read_text(), True, None),
    "Patches.read": (lambda path: quiltmere.Patches.read(path), True, None),
    "Patches.parse with K": (lambda path: quiltmere.Patches.parse(path.read_text()), True, 1.5),
    "array": (lambda path: quiltmere.Patches.read(path).points, True, 0.4),
    "array K 1": (lambda path: quiltmere.Patches.read(path).points, True, 1),
    "described": (lambda path: quiltmere.Patches.described(), False, 0.25),
}


@pytest.mark.parametrize("name", DATA)
@pytest.mark.parametrize("alfa", [25, 160])
def test_own_data_is_the_render_tools(name, alfa, mine, render):
    given, from_file, join = DATA[name]
    picture, fault = draw_or_fault(alfa=alfa, beta=40, patches=given(mine), join=join)
    args = ["--alfa", alfa, "--beta", 40]
    if from_file:
        args += ["--patches", mine]
    if join is not None:
        args += ["--join", join]
    tool = render(*args)
    assert (fault is not None) == (tool.status == 3)
    assert picture.encode("png") == tool.bytes
    assert numpy.array_equal(picture.rgb, tool.rgb())


# (draw's keywords, whether the data set is mine.txt with K 0.5)
SAVED = {"scale 2": ({"alfa": 35, "scale": 2}, False),
         "fault": ({"alfa": 90}, False),
         "own data, narrow": ({"x1": -50}, True)}


@pytest.mark.parametrize("format", ["png", "svg", "pdf", "gif"])
@pytest.mark.parametrize("name", SAVED)
def test_saved_files_are_the_render_tools(format, name, tmp_path, render, mine, monkeypatch):
    keywords, own = SAVED[name]
    args = tool_args(**keywords)
    if own:
        keywords = {**keywords, "patches": mine, "join": 0.5}
        args += ["--patches", mine, "--join", 0.5]
    monkeypatch.setenv("SOURCE_DATE_EPOCH", "1700000000")
    picture, _ = draw_or_fault(**keywords)
    tool = render(*args, out=f"tool.{format}")
    saved = tmp_path / f"module.{format}"
    picture.save(saved)
    assert saved.read_bytes() == tool.bytes
    assert picture.encode(format) == tool.bytes


def test_angle_that_is_no_whole_number_reads_as_1_with_a_warning(render):
    with pytest.warns(UserWarning, match=r"alfa '2\.5' is not a whole number; it is read as 1"):
        picture = quiltmere.draw(alfa=2.5)
    assert picture.encode("png") == render("--alfa", "2.5").bytes
    assert picture.encode("png") == render("--alfa", "1").bytes
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert quiltmere.draw(beta=30.0).encode("png") == render("--beta", "30").bytes


# (turntable's keywords, the tool's options)
TURNTABLES = {
    "range with faults": ({"alfa": range(80, 101, 5), "beta": 30},
                          ["--alfa", "80:100:5", "--beta", "30"]),
    "both ranges, scale 2": ({"alfa": range(10, 40, 15), "beta": range(60, 20, -20), "scale": 2,
                              "frame_ms": 100},
                             ["--alfa", "10:25:15", "--beta", "60:40:-20", "--scale", "2",
                              "--frame-ms", "100"]),
    "list of angles, K": ({"alfa": [5, 200], "beta": 25, "join": 0.3},
                          ["--alfa", "5:200:195", "--beta", "25", "--join", "0.3"]),
}


@pytest.mark.parametrize("name", TURNTABLES)
def test_turntable_is_the_render_tools(name, render, recwarn):
    keywords, args = TURNTABLES[name]
    gif = quiltmere.turntable(**keywords)
    tool = render(*args, out="tool.gif")
    assert bytes(gif) == tool.bytes
    faulted = tool.stderr.count("left out")
    assert len([w for w in recwarn if "left out" in str(w.message)]) == faulted
    assert 'src="data:image/gif;base64,' in gif._repr_html_()


def test_default_turntable_is_the_render_tools(render):
    gif = quiltmere.turntable()
    assert bytes(gif) == render("--alfa", "1:360", "--beta", "25", out="tool.gif").bytes


def test_turntable_of_faulting_views_only_raises():
    with pytest.warns(UserWarning, match="left out"):
        with pytest.raises(quiltmere.FloatingPointFault, match="every view faulted"):
            quiltmere.turntable(alfa=[90, 180], beta=30)
