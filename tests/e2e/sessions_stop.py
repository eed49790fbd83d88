"""End-to-end sessions of stopping: a long find stopped with Esc, and the program asked to end by
the system (a stop signal, the end of the desktop session) while idle, in the middle of a find or
with the remark window open. Each checks what the closing sequence leaves: the layout saved, the
page file, the lock and the single-instance socket gone, the library whole."""
import glob
import os
import signal
import subprocess
import time

from harness import Display, Failure, Program, check

E2E = None


def register(e2e):
    global E2E
    E2E = e2e
    for function in (stop_signals_close_the_window, desktop_session_end_closes,
                     long_find_stops_at_esc, stop_signals_close_the_remark_window,
                     esc_cancels_the_remark_window):
        e2e.session(function)


def closed_cleanly(p, what, code=0):
    try:
        rc = p.proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        p.display.screenshot("still-running")
        raise Failure(what + ": the program is still running a minute later")
    check(rc == code, "%s: the program ended with %s: %s" % (what, rc, p.log()))
    check(not os.path.exists(p.file("$ide.Html")), what + ": the page file is left")
    check(not os.path.exists(p.file("Codelark.lock")), what + ": the lock is left")
    # The session's runtime folder is the program's home: its socket lives there while it runs.
    left = glob.glob(os.path.join(p.home, "codelark-*"))
    check(not left, "%s: the single-instance socket is left: %r" % (what, left))
    ini = p.ini().decode("gb18030")
    check("[布局]" in ini and "位置=" in ini and "分隔条左边=" in ini,
          "%s: no layout saved: %r" % (what, ini))
    return ini


def add_node(d, name):
    d.key("Home", "3")
    d.type(name)
    d.key("Return")


def stop_signals_close_the_window(d):
    """SIGTERM, SIGHUP and SIGINT each end the program the way closing its window does."""
    for number, sig in enumerate((signal.SIGTERM, signal.SIGHUP, signal.SIGINT)):
        p = E2E.new_program(d).start()
        add_node(d, "Kept%d" % number)
        p.settle()
        p.proc.send_signal(sig)
        ini = closed_cleanly(p, sig.name)
        check("位置=0" in ini and "分隔条左边=180" in ini,
              "%s: not the layout on the screen: %r" % (sig.name, ini))
        names = [n for _, _, n in p.names()]
        check(names[1:] == ["Kept%d" % number], "%s: library %r" % (sig.name, names))


def desktop_session_end_closes(d):
    """The display goes away under the program, as it does when the desktop session ends: the
    program cannot say goodbye to the window system, but still closes its library, saves its
    layout and removes its page file and lock."""
    ended = Display(d.artifacts)
    p = Program(ended, E2E.ARGS["program"], E2E.ARGS["cli"])
    E2E.PROGRAMS.append(p)
    p.start()
    add_node(ended, "BeforeTheEnd")
    p.settle()
    ended.wm.terminate()
    ended.xvfb.terminate()
    ended.xvfb.wait(timeout=30)
    rc = p.proc.wait(timeout=60)
    closed_cleanly(p, "the display ending", rc)
    names = [n for _, _, n in p.names()]
    check(names[1:] == ["BeforeTheEnd"], "library %r" % names)
    ended.close()


def long_find_stops_at_esc(d):
    """A find of (a|aa)+$ over the slow library shows its progress in the status bar and stops
    at Esc where it is; a stop signal in the middle of the next find ends the program cleanly."""
    slow = E2E.SLOW_LIBRARY[0]
    if slow is None:
        E2E.SESSIONS["search_catastrophic_responsive"](d)
        slow = E2E.SLOW_LIBRARY[0]
    p = E2E.new_program(d, slow)
    with open(p.file("Codelark.ini"), "wb") as f:
        f.write("[树型框]\r\n现行选中项=5\r\n[查找]\r\n查找对象=1\r\n查找模式=2\r\n"
                "查找内容=(a|aa)+$\r\n".encode("gb18030"))
    p.start()
    d.key("F3")
    time.sleep(4.0)
    d.screenshot("long-find-progress")
    image = p.capture()
    check(image.height > 0, "no capture")
    d.key("Escape")
    p.settle(1.5)
    check(not p.others(), "the find went on to its end after Esc")
    d.screenshot("long-find-stopped")
    # Stopped, the window takes commands again at once: the next find starts, and a stop signal
    # in its middle ends the program through the closing sequence.
    d.key("F3")
    time.sleep(2.0)
    started = time.monotonic()
    p.proc.send_signal(signal.SIGTERM)
    ini = closed_cleanly(p, "SIGTERM during a find")
    took = time.monotonic() - started
    print("the program ended %.1f s after SIGTERM in the middle of a find" % took)
    check("现行选中项=5" in ini, "the stopped find moved the selection: %r" % ini)


