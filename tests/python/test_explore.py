"""explore: sliders over the picture; without ipywidgets, an ImportError
that names the package to install."""

import sys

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
