"""The render tool, run as a user runs it: what every picture of the
package is held against."""

import io
import os
import pathlib
import subprocess

import numpy
import pytest
from PIL import Image

RENDER = os.environ.get("QUILTMERE_RENDER", "quiltmere-render")


class ToolRun:
    def __init__(self, completed, out):
        self.status = completed.returncode
        self.stderr = completed.stderr.decode()
        self.stdout = completed.stdout
        self.bytes = pathlib.Path(out).read_bytes() if out and os.path.exists(out) else None

    def rgb(self):
        """The PNG decoded by Pillow, rows of R, G, B."""
        return numpy.asarray(Image.open(io.BytesIO(self.bytes)).convert("RGB"))


@pytest.fixture
def render(tmp_path):
    """render(*args, out="name.png") runs quiltmere-render writing to a file
    of that name; out=None adds no --out."""

    def run(*args, out="picture.png", env=None):
        path = str(tmp_path / out) if out else None
        command = [RENDER, *map(str, args)] + (["--out", path] if path else [])
        completed = subprocess.run(command, capture_output=True, timeout=120,
                                   env={**os.environ, **(env or {})})
        return ToolRun(completed, path)

    return run


def tool_args(**texts):
    """Keyword texts as the tool's options: alfa=35 -> --alfa 35."""
    args = []
    for name, value in texts.items():
        args += [f"--{name.replace('_', '-')}", str(value)]
    return args