def remark_window(p):
    """Opens the remark window of the selected node with Ctrl+B and returns it."""
    return p.open_window(E2E.INPUT_TITLE, lambda: p.display.key("ctrl+b"))


def stop_signals_close_the_remark_window(d):
    """SIGTERM, SIGHUP and SIGINT with the remark window open: the window closes keeping what it
    holds, as its confirm button would (nobody is there to answer a question), and the program
    ends through the closing sequence, whether the remark was typed, unchanged, waiting on the
    question that a close box asks about a changed text, or under the file dialog of its open
    button."""
    cases = (
        (signal.SIGTERM, "typed", "typed before the logout"),
        (signal.SIGHUP, "asked", "typed, then the close box"),
        (signal.SIGINT, "unchanged", "the stored remark"),
        (signal.SIGTERM, "reading a file", "typed, then the open button"),
    )
    for number, (sig, state, text) in enumerate(cases):
        p = E2E.new_program(d).start()
        add_node(d, "Noted%d" % number)
        p.settle()
        if state == "unchanged":
            box = remark_window(p)
            d.type(text)
            d.key("ctrl+Return")
            p.gone(box)
        box = remark_window(p)
        if state != "unchanged":
            d.type(text)
        if state == "asked":
            d.key("alt+F4")
            p.window_named(E2E.MESSAGE_TITLE)
        if state == "reading a file":
            d.key("alt+d")
            p.window_named("读入文本：")
        d.screenshot("stop_signal_remark_%s" % state.replace(" ", "_"))
        p.proc.send_signal(sig)
        closed_cleanly(p, "%s with the remark window %s" % (sig.name, state))
        items = p.tree()
        check([item["name"] for item in items[1:]] == ["Noted%d" % number],
              "%s: library %r" % (sig.name, items))
        check(E2E.remark_of(items[1]) == E2E.remark(text),
              "%s: the remark %r was not kept: %r" % (sig.name, text, items[1]))


def esc_cancels_the_remark_window(d):
    """Esc cancels each of the program's windows: the remark window with nothing typed, the find
    window, the about box, and a question; after typing, the remark window asks first (the close
    question), and Esc on the question keeps the window and the text."""
    p = E2E.new_program(d).start()
    add_node(d, "Noted")
    p.settle()
    # The question is the one that would empty the whole library (Delete on the top node).
    for keys, title in ((["ctrl+b"], E2E.INPUT_TITLE), (["ctrl+f"], "查找"),
                        (["F1"], E2E.MESSAGE_TITLE), (["Home", "Delete"], E2E.MESSAGE_TITLE)):
        window = p.open_window(title, lambda: d.key(*keys))
        d.key("Escape")
        p.gone(window, "the window %s (by %s) to close at Esc" % (title, keys))
        p.take_keys()
        d.key("Home", "Down")
    p.settle()
    check([n for _, _, n in p.names()][1:] == ["Noted"], "Esc on the question emptied the library")
    box = remark_window(p)
    d.type("kept")
    d.key("Escape")
    question = p.window_named(E2E.MESSAGE_TITLE)
    d.key("Escape")
    p.gone(question, "the question to close at Esc")
    check(box in d.visible_windows(p.proc.pid), "the remark window closed on No")
    p.window_named(E2E.INPUT_TITLE)
    d.key("ctrl+Return")
    p.gone(box)
    p.close()
    items = p.tree()
    check(E2E.remark_of(items[1]) == E2E.remark("kept"), "remark %r" % items[1])
