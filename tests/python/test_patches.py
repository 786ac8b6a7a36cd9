"""Patches: read, parsed and written exactly as the render tool reads and
prints them; a file that does not read names its line and column in the
tool's own words."""

import numpy
import pytest

import quiltmere
from test_pictures import MINE


def test_described_text_is_print_patches(render):
    tool = render("--print-patches", out=None)
    assert quiltmere.Patches.described().text().encode() == tool.stdout


def test_read_file_round_trips_through_text_and_points(render, tmp_path):
    path = tmp_path / "mine.txt"
    path.write_text(MINE)
    patches = quiltmere.Patches.read(path)
    assert patches.join == 0.4
    assert patches.text().encode() == render("--patches", path, "--print-patches",
                                             out=None).stdout
    points = patches.points
    assert points.shape == (24, 3) and points.dtype == numpy.float64
    # Point 5 of the file: patch 1, row 1, column 1.
    assert list(points[5]) == [-70, -70, 120]
    again = quiltmere.Patches.from_points(points, join=patches.join)
    assert again == patches == quiltmere.Patches.parse(patches.text())


def test_exact_values_survive_the_text():
    points = numpy.linspace(-1, 1, 72).reshape(24, 3) / 3 + 1e-17
    patches = quiltmere.Patches.from_points(points, join=0.1 + 0.2)
    back = quiltmere.Patches.parse(patches.text())
    assert numpy.array_equal(back.points, points) and back.join == 0.1 + 0.2


# name: (the file's text, its line and column where it does not read)
BAD_FILES = {
    "comma": (MINE.replace("-70 -70 120", "-70 -70 1,5"), 8, 9),
    "23 points": (MINE.rsplit("200 380 -40\n", 1)[0], 26, 1),
    "nan": (MINE.replace("join 0.4", "join nan"), 2, 6),
}


@pytest.mark.parametrize("name", BAD_FILES)
def test_file_that_does_not_read_is_named_as_the_tool_names_it(name, tmp_path, render):
    text, line, column = BAD_FILES[name]
    path = tmp_path / "bad.txt"
    path.write_text(text)
    tool = render("--patches", path, out="never.png")
    assert tool.status == 2 and tool.bytes is None
    for attempt in (lambda: quiltmere.Patches.read(path),
                    lambda: quiltmere.draw(patches=path),
                    lambda: quiltmere.draw(patches=str(path))):
        with pytest.raises(quiltmere.PatchFileError) as caught:
            attempt()
        error = caught.value
        assert isinstance(error, ValueError)
        assert f"quiltmere-render: {error}\n" == tool.stderr
        assert (error.filename, error.line, error.column) == (str(path), line, column)
    with pytest.raises(quiltmere.PatchFileError) as caught:
        quiltmere.Patches.parse(text, name="mine")
    assert (caught.value.filename, caught.value.line, caught.value.column) == ("mine", line,
                                                                              column)
    tool_message = tool.stderr.removeprefix("quiltmere-render: ").rstrip("\n")
    assert str(caught.value) == tool_message.replace(str(path), "mine", 1)


def test_missing_file_says_why(tmp_path, render):
    path = tmp_path / "nowhere.txt"
    tool = render("--patches", path)
    with pytest.raises(quiltmere.PatchFileError) as caught:
        quiltmere.Patches.read(path)
    assert f"quiltmere-render: {caught.value}\n" == tool.stderr
    assert caught.value.filename == str(path)
    assert caught.value.line is None and caught.value.column is None
