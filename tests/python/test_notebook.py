"""The example notebook, run headless as a student's Jupyter runs it: its
inline pictures are the render tool's, byte for byte."""

import base64
import os
import pathlib
import re
import shutil

import nbclient
import nbformat
import pytest

EXAMPLES = pathlib.Path(os.environ.get("QUILTMERE_SOURCE", pathlib.Path(__file__).parents[2]),
                        "examples")


def heightened(saddle, folder):
    """saddle.txt with the first patch's heights half as high again, as the
    notebook changes its points: a patch file for the tool."""
    lines, n = [], 0
    for line in saddle.read_text().splitlines():
        fields = line.split()
        if fields and not line.startswith("#"):
            if n < 16:
                fields[2] = repr(float(fields[2]) * 1.5)
            n += 1
            line = " ".join(fields)
        lines.append(line)
    path = folder / "heightened.txt"
    path.write_text("\n".join(lines) + "\n")
    return path


@pytest.fixture(scope="module")
def executed(tmp_path_factory):
    folder = tmp_path_factory.mktemp("notebook")
    for name in ("quiltmere.ipynb", "saddle.txt"):
        shutil.copy(EXAMPLES / name, folder)
    notebook = nbformat.read(folder / "quiltmere.ipynb", as_version=4)
    nbclient.NotebookClient(notebook, timeout=120, kernel_name="python3",
                            resources={"metadata": {"path": str(folder)}}).execute()
    return notebook, folder


def outputs(notebook, tag):
    [cell] = [c for c in notebook.cells if tag in c.metadata.get("tags", [])]
    return cell.outputs


def pngs(notebook, tag):
    return [base64.b64decode(o.data["image/png"]) for o in outputs(notebook, tag)
            if "image/png" in o.get("data", {})]


def test_notebook_runs_without_errors(executed):
    notebook, _ = executed
    for cell in notebook.cells:
        for output in cell.get("outputs", []):
            assert output.output_type != "error", "".join(output.get("traceback", []))


def test_inline_pictures_are_the_render_tools(executed, render):
    notebook, folder = executed
    saddle = folder / "saddle.txt"
    expected = {
        "draw": render("--alfa", 35, "--beta", 20),
        "own-data": render("--alfa", 40, "--beta", 35, "--patches", saddle, "--join", 0.5),
        "own-array": render("--alfa", 40, "--beta", 35, "--patches",
                            heightened(saddle, folder), "--join", 0.5, "--scale", 2),
        "fault": render("--alfa", 90, "--beta", 30),
    }
    for tag, tool in expected.items():
        assert pngs(notebook, tag) == [tool.bytes], tag
    assert expected["fault"].status == 3
    [printed] = [o for o in outputs(notebook, "fault") if o.output_type == "stream"]
    assert printed.text == expected["fault"].stderr


def test_inline_turntable_is_the_render_tools(executed, render):
    notebook, _ = executed
    [shown] = outputs(notebook, "turntable")
    gif = re.search(r'src="data:image/gif;base64,([^"]+)"', shown.data["text/html"]).group(1)
    tool = render("--alfa", "1:351:10", "--beta", 25, out="turntable.gif")
    assert base64.b64decode(gif) == tool.bytes
