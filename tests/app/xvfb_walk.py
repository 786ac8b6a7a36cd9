#!/usr/bin/python3
"""The walk through the panel (tests/scenarios/panel.json) on the real
program, as a user does it: the program runs on a private X server and is
driven with real X input (xdotool, and the X clipboard for pastes). Nothing
inside the program helps: after each row the six texts and the fault boxes
are read from outside through the accessibility tree (AT-SPI, on a private
D-Bus session), and the picture on the screen is compared pixel for pixel
with the render tool's. The program starts with a patch file holding its own
points; the data set a row gives is read back from that file after Ctrl+S
saves it.

  xvfb_walk.py PROGRAM RENDER-TOOL XSCREEN WALK.json

Exit status 0 when every row shows what it gives, 1 when one does not, 77
when a tool it needs is missing.
"""

import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77

# The six panel texts by the names the walk gives their controls, with the
# names assistive tools read for them.
TEXT_CONTROLS = {
    "EditX1": "Left x bound",
    "EditX2": "Right x bound",
    "EditY1": "Bottom y bound",
    "EditY2": "Top y bound",
    "SpinEditAlfa": "Horizontal angle",
    "SpinEditBeta": "Vertical angle",
}
BUTTONS = {"start": "Start", "exit": "Exit"}
PANEL_TITLE = "Quiltmere - Control Panel"
VIEW_TITLE = "Quiltmere of Beziere Bicubic Plane"
PICTURE = "Picture"
ARROWS = {+1: "Step up", -1: "Step down"}
# The walk's key names that X names otherwise.
X_KEYS = {"Enter": "Return", "PageUp": "Prior", "PageDown": "Next", "E": "e", "N": "n",
          "Y": "y", "Z": "z"}
# The render tool's options for a picture given as panel texts.
RENDER_OPTIONS = ("alfa", "beta", "x1", "x2", "y1")

TIMEOUT = 10  # seconds for anything the program is waited for
QUIET = 0.15  # seconds without change after which the program is taken as settled


class Failure(Exception):
    pass


def missing_tool():
    """What is missing to run the walk, or None."""
    for tool in ("Xvfb", "xdotool", "xclip", "dbus-daemon"):
        if not shutil.which(tool):
            return f"{tool} is not installed"
    if not os.path.exists("/usr/share/dbus-1/services/org.a11y.Bus.service"):
        return "the accessibility bus (at-spi2-core) is not installed"
    # Looked for, not imported: it reaches for the D-Bus session on import,
    # and the walk's own session is not there yet.
    if importlib.util.find_spec("pyatspi") is None:
        return "python3-pyatspi is not installed"
    return None


def wait_until(what, test, timeout=TIMEOUT, step=0.02):
    """Polls test() until it answers something true, and returns that."""
    end = time.monotonic() + timeout
    while True:
        got = test()
        if got:
            return got
        if time.monotonic() > end:
            raise Failure(f"waited {timeout} s for {what}")
        time.sleep(step)


