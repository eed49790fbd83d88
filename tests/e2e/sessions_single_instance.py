"""The single-instance socket against another local user: the program runs as a user of its own,
`nobody` has planted a socket at the name in the shared temporary folder that a socket of the
program's could once be guessed by, and a second start must still reach the program it belongs
to; a connection from another user is not trusted."""
import hashlib
import os
import pwd
import shutil
import socket
import subprocess
import sys
import tempfile

from __main__ import new_program, session
from harness import check, wait_until

USER = "codelark-e2e"

# Listens at a path as the user it runs as, and writes what each caller sends into a file.
SQUATTER = r"""
import os, socket, sys
path, record = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
os.chmod(path, 0o777)
server.listen(8)
open(record + ".ready", "w").close()
while True:
    caller, _ = server.accept()
    caller.settimeout(5)
    try:
        data = caller.recv(64)
    except OSError:
        data = b""
    with open(record, "ab") as f:
        f.write(b"called:" + data + b"\n")
    caller.close()
"""


def second_user():
    """The user the program runs as in this session, made when missing; None when not root."""
    if os.geteuid() != 0:
        return None
    try:
        return pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                        "/usr/sbin/nologin", USER], check=True, capture_output=True)
        return pwd.getpwnam(USER)


def as_user(entry, command):
    return ["setpriv", "--reuid", str(entry.pw_uid), "--regid", str(entry.pw_gid),
            "--clear-groups", "--"] + command


def predictable_name(program):
    """Where the socket once was: the shared temporary folder, named by the lock's path."""
    lock = os.path.abspath(program.file("Codelark.lock"))
    return "/tmp/codelark-" + hashlib.sha1(lock.encode("utf-8")).hexdigest()[:16]


def hidden(d, window):
    return "_NET_WM_STATE_HIDDEN" in d.window_state(window)


def call(path, data):
    """Connects to the socket at `path` as this process's user and sends `data`; True when the
    connection was made. Waits until the other end has closed it, so that it has been handled."""
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.settimeout(10)
    try:
        client.connect(path)
    except OSError:
        return False
    try:
        client.sendall(data)
        while client.recv(64):
            pass
    except OSError:
        pass
    client.close()
    return True


@session
def single_instance_socket_of_the_users_own(d):
    user = second_user()
    if user is None:
        print("skipped: running as a second user needs root")
        return
    nobody = pwd.getpwnam("nobody")
    # The session's folders are inside one of root's: the other users pass through it.
    os.chmod(tempfile.gettempdir(), 0o711)
    p = new_program(d)
    for place in (p.dir, p.home):
        shutil.chown(place, user.pw_uid, user.pw_gid)
        for root, dirs, files in os.walk(place):
            for name in dirs + files:
                shutil.chown(os.path.join(root, name), user.pw_uid, user.pw_gid)

    def launch_as_user():
        log = open(os.path.join(p.home, "program.log"), "ab")
        env = p.env()
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        return subprocess.Popen(as_user(user, [p.exe]), cwd=p.home, env=env, stdout=log,
                                stderr=log)
    p.launch = launch_as_user

    # Another user takes the name the program's socket could once be guessed by.
    squat = predictable_name(p)
    calls = tempfile.mkdtemp(prefix="codelark-squat-")
    os.chmod(calls, 0o777)
    record = os.path.join(calls, "calls")
    squatter = subprocess.Popen(as_user(nobody, [sys.executable, "-c", SQUATTER, squat, record]),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_until(lambda: os.path.exists(record + ".ready"), "the squatter's socket")
        p.start()
        # Minimised, then started again by its user: the second start reaches this program.
        d.run("xdotool", "windowminimize", p.window)
        wait_until(lambda: hidden(d, p.window), "the window to be minimised")
        second = p.launch()
        check(second.wait(timeout=60) == 0, "the second start failed: " + p.log())
        try:
            wait_until(lambda: not hidden(d, p.window), "the first window to come back",
                       timeout=15)
        except Exception:
            d.screenshot("single_instance_squatted")
            raise
        if os.path.exists(record):
            with open(record, "rb") as f:
                check(False, "the second start called the squatter: %r" % f.read())

        # The program's own socket is in its user's runtime folder, closed to other users.
        own = [os.path.join(p.home, n) for n in os.listdir(p.home) if n.startswith("codelark-")]
        check(len(own) == 1, "no socket of the program's own in its runtime folder: %r" % own)
        probe = subprocess.run(
            as_user(nobody, [sys.executable, "-c",
                             "import socket,sys\ns=socket.socket(socket.AF_UNIX)\n"
                             "try:\n s.connect(sys.argv[1])\nexcept OSError:\n sys.exit(3)\n",
                             own[0]]), capture_output=True, timeout=60)
        check(probe.returncode == 3, "another user reached the program's socket")
        # Root reaches any socket: the program asks who called and does not come forward.
        d.run("xdotool", "windowminimize", p.window)
        wait_until(lambda: hidden(d, p.window), "the window to be minimised again")
        check(call(own[0], b"show\n"), "root could not connect to the socket")
        p.settle(1.5)
        check(hidden(d, p.window), "a call from another user brought the window forward")
        d.screenshot("single_instance_after_other_users_call")
        p.close()
    finally:
        squatter.kill()
        squatter.wait()
        if os.path.exists(squat):
            os.unlink(squat)
        shutil.rmtree(calls, ignore_errors=True)
