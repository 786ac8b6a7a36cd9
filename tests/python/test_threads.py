"""Draws from several threads at once give the pictures drawn one by one:
the engine keeps no state between calls and the GIL is released while it
draws."""

import concurrent.futures
import threading
import time

import quiltmere

VIEWS = [dict(alfa=a, beta=b, scale=s) for a, b, s in
         [(20, 30, 1), (35, 20, 2), (90, 30, 1), (0, 10, 1), (140, 60, 3), (300, 5, 1)]]


def png(view):
    try:
        return quiltmere.draw(**view).encode("png")
    except quiltmere.FloatingPointFault as fault:
        return str(fault).encode() + fault.picture.encode("png")


def test_threads_draw_the_same_pictures():
    alone = [png(view) for view in VIEWS]
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        for _ in range(4):
            assert list(pool.map(png, VIEWS * 3)) == alone * 3


def test_drawing_lets_other_threads_run():
    # While one thread draws a big turntable, another runs Python again and
    # again. Were the GIL held through the drawing, the other thread could
    # not run at all between the call's start and its end (one step at the
    # very start at most); how often it runs depends on the machine's load,
    # so only that it runs is asked.
    ticks = []
    done = threading.Event()

    def tick():
        while not done.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.001)

    ticker = threading.Thread(target=tick)
    ticker.start()
    started = time.monotonic()
    quiltmere.turntable(alfa=range(1, 41), beta=25, scale=2)
    ended = time.monotonic()
    done.set()
    ticker.join()
    during = [t for t in ticks if started < t < ended]
    assert len(during) >= 3