class Session:
    """A private X server and D-Bus session, and the program on them."""

    def __init__(self, work):
        self.work = work
        self.processes = []  # started here, ended in reverse order
        self.program = None

    def spawn(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
        self.processes.append(process)
        return process

    def start_servers(self):
        # The X server picks a free display number and writes it when ready.
        read, write = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise Failure("Xvfb gave no display number")
        os.environ["DISPLAY"] = ":" + display
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise Failure("the D-Bus session did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "AT_SPI_BUS"):
            os.environ.pop(name, None)
        # Reaching the desktop starts the accessibility bus and its registry
        # before the program looks for them.
        import pyatspi
        self.atspi = pyatspi
        pyatspi.Registry.getDesktop(0).childCount  # noqa: B018

    def start_program(self, program, patches):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        with open(os.path.join(self.work, "program.log"), "w") as log:
            self.program = self.spawn([program, "--patches", patches], stdout=log,
                                      stderr=subprocess.STDOUT, env=env)

        def application():
            for app in self.atspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == self.program.pid:
                    return app
            return None

        self.app = wait_until("the program's accessibility tree", application)
        self.panel = wait_until("the panel", lambda: self.child(self.app, PANEL_TITLE))
        self.view = wait_until("the view window", lambda: self.child(self.app, VIEW_TITLE))
        self.controls = {key: self.child(self.panel, name) for key, name in TEXT_CONTROLS.items()}
        self.controls.update({key: self.child(self.panel, name) for key, name in BUTTONS.items()})
        self.picture = self.find(self.view, lambda a: a.name == PICTURE)
        if None in self.controls.values() or self.picture is None:
            raise Failure("a control is missing from the accessibility tree")
        self.panel_window = self.window_id(PANEL_TITLE)
        self.view_window = self.window_id(VIEW_TITLE)

    def log(self):
        with open(os.path.join(self.work, "program.log")) as log:
            return log.read()

    def end(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    # -- the accessibility tree ----------------------------------------------

    @staticmethod
    def child(parent, name):
        for accessible in parent:
            if accessible is not None and accessible.name == name:
                return accessible
        return None

    def find(self, root, test):
        for accessible in root:
            if accessible is None:
                continue
            if test(accessible):
                return accessible
            found = self.find(accessible, test)
            if found is not None:
                return found
        return None

    def texts(self):
        """The six texts as assistive tools read them."""
        return {key: self.controls[key].queryText().getText(0, -1) for key in TEXT_CONTROLS}

    def focused(self):
        """The panel's control that has the focus, or None."""
        for key, control in self.controls.items():
            if control.getState().contains(self.atspi.STATE_FOCUSED):
                return key
        return None

    def fault_box(self):
        """The fault report's box when one is shown, else None."""
        self.app.clearCache()
        for window in self.app:
            if window is not None and window.getRole() == self.atspi.ROLE_ALERT:
                return window
        return None

    def box_message(self, box):
        labels = [a.name for a in box if a is not None and a.getRole() == self.atspi.ROLE_LABEL]
        return " ".join(label for label in labels if label)

    # -- X input --------------------------------------------------------------

    @staticmethod
    def window_id(title):
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                f"^{title}$"], capture_output=True, text=True, timeout=TIMEOUT)
        if not found.stdout.split():
            raise Failure(f"no window titled {title}")
        return found.stdout.split()[0]

    @staticmethod
    def xdotool(*args):
        subprocess.run(["xdotool", *map(str, args)], check=True, timeout=TIMEOUT)

    def extents(self, accessible):
        box = accessible.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def click(self, accessible):
        """A click on the control's left third, clear of a spin edit's arrows."""
        x, y, w, h = self.extents(accessible)
        self.xdotool("mousemove", x + w // 3, y + h // 2, "click", "1")

    def focus(self, key):
        """Gives the panel's control the focus by clicking it, as a user does."""
        self.activate_panel()
        if self.focused() != key:
            self.click(self.controls[key])
            wait_until(f"the focus in {key}", lambda: self.focused() == key)

    def activate_panel(self):
        """The panel's window active again; its focus stays where it was."""
        if self.focused() is None:
            self.xdotool("windowfocus", "--sync", self.panel_window)
            wait_until("the panel's focus", self.focused)

    def paste(self, text):
        """Ctrl+A and Ctrl+V in the focused edit: its whole text replaced in
        one edit by text from the X clipboard."""
        owner = self.spawn(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                           stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, text=True)
        owner.stdin.write(text)
        owner.stdin.close()
        wait_until("the clipboard", lambda: subprocess.run(
            ["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
            timeout=TIMEOUT).stdout == text)
        self.xdotool("key", "ctrl+a", "ctrl+v")
        return owner


def point_lines(text):
    """The indices of the lines of a patch file's text that hold points."""
    return [i for i, line in enumerate(text.splitlines())
            if line.strip() and not line.lstrip().startswith(("#", "join"))]


def patch_text(own, given):
    """The program's own patch file text with the points and join of given
    (a row's or a picture's "points" and "join") put in."""
    lines = own.splitlines()
    places = point_lines(own)
    for index, xyz in given.get("points", {}).items():
        lines[places[int(index)]] = " ".join(repr(float(c)) for c in xyz)
    if "join" in given:
        lines = [f"join {given['join']!r}" if line.startswith("join") else line for line in lines]
    return "\n".join(lines) + "\n"


def points_of(text):
    """The points of a patch file's text, each [x, y, z], and its join."""
    lines = text.splitlines()
    points = [[float(c) for c in lines[i].split()] for i in point_lines(text)]
    joins = [float(line.split()[1]) for line in lines if line.startswith("join")]
    return points, joins[0] if joins else 1.0


class Walk:
    def __init__(self, session, render, xscreen, work, patches):
        self.s = session
        self.render = render
        self.xscreen = xscreen
        self.work = work
        self.patches = patches  # the file the program opened and saves to
        with open(patches, encoding="utf-8") as f:
            self.own = f.read()
        self.pictures = {}
        self.shown = ("fill", "ffffff")  # what the picture is held to
        self.editing = False  # marks over the picture

    # -- what a row does ------------------------------------------------------

    def act(self, row):
        s, do = self.s, row["do"]
        owner, note = None, ""
        if do == "type":
            s.focus(row["control"])
            owner = s.paste(row["text"])
        elif do == "leave":
            s.focus(row["control"])
            s.xdotool("key", "Tab")
        elif do == "key":
            s.focus(row["control"])
            s.xdotool("key", X_KEYS.get(row["key"], row["key"]))
        elif do == "arrow":
            arrow = s.child(s.controls[row["control"]], ARROWS[row["direction"]])
            x, y, w, h = s.extents(arrow)
            s.xdotool("mousemove", x + w // 2, y + h // 2, "click", "1")
        elif do == "turn":
            s.xdotool("windowfocus", "--sync", s.view_window, "key",
                      X_KEYS.get(row["key"], row["key"]))
        elif do == "drag":
            x, y, w, h = s.extents(s.picture)
            cx, cy = x + w // 2, y + h // 2
            s.xdotool("mousemove", cx, cy, "mousedown", "1", "sleep", "0.05",
                      "mousemove", cx + row["dx"], cy + row["dy"], "sleep", "0.05", "mouseup", "1")
        elif do == "edit":
            s.xdotool("windowfocus", "--sync", s.view_window, "key", "e")
            self.editing = not self.editing
        elif do == "grab":
            x, y, _, _ = s.extents(s.picture)
            (ax, ay), (tx, ty) = row["at"], row["to"]
            steps = ["mousemove", x + ax, y + ay, "mousedown", "1", "sleep", "0.05"]
            for step in (1, 2, 3):
                steps += ["mousemove", x + ax + (tx - ax) * step // 3,
                          y + ay + (ty - ay) * step // 3, "sleep", "0.05"]
            steps += ["mouseup", "1"]
            if row.get("shift"):
                steps = ["keydown", "shift", *steps, "keyup", "shift"]
            s.xdotool("windowfocus", "--sync", s.view_window, *steps)
        elif do in ("pointkey", "undo", "redo"):
            key = {"undo": "ctrl+z", "redo": "ctrl+shift+z"}.get(do)
            if key is None:
                key = ("shift+" if row.get("shift") else "") + X_KEYS.get(row["key"], row["key"])
            s.xdotool("windowfocus", "--sync", s.view_window, "key", key)
        elif do in BUTTONS:
            s.click(s.controls[do])
        else:
            raise Failure(f"a row does what the walk does not know: {do}")
        return owner, note

    # -- what the program shows -----------------------------------------------

    def settled(self):
        """The texts and the fault box once they stay unchanged for a while."""
        def state():
            box = self.s.fault_box()
            return self.s.texts(), box is not None and self.s.box_message(box)

        last, since = state(), time.monotonic()
        end = since + TIMEOUT
        while time.monotonic() - since < QUIET:
            if time.monotonic() > end:
                raise Failure("the panel kept changing")
            time.sleep(0.03)
            now = state()
            if now != last:
                last, since = now, time.monotonic()
        return last

    def close_faults(self, expected):
        """The messages of the fault boxes that come up, each closed with OK,
        and the texts once no more come. While fewer than expected have
        come, the next is waited for."""
        messages = []
        while True:
            if len(messages) < expected:
                try:
                    wait_until("a fault box", self.s.fault_box)
                except Failure:
                    pass
            texts, message = self.settled()
            if not message:
                return messages, texts
            messages.append(message)
            box = self.s.fault_box()
            ok = self.s.find(box, lambda a: a.getRole() == self.s.atspi.ROLE_PUSH_BUTTON)
            x, y, w, h = self.s.extents(ok)
            self.s.xdotool("mousemove", x + w // 2, y + h // 2, "click", "1")
            wait_until("the fault box to close", lambda: self.s.fault_box() is None)

    def reference(self, texts):
        """The render tool's PNG of what Start draws from texts and the
        points they give."""
        args = []
        for option in RENDER_OPTIONS:
            args += [f"--{option}", texts[option]]
        data = patch_text(self.own, texts)
        key = (*args, data)
        if key not in self.pictures:
            number = len(self.pictures)
            path = os.path.join(self.work, f"picture{number}.png")
            patches = os.path.join(self.work, f"picture{number}.txt")
            with open(patches, "w", encoding="utf-8") as f:
                f.write(data)
            subprocess.run([self.render, *args, "--patches", patches, "--out", path],
                           check=True, timeout=TIMEOUT)
            self.pictures[key] = path
        return self.pictures[key]

    def check_points(self, given):
        """Saves the data set in use to the program's file with Ctrl+S and
        compares the file's points with those the row gives."""
        want = points_of(patch_text(self.own, given))
        self.s.xdotool("windowfocus", "--sync", self.s.view_window, "key", "ctrl+s")

        def saved():
            with open(self.patches, encoding="utf-8") as f:
                return points_of(f.read()) == want
        try:
            wait_until("the saved points", saved)
        except Failure:
            with open(self.patches, encoding="utf-8") as f:
                got = points_of(f.read())
            return f"the data set saved is {got}, not {want}"
        return None

    def picture_region(self):
        """The part of the picture its window's frame shows."""
        x, y, w, h = self.s.extents(self.s.picture)
        fx, fy, fw, fh = self.s.extents(self.s.picture.parent)
        return [x, y, min(x + w, fx + fw) - x, min(y + h, fy + fh) - y]

    def check_picture(self, given):
        if given == "white":
            self.shown = ("fill", "ffffff")
        elif given != "same":
            self.shown = ("compare", self.reference(given))
        if not self.editing:
            return self.compare_picture(given)
        # The marks are over the picture: off for the comparison, on again
        # (the selection stays).
        self.s.xdotool("windowfocus", "--sync", self.s.view_window, "key", "e")
        try:
            return self.compare_picture(given)
        finally:
            self.s.xdotool("windowfocus", "--sync", self.s.view_window, "key", "e")

    def compare_picture(self, given):
        command = [self.xscreen, *self.shown, *map(str, self.picture_region())]
        end = time.monotonic() + TIMEOUT
        while True:
            compared = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT)
            if compared.returncode == 0:
                return None
            if time.monotonic() > end:
                shot = os.path.join(self.work, "screen.png")
                subprocess.run([self.xscreen, "save", shot], timeout=TIMEOUT)
                return f"the picture is not {given}: {compared.stdout.strip()}{compared.stderr.strip()}"
            time.sleep(0.05)

    def run(self, table):
        texts = dict(table["start"]["texts"])
        self.check("at start", texts, [], table["start"]["picture"], False)
        for number, row in enumerate(table["rows"], 1):
            where = f"row {number} ({row['do']} {row.get('control', '')}".rstrip()
            where += f": {row['why']})" if "why" in row else ")"
            texts.update(row["texts"])
            owner, note = self.act(row)
            try:
                self.check(where, texts, row["faults"], row["picture"], row.get("ended", False))
                if "points" in row:
                    difference = self.check_points(row)
                    if difference:
                        raise Failure(f"{where}: {difference}")
            finally:
                if owner is not None:
                    owner.terminate()
                    owner.wait()
            print(f"ok: {where}" + (f", {note}" if note else ""), flush=True)

    def check(self, where, texts, faults, picture, ended):
        if ended:
            try:
                status = self.s.program.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                raise Failure(f"{where}: the program did not end") from None
            if status != 0:
                raise Failure(f"{where}: the program ended with status {status}")
            return
        try:
            self.s.program.wait(QUIET)
            raise Failure(f"{where}: the program ended with status {self.s.program.returncode}")
        except subprocess.TimeoutExpired:
            pass
        seen_faults, seen_texts = self.close_faults(len(faults))
        found = []
        if seen_faults != faults:
            found.append(f"fault boxes {seen_faults}, expected {faults}")
        if seen_texts != texts:  # not yet, perhaps: waited for, then settled
            try:
                wait_until("the texts", lambda: self.s.texts() == texts)
            except Failure:
                pass
            seen_texts, _ = self.settled()
        if seen_texts != texts:
            differing = {k: f"{seen_texts[k]!r} not {texts[k]!r}"
                         for k in TEXT_CONTROLS if seen_texts[k] != texts[k]}
            found.append(f"texts differ: {differing}")
        difference = self.check_picture(picture)
        if difference:
            found.append(difference)
        if found:
            raise Failure(f"{where}: " + "; ".join(found))


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    program, render, xscreen, table_file = argv[1:]
    why = missing_tool()
    if why:
        print(f"SKIP: {why}")
        return SKIP
    with open(table_file, encoding="utf-8") as f:
        table = json.load(f)
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as work:
        session = Session(work)
        patches = os.path.join(work, "walk.txt")
        with open(patches, "w", encoding="utf-8") as f:
            subprocess.run([render, "--print-patches"], stdout=f, check=True, timeout=TIMEOUT)
        try:
            session.start_servers()
            session.start_program(program, patches)
            Walk(session, render, xscreen, work, patches).run(table)
        except Exception as failure:  # a tool's error too ends the walk as failed
            print(f"FAIL: {failure}" if isinstance(failure, Failure)
                  else f"FAIL: {traceback.format_exc()}")
            if session.program is not None:
                for line in session.log().splitlines():
                    print(f"  program: {line}")
            keep = os.path.join(tempfile.gettempdir(), "xvfb_walk_screen.png")
            if os.path.exists(os.path.join(work, "screen.png")):
                shutil.copy(os.path.join(work, "screen.png"), keep)
                print(f"  the screen: {keep}")
            return 1
        finally:
            session.end()
    print(f"all {len(table['rows'])} rows passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
