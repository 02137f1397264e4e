#!/usr/bin/python3
"""Reads the tool the way a screen reader does, through the desktop's
accessibility bus, and prints what it finds (exit 1 on a mismatch).

Not part of the test suite: it needs an X server and a D-Bus session, which
it starts for itself. Needs: xvfb xauth dbus-daemon at-spi2-core
python3-pyatspi (Debian's python3, /usr/bin/python3). Run from the repo:

    /usr/bin/python3 tools/atspi_check.py [build/app/vantor]

It never connects: it only opens lists, presses buttons that open dialogs,
and makes choices the pages refuse for want of the controller's parameters.
"""
import os
import subprocess
import sys
import time

if os.environ.get('VANTOR_ATSPI_CHECK') != 'inside':
    env = dict(os.environ, VANTOR_ATSPI_CHECK='inside', QT_ACCESSIBILITY='1', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
    cmd = ['dbus-run-session', '--', 'xvfb-run', '-a', '-s', '-screen 0 1600x1000x24',
           sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
    sys.exit(subprocess.call(cmd, env=env))

import pyatspi  # noqa: E402  (only inside the session)

NO_PARAMETERS = '尚未读到设备参数，请连接设备后重试！'
failures = 0


def check(ok, what):
    global failures
    print(('ok   ' if ok else 'FAIL ') + what, flush=True)
    failures += 0 if ok else 1


def walk(o, depth=0):
    yield o
    if depth < 12:
        for c in o:
            if c is not None:
                yield from walk(c, depth + 1)


def find(root, role, name=None, label=None):
    for o in walk(root):
        if o.getRole() == role and (name is None or o.name == name) and (label is None or label in labels(o)):
            return o
    raise SystemExit(f'not found: {pyatspi.Role(role)} {name or ""} {label or ""}')


def labels(o):
    return [r.getTarget(i).name for r in o.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(r.getNTargets())]


def actions(o):
    a = o.queryAction()
    return [a.getName(i) for i in range(a.nActions)]


def timed(fn):
    t0 = time.monotonic()
    fn()
    return time.monotonic() - t0


def press(o, action='Press'):
    return timed(lambda: o.queryAction().doAction(actions(o).index(action)))


def until(pred, seconds=5):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if pred():
            return True
        time.sleep(0.1)
    return False


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def answer_box(app, text):
    """Waits for a message box with this text and presses its button."""
    box = None
    if until(lambda: any(w.getRole() == pyatspi.ROLE_ALERT for w in windows(app))):
        box = [w for w in windows(app) if w.getRole() == pyatspi.ROLE_ALERT][0]
    check(box is not None and any(o.name == text for o in walk(box)), f'the box says {text}')
    if box:
        ok = find(box, pyatspi.ROLE_PUSH_BUTTON)
        check(actions(ok)[0] == 'Press', f"Qt's own button in it offers {actions(ok)}")
        press(ok)
        until(lambda: len(windows(app)) == 1)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else 'build/app/vantor'
    proc = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = None
        end = time.monotonic() + 20
        while app is None and time.monotonic() < end:
            desktop = pyatspi.Registry.getDesktop(0)
            app = next((a for a in desktop if a is not None and a.name == os.path.basename(binary)), None)
            time.sleep(0.3)
        if app is None or not until(lambda: app.childCount > 0):
            raise SystemExit('the tool did not appear on the accessibility bus')
        frame = app.getChildAtIndex(0)
        check(frame.getRole() == pyatspi.ROLE_FRAME, f'the main window is a {frame.getRoleName()}: {frame.name}')

        port = find(frame, pyatspi.ROLE_COMBO_BOX, label='串口：')
        kids = [c.getRoleName() for c in port]
        check(kids == ['list', 'text'], f'the port list holds its list and its edit: {kids}')
        check(port.name == port.getChildAtIndex(1).queryText().getText(0, -1), f'the port list is named {port.name!r}')

        tabs = find(frame, pyatspi.ROLE_PAGE_TAB_LIST)
        press(find(tabs, pyatspi.ROLE_PAGE_TAB, '全局设置'))
        speeds = find(frame, pyatspi.ROLE_COMBO_BOX, label='串口波特率:')
        entries = speeds.getChildAtIndex(0)
        names = [e.name for e in entries]
        check(speeds.name == '9600' and names == ['4800', '9600'], f'the speed list reads {speeds.name}, entries {names}')
        check(entries.getChildAtIndex(1).getState().contains(pyatspi.STATE_SELECTED), 'the entry shown is selected')
        check(actions(speeds) == ['ShowMenu', 'Press'], f'the list offers {actions(speeds)}, as Qt\'s own')
        check(speeds.getState().contains(pyatspi.STATE_EXPANDABLE), 'the list is expandable')
        # Open, an entry is where it shows, and a point on it finds it in the list.
        press(speeds, 'ShowMenu')
        until(lambda: entries.getState().contains(pyatspi.STATE_SHOWING))
        check(speeds.getState().contains(pyatspi.STATE_EXPANDED), 'open, the list is expanded')
        x, y, w, h = entries.getChildAtIndex(1).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        hit = speeds.queryComponent().getAccessibleAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS)
        check(w > 0 and hit is not None and hit.name == '9600' and hit.getRole() == pyatspi.ROLE_LIST_ITEM,
              f'the open list shows 9600 at {x},{y} {w}x{h}')
        took = press(entries.getChildAtIndex(0))
        check(took < 1, f'choosing 4800 returned in {took:.3f}s')
        answer_box(app, NO_PARAMETERS)
        check(until(lambda: speeds.name == '9600'), f'the refused choice went back: {speeds.name}')

        press(find(tabs, pyatspi.ROLE_PAGE_TAB, '中控编程'))
        freq = find(frame, pyatspi.ROLE_SLIDER, label='功放红外码频率：')
        value = freq.queryValue()
        check((value.minimumValue, value.maximumValue) == (1, 16), f'{freq.name} runs {value.minimumValue}..{value.maximumValue}')
        took = timed(lambda: setattr(value, 'currentValue', 5))
        check(took < 1 and value.currentValue == 5, f'setting it to 5 returned in {took:.3f}s, reads {value.currentValue}')
        answer_box(app, NO_PARAMETERS)

        radio = find(frame, pyatspi.ROLE_RADIO_BUTTON, '仅复位')
        check(actions(radio) == ['Toggle', 'SetFocus'], f'a radio button offers {actions(radio)}, as Qt\'s own')
        button = find(frame, pyatspi.ROLE_PUSH_BUTTON, '喝彩倒彩设置')
        check(actions(button)[0] == 'Press', f'our button offers {actions(button)}')
        took = press(button)
        check(took < 1, f'pressing {button.name} returned in {took:.3f}s')
        until(lambda: len(windows(app)) > 1)
        roles = [(w.getRoleName(), w.name) for w in windows(app)]
        check(len(roles) == 2 and roles[1][0] == 'dialog', f'the windows: {roles}')
    finally:
        proc.kill()
        proc.wait()
    print(f'{failures} failed' if failures else 'all as expected')
    return 1 if failures else 0


sys.exit(main())
