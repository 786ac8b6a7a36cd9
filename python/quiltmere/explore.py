"""explore: the picture under sliders for the two angles and K."""

from . import _quiltmere
from .drawing import draw
from .patches import as_patches
from .picture import FloatingPointFault
from .texts import DESIGNED


def explore(alfa=DESIGNED["alfa"], beta=DESIGNED["beta"], x1=DESIGNED["x1"],
            x2=DESIGNED["x2"], y1=DESIGNED["y1"], *, y2=DESIGNED["y2"], patches=None, join=None,
            scale=1):
    """Sliders for Alfa, Beta (the panel's range) and K over the picture,
    redrawn as they move, with a fault's text under it. Needs ipywidgets
    (Debian's python3-ipywidgets)."""
    try:
        import ipywidgets
    except ImportError:
        raise ImportError("quiltmere.explore needs ipywidgets: install the Debian package "
                          "python3-ipywidgets (or pip install ipywidgets)") from None
    data = as_patches(patches)
    k = data.join if join is None else float(join)
    angle = dict(min=_quiltmere.MIN_ANGLE, max=_quiltmere.MAX_ANGLE, continuous_update=True)
    alfa_slider = ipywidgets.IntSlider(value=int(alfa), description="Alfa", **angle)
    beta_slider = ipywidgets.IntSlider(value=int(beta), description="Beta", **angle)
    # The page's K slider: its range (widened to hold K) and its step.
    k_slider = ipywidgets.FloatSlider(value=k, min=min(_quiltmere.JOIN_MIN, k),
                                      max=max(_quiltmere.JOIN_MAX, k), step=_quiltmere.JOIN_STEP,
                                      description="K", continuous_update=True)
    image = ipywidgets.Image(format="png")
    fault = ipywidgets.Label()

    def redraw(_change=None):
        try:
            picture = draw(alfa_slider.value, beta_slider.value, x1, x2, y1, y2=y2,
                           patches=data, join=k_slider.value, scale=scale)
            fault.value = ""
        except FloatingPointFault as error:
            picture = error.picture
            fault.value = str(error)
        image.value = picture.encode("png")

    for slider in (alfa_slider, beta_slider, k_slider):
        slider.observe(redraw, names="value")
    redraw()
    return ipywidgets.VBox([ipywidgets.HBox([alfa_slider, beta_slider, k_slider]), image, fault])
