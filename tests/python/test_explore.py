"""explore: sliders over the picture; without ipywidgets, an ImportError
that names the package to install."""

import sys
import types

import pytest

import quiltmere


def test_sliders_redraw_the_picture():
    pytest.importorskip("ipywidgets")
    box = quiltmere.explore(alfa=35, join=0.5)
    sliders, image, fault = box.children
    alfa, beta, k = sliders.children
    assert (alfa.value, beta.value, k.value) == (35, 30, 0.5)
    assert image.value == quiltmere.draw(alfa=35, join=0.5).encode("png")
    beta.value = 60
    assert image.value == quiltmere.draw(alfa=35, beta=60, join=0.5).encode("png")
    alfa.value = 89
    k.value = 1.0
    assert image.value == quiltmere.draw(alfa=89, beta=60).encode("png")
    assert fault.value == ""


def test_fault_shows_under_the_picture():
    pytest.importorskip("ipywidgets")
    box = quiltmere.explore(x1=5, x2=5)
    _, image, fault = box.children
    assert fault.value == "Floating point division by zero."
    with pytest.raises(quiltmere.FloatingPointFault) as caught:
        quiltmere.draw(x1=5, x2=5)
    assert image.value == caught.value.picture.encode("png")


def test_without_ipywidgets_says_what_to_install(monkeypatch):
    monkeypatch.setitem(sys.modules, "ipywidgets", None)
    with pytest.raises(ImportError, match="python3-ipywidgets"):
        quiltmere.explore()


class _Widget:
    """Stands in for an ipywidgets widget: keeps what it was made with."""

    def __init__(self, children=(), **given):
        self.children = children
        self.__dict__.update(given)

    def observe(self, *_args, **_given):
        pass


@pytest.mark.parametrize("join, k_range", [(None, (0, 2)), (0.5, (0, 2)), (-1, (-1, 2)),
                                           (3.5, (0, 3.5))])
def test_k_slider_moves_as_the_pages(monkeypatch, join, k_range):
    # K steps by 0.01 over 0 to 2 as on the page, the range widened to
    # hold a K given beyond it; checked without ipywidgets installed.
    fake = types.SimpleNamespace(**{name: _Widget for name in
                                    ("IntSlider", "FloatSlider", "Image", "Label", "HBox",
                                     "VBox")})
    monkeypatch.setitem(sys.modules, "ipywidgets", fake)
    sliders, _, _ = quiltmere.explore(join=join).children
    k = sliders.children[2]
    assert (k.min, k.max, k.step) == (*k_range, 0.01)
    assert k.value == (1 if join is None else join)
