#!/usr/bin/python3
"""Plays the browser build in headless Chromium, driven through its DevTools protocol.

Serves dist/web from 127.0.0.1, loads the page, starts the game with a click, compares the title
with the native headless runner's title frame of the same seed, plays a few seconds with
scripted keys, quits with Escape, reloads and checks the high score was kept, also against a
second tab of the game that was in the background meanwhile and saves after. Any error in the
browser console fails the run. Screenshots and measurements go to the output folder.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request
import base64

import websocket
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'lib'))
from fangtest import compare  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_web  # noqa: E402

WIDTH, HEIGHT = 1366, 768


def start_server(folder, port=0):
    return serve_web.start(folder, port)


def stop_server(server):
    serve_web.stop(server)


class Browser:
    """One headless Chromium; its pages are opened with page()."""

    def __init__(self, chromium, profile):
        args = [
            chromium, '--headless', '--no-sandbox', '--disable-gpu',
            '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
            '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--disable-extensions',
            '--disable-default-apps', '--mute-audio',
            '--user-data-dir=' + profile, '--remote-debugging-port=0',
            '--window-size=%d,%d' % (WIDTH, HEIGHT), 'about:blank',
        ]
        self.log = open(os.path.join(profile, 'chromium.log'), 'w')
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        port_file = os.path.join(profile, 'DevToolsActivePort')
        deadline = time.time() + 60
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if self.process.poll() is not None or time.time() > deadline:
                raise RuntimeError('chromium did not start (see %s)' % self.log.name)
            time.sleep(0.1)
        self.port = int(open(port_file).read().split()[0])
        self.pages = []

    def page(self, name, new=False):
        """The first tab, or a new one: both share the browser's storage."""
        base = 'http://127.0.0.1:%d/json' % self.port
        if new:
            request = urllib.request.Request(base + '/new?about:blank', method='PUT')
            target = json.load(urllib.request.urlopen(request, timeout=10))
        else:
            target = next(t for t in json.load(urllib.request.urlopen(base + '/list', timeout=10))
                          if t['type'] == 'page')
        page = Page(name, target['webSocketDebuggerUrl'])
        self.pages.append(page)
        return page

    def close(self):
        for page in self.pages:
            page.close()
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(timeout=10)
        except Exception:
            os.killpg(self.process.pid, signal.SIGKILL)
        self.log.close()


class Page:
    """One tab, driven through its DevTools connection, with the console lines and errors it
    reported."""

    def __init__(self, name, url):
        self.name = name
        self.ws = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.errors = []
        self.console = []
        for domain in ('Runtime', 'Log', 'Page'):
            self.call(domain + '.enable')
        self.call('Emulation.setDeviceMetricsOverride', width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=1, mobile=False)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass

    def _event(self, message):
        method, params = message.get('method'), message.get('params', {})
        if method == 'Runtime.consoleAPICalled':
            text = ' '.join(str(a.get('value', a.get('description', ''))) for a in params.get('args', []))
            self.console.append('%s %s: %s' % (self.name, params['type'], text))
            if params['type'] in ('error', 'assert'):
                self.errors.append('%s console.%s: %s' % (self.name, params['type'], text))
        elif method == 'Runtime.exceptionThrown':
            details = params['exceptionDetails']
            text = details.get('exception', {}).get('description') or details.get('text')
            self.errors.append('%s exception: %s' % (self.name, text))
        elif method == 'Log.entryAdded' and params['entry']['level'] == 'error':
            entry = params['entry']
            self.errors.append('%s log: %s %s' % (self.name, entry.get('text'), entry.get('url', '')))

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            self._event(message)

    def pump(self, seconds):
        """Takes in events for a while (the page runs on by itself)."""
        end = time.time() + seconds
        while time.time() < end:
            self.eval('0')
            time.sleep(0.05)

    def eval(self, expression, wait=False):
        for attempt in range(20):
            try:
                result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                                   awaitPromise=wait)
                break
            except RuntimeError as e:  # a navigation under way: ask the new page
                if 'navigated or closed' not in str(e) or attempt == 19:
                    raise
                time.sleep(0.1)
        if 'exceptionDetails' in result:
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails'].get('text')))
        return result['result'].get('value')

    def wait_for(self, expression, timeout, what):
        end = time.time() + timeout
        while time.time() < end:
            if self.eval(expression):
                return
            if self.errors:
                raise RuntimeError('console errors while waiting for %s' % what)
            time.sleep(0.05)
        raise RuntimeError('timed out after %d s waiting for %s' % (timeout, what))

    def screenshot(self, path):
        data = self.call('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))
        return Image.open(path).convert('RGB')

    def touch(self, kind, points):
        """A touch event: kind is touchStart, touchMove or touchEnd; points are the (x, y)
        of every finger still down, their ids the order."""
        self.call('Input.dispatchTouchEvent', type=kind,
                  touchPoints=[dict(x=x, y=y, id=i) for i, (x, y) in enumerate(points)])

    def tap(self, x, y):
        self.touch('touchStart', [(x, y)])
        self.pump(0.08)
        self.touch('touchEnd', [])
        self.pump(0.08)

    def center_of(self, selector):
        return self.eval("var r = document.querySelector('%s').getBoundingClientRect(); "
                         "[r.left + r.width / 2, r.top + r.height / 2]" % selector)

    def click(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)

    KEYS = {
        'Enter': (13, 'Enter', '\r'), 'Escape': (27, 'Escape', ''), ' ': (32, 'Space', ' '),
        'ArrowUp': (38, 'ArrowUp', ''), 'ArrowRight': (39, 'ArrowRight', ''), 'i': (73, 'KeyI', 'i'),
        'F11': (122, 'F11', ''),
    }

    def key(self, key, down):
        code, name, text = self.KEYS[key]
        params = dict(type='keyDown' if down else 'keyUp', key=key, code=name,
                      windowsVirtualKeyCode=code, nativeVirtualKeyCode=code)
        if down and text:
            params['text'] = text
        self.call('Input.dispatchKeyEvent', **params)

    def press(self, key):
        self.key(key, True)
        self.pump(0.1)
        self.key(key, False)
        self.pump(0.1)


# A gamepad in the page: navigator.getGamepads() reports one standard pad whose buttons the
# test sets (window.mockPad.press(index, down)); SDL reads it as it reads a real one.
MOCK_PAD = """
(function () {
  var buttons = [], axes = [0, 0, 0, 0];
  for (var i = 0; i < 17; i++) buttons.push({ pressed: false, touched: false, value: 0 });
  var pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
              buttons: buttons, axes: axes, timestamp: 1 };
  window.mockPad = { press: function (i, down) {
    buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp = performance.now();
  } };
  navigator.getGamepads = function () { return [pad, null, null, null]; };
})();
"""

PHONE = dict(width=844, height=390, deviceScaleFactor=3, mobile=True,
             screenOrientation=dict(type='landscapePrimary', angle=90))
PHONE_UPRIGHT = dict(width=390, height=844, deviceScaleFactor=3, mobile=True,
                     screenOrientation=dict(type='portraitPrimary', angle=0))


def hold_and_watch(page, press, release, jump_again):
    """hold_once, tried again when the player lost a life meanwhile (a hazard, not the controls)."""
    for _ in range(3):
        lives = page.eval('fangorama.runValues().lives')
        change = hold_once(page, press, release, jump_again)
        if page.eval('fangorama.runValues().dying === 0 && fangorama.runValues().lives === %d' % lives):
            break
    return change


def hold_once(page, press, release, jump_again, seconds=1.2):
    """Holds Right, Jump and Fire together (press), jumps again halfway (a jump asked for in the
    air does nothing), releases them (release), and returns what changed: how far the player went
    ahead, how high he rose, how much mud he threw."""
    # A life lost meanwhile is continued; the player drops back (Left) to push ahead from.
    page.wait_for("fangorama.runValues().dying === 0 && fangorama.runValues().gameOver === 0 || "
                  "(k = fangorama.mode === 3 ? 13 : 32, Module._fangorama_touch_key(k, 1), "
                  "Module._fangorama_touch_key(k, 0), false)", 20, 'the player to ride again')
    page.eval('Module._fangorama_touch_key(37, 1)')
    page.pump(1.0)
    page.eval('Module._fangorama_touch_key(37, 0)')
    before = page.eval('fangorama.runValues()')
    press()
    lowest = before['playerY']
    start = time.time()
    again = False
    while time.time() < start + seconds:
        lowest = min(lowest, page.eval('fangorama.runValues().playerY'))
        if not again and time.time() > start + seconds / 2:
            jump_again()
            again = True
        time.sleep(0.03)
    release()
    page.pump(0.3)
    after = page.eval('fangorama.runValues()')
    return dict(ahead=round(after['playerX'] - before['playerX'], 1), rose=round(before['playerY'] - lowest, 1),
                mud_thrown=round(before['mud'] - after['mud'], 1), score=after['score'])


def upright_taps(page, failures, when):
    """Turns the phone upright, taps the screen twice and presses Enter: the hint shows, nothing
    of the game moves and nothing starts. Then turns it sideways again."""
    look = ("[fangorama.state(), fangorama.mode, fangorama.paused, "
            "fangorama.state() === 'running' ? fangorama.runValues().steps : -1]")
    page.call('Emulation.setDeviceMetricsOverride', **PHONE_UPRIGHT)
    page.pump(0.3)
    before = page.eval(look)
    for x, y in ((195, 422), (195, 300)):
        page.tap(x, y)
    page.press('Enter')
    page.pump(1.0)
    after = page.eval(look)
    hint = page.eval("getComputedStyle(document.getElementById('turn')).display !== 'none'")
    if not hint or after != before or (before[0] == 'running' and not before[2]):
        failures.append('upright %s, taps and keys reach the game behind the hint (hint %s): %s, then %s'
                        % (when, hint, before, after))
    page.call('Emulation.setDeviceMetricsOverride', **PHONE)
    page.pump(0.3)
    if page.eval("getComputedStyle(document.getElementById('turn')).display !== 'none'"):
        failures.append('sideways, the phone still shows the hint to turn it')


def tabs_at_once(browser, port, seed, results, failures):
    """Two tabs of the game on an origin of their own (its own storage) saving at the same
    moment: a test page holds the storage lock while both set a record and pause (each pause
    saves), then lets go. The higher record is the one kept, and both tabs show it."""
    url = 'http://localhost:%d/index.html?seed=%d' % (port, seed)
    tabs = [browser.page('high', new=True), browser.page('low', new=True)]
    for tab in tabs:
        tab.call('Page.bringToFront')
        tab.call('Page.navigate', url=url)
        tab.wait_for("window.fangorama && fangorama.state() === 'ready'", 300, 'the tab ' + tab.name)
        tab.click(WIDTH // 2, HEIGHT // 2)
        tab.wait_for('fangorama.frames >= 2', 60, 'the title in the tab ' + tab.name)
    high, low = tabs
    high.eval("navigator.locks.request('fangorama-storage', function () { "
              "return new Promise(function (resolve) { window.releaseStorage = resolve; }); }), 0")
    high.wait_for('!!window.releaseStorage', 10, 'the storage lock')
    for tab in tabs:
        tab.call('Page.bringToFront')
        tab.press('Enter')
        tab.wait_for('fangorama.mode === 1 && fangorama.frames > 10', 10, 'a game in the tab ' + tab.name)
        if tab is high:
            for _ in range(4):
                tab.press('i')  # to the level's end: its base pays a bonus
        tab.key('ArrowRight', True)
        tab.wait_for('fangorama.score > 0', 30, 'a score in the tab ' + tab.name)
        tab.key('ArrowRight', False)
    for tab in tabs:
        tab.call('Page.bringToFront')
        tab.press('Escape')
        tab.wait_for('fangorama.paused', 10, 'Escape to pause the tab ' + tab.name)
    scores = [tab.eval('fangorama.hiScore') for tab in tabs]
    high.eval('releaseStorage()')
    for tab in tabs:
        tab.wait_for('!Module.storageBusy()', 30, 'the tab %s to save' % tab.name)
    low.call('Page.reload')
    low.wait_for("window.fangorama && fangorama.state() === 'ready'", 300, 'the low tab again')
    low.click(WIDTH // 2, HEIGHT // 2)
    low.wait_for('fangorama.frames >= 2', 60, 'the title in the low tab again')
    shown = [tab.eval('fangorama.hiScore') for tab in tabs]
    results['tabs_at_once'] = dict(records=scores, shown_after=shown)
    if shown != [max(scores)] * 2:
        failures.append('two tabs saving at once with records %s: %s shown after, not the higher' % (scores, shown))
    for tab in tabs:
        tab.call('Page.navigate', url='about:blank')
    return tabs


def phone_test(browser, url, out, results, failures):
    """The game as a phone shows it: upright the hint, sideways the touch controls; a tap starts,
    touches play as the keys do; a pad (mocked) hides the controls and plays; the next touch
    brings them back."""
    page = browser.page('phone', new=True)
    page.call('Emulation.setDeviceMetricsOverride', **PHONE_UPRIGHT)
    page.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
    page.call('Page.addScriptToEvaluateOnNewDocument', source=MOCK_PAD)
    page.call('Page.navigate', url=url)
    page.wait_for("window.fangorama && fangorama.state() === 'ready'", 300, 'the game on the phone')
    page.screenshot(os.path.join(out, 'phone-upright.png'))
    # The page's own lines in the game's language; on a touch screen they say what a finger does.
    lines = page.eval("[document.getElementById('turn').textContent, document.getElementById('message').textContent]")
    results['phone_page_lines'] = lines
    if lines[1] != 'Tocca per giocare' or 'Gira il telefono' not in lines[0]:
        failures.append('the phone page does not speak the game\'s language: %s' % lines)
    # The phone upright, a table of moments: at load, at the title, in play (further on).
    upright_taps(page, failures, 'at load')
    page.tap(422, 195)
    page.wait_for('fangorama.frames >= 20', 60, 'a tap to show the title on the phone')
    upright_taps(page, failures, 'at the title')
    # Paused at the title: the game says, under PAUSA, that a tap goes on (the page says nothing).
    page.screenshot(os.path.join(out, 'phone-paused.png'))
    if page.eval("getComputedStyle(document.getElementById('paused')).display") != 'none':
        failures.append('on a touch screen the page adds its own line under the game\'s PAUSA')
    page.tap(422, 150)
    page.wait_for('!fangorama.paused && fangorama.mode === 0', 10, 'a tap to end the pause at the title')
    pads = page.eval("Array.prototype.map.call(document.querySelectorAll('.pad'), function (p) { "
                     "var r = p.getBoundingClientRect(); return [p.id, r.left, r.top, r.width, r.height, "
                     "getComputedStyle(p).display]; })")
    results['phone_controls'] = {p[0]: [round(v) for v in p[1:5]] for p in pads}
    for name, left, top, w, h, display in pads:
        if display == 'none' or w < 48 or h < 48 or left < 0 or top < 0 or left + w > 844 or top + h > 390:
            failures.append('the phone control %s is not shown whole at 48 px or more: %s' %
                            (name, [left, top, w, h, display]))
    page.screenshot(os.path.join(out, 'phone-title.png'))
    page.tap(422, 150)
    page.wait_for('fangorama.mode === 1', 10, 'a tap to start a game on the phone')
    page.pump(1.0)

    # Multi-touch: one finger holds Right, then two more press Jump and Fire at once.
    right, jump, fire = (page.center_of('#pad-' + n) for n in ('right', 'jump', 'fire'))

    def touches_down():
        page.touch('touchStart', [right])
        page.touch('touchStart', [right, jump, fire])
        page.pump(0.15)
        page.screenshot(os.path.join(out, 'phone-play.png'))
        if page.eval("document.querySelectorAll('.pad.down').length") != 3:
            failures.append('three controls held, but %d shown pressed' %
                            page.eval("document.querySelectorAll('.pad.down').length"))

    def touches_up():
        page.touch('touchEnd', [])

    def touch_jump_again():
        page.touch('touchMove', [right, fire, (422, 100)])  # off the control and back
        page.pump(0.1)
        page.touch('touchMove', [right, fire, jump])

    by_touch = hold_and_watch(page, touches_down, touches_up, touch_jump_again)
    page.pump(1.0)

    def keys_down():
        for k in ('ArrowRight', 'ArrowUp', ' '):
            page.key(k, True)

    def keys_up():
        for k in ('ArrowRight', 'ArrowUp', ' '):
            page.key(k, False)

    def key_jump_again():
        page.key('ArrowUp', False)
        page.pump(0.1)
        page.key('ArrowUp', True)

    by_keys = hold_and_watch(page, keys_down, keys_up, key_jump_again)
    results['phone_touch_vs_keys'] = [by_touch, by_keys]
    for what, change in (('touches', by_touch), ('keys', by_keys)):
        if change['ahead'] <= 0 or change['rose'] < 20 or change['mud_thrown'] <= 0:
            failures.append('holding Right, Jump and Fire by %s did not push, jump and throw: %s' % (what, change))
    if page.eval("document.body.classList.contains('touch')"):
        failures.append('the touch controls stay while the keyboard is in use')
    page.tap(422, 150)
    if not page.eval("document.body.classList.contains('touch')"):
        failures.append('the touch controls do not come back at the next touch')

    # The pad: A jumps, X throws, and using it hides the touch controls.
    def pad_down():
        for b in (0, 2, 15):  # A, X, D-pad right
            page.eval('mockPad.press(%d, true)' % b)

    def pad_up():
        for b in (0, 2, 15):
            page.eval('mockPad.press(%d, false)' % b)

    def pad_jump_again():
        page.eval('mockPad.press(0, false)')
        page.pump(0.1)
        page.eval('mockPad.press(0, true)')

    by_pad = hold_and_watch(page, pad_down, pad_up, pad_jump_again)
    results['phone_pad'] = by_pad
    if by_pad['ahead'] <= 0 or by_pad['rose'] < 20 or by_pad['mud_thrown'] <= 0:
        failures.append('the pad did not push, jump and throw: %s' % by_pad)
    if page.eval("document.body.classList.contains('touch')"):
        failures.append('the touch controls stay while a pad is in use')
    page.screenshot(os.path.join(out, 'phone-pad.png'))

    # Turned upright mid-game: the game pauses behind the hint; a tap once sideways goes on.
    page.tap(422, 150)  # back to the touch controls (the pad hid them)
    upright_taps(page, failures, 'in play')
    page.tap(422, 150)
    page.wait_for('!fangorama.paused', 10, 'a tap to end the pause')
    return page


def offline_test(browser, server, dist, url, out, results, failures):
    """Installable; playable with the server gone after a visit that reached the title on a
    slow link, before the sounds had all arrived; the missing sounds fetched when the network
    comes back; and a new release replacing the cached one once no page of the old one is
    open."""
    page = browser.page('offline', new=True)
    page.call('Network.enable')
    page.call('Page.navigate', url=url)
    page.wait_for("window.fangorama && fangorama.state() === 'ready'", 300, 'the game')
    page.call('Network.emulateNetworkConditions', offline=False, latency=150, downloadThroughput=1.6e6 / 8,
              uploadThroughput=1.6e6 / 8)
    page.click(WIDTH // 2, HEIGHT // 2)
    page.wait_for('fangorama.frames >= 2', 60, 'the title')
    page.wait_for("navigator.serviceWorker.ready.then(function () { window.workerReady = true; }), "
                  "window.workerReady", 10, 'the offline copy of what the title needs')
    sounds = len([f for f in os.listdir(os.path.join(dist, 'data')) if not f.endswith(('.gz', '.br'))])
    arrived = page.eval('fangorama.lateArrived')
    results['offline_after_title'] = dict(sounds_arrived=arrived, of=sounds)
    if arrived >= sounds:
        failures.append('all %d sounds had arrived before the offline check: the link was not slow enough' % sounds)
    errors = page.call('Page.getInstallabilityErrors')['installabilityErrors']
    results['installability_errors'] = [e['errorId'] for e in errors]
    if errors:
        failures.append('not installable: %s' % [e['errorId'] for e in errors])
    caches = page.eval('caches.keys()', wait=True)
    port = server.server_address[1]
    stop_server(server)
    page.call('Network.emulateNetworkConditions', offline=False, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)

    page.call('Page.reload')
    page.wait_for("window.fangorama && fangorama.state() === 'ready'", 60, 'the game with the server gone')
    page.click(WIDTH // 2, HEIGHT // 2)
    page.wait_for('fangorama.frames >= 30', 60, 'the title with the server gone')
    page.press('Enter')
    page.wait_for('fangorama.mode === 1 && fangorama.runValues().steps > 60', 20, 'a game with the server gone')
    page.screenshot(os.path.join(out, 'offline.png'))
    results['offline_reload'] = 'played'
    # The network comes back: the sounds still missing arrive (and are kept).
    server = start_server(dist, port)
    page.eval("window.dispatchEvent(new Event('online'))")
    page.wait_for('fangorama.lateArrived === %d' % sounds, 60, 'the missing sounds once the network is back')
    stop_server(server)

    # A new release: the same files, another version of the worker. It takes over once no page
    # of the old release is open: the other tabs leave the game.
    for other in browser.pages:
        if other is not page:
            other.call('Page.navigate', url='about:blank')
    release = tempfile.mkdtemp(prefix='fangorama-release-')
    shutil.copytree(dist, release, dirs_exist_ok=True)
    worker = open(os.path.join(release, 'sw.js')).read().replace("CACHE = 'fangorama-", "CACHE = 'fangorama-next-")
    for suffix in ('', '.gz', '.br'):
        if os.path.exists(os.path.join(release, 'sw.js' + suffix)):
            os.remove(os.path.join(release, 'sw.js' + suffix))
    with open(os.path.join(release, 'sw.js'), 'w') as f:
        f.write(worker)
    server = start_server(release, port)
    try:
        # The visit that finds the release (it installs in the background), then the next.
        page.call('Page.navigate', url=url)
        page.wait_for("window.fangorama && fangorama.state() === 'ready'", 120, 'the game again')
        page.wait_for("navigator.serviceWorker.getRegistration().then(function (r) { "
                      "window.waitingWorker = !!(r && r.waiting); }), window.waitingWorker", 60,
                      'the new release to install')
        page.call('Page.navigate', url='about:blank')
        page.pump(1.0)
        page.call('Page.navigate', url=url)
        page.wait_for("window.fangorama && fangorama.state() === 'ready'", 120, 'the new release')
        page.wait_for("caches.keys().then(function (k) { window.cacheNames = k.filter(function (n) { "
                      "return n !== 'fangorama-files'; }); }), "
                      "window.cacheNames && window.cacheNames.length === 1 && "
                      "window.cacheNames[0].indexOf('fangorama-next-') === 0", 60,
                      'the new release to replace the old cache')
        results['caches'] = [caches, page.eval('window.cacheNames')]
    finally:
        stop_server(server)
        shutil.rmtree(release, ignore_errors=True)
    return page


# Links for the load measurement: (name, latency ms, bits per second), as DevTools names them.
LINKS = (('plain', 0, 0), ('10 Mbit 40 ms', 40, 10e6), ('slow 4G', 150, 1.6e6))


def load_test(browser, url, results, failures, budget):
    """Bytes and time before the first title frame on each link, with no cache and no service
    worker: what a first visit costs. More than the budget's bytes before the title fails."""
    page = browser.page('load', new=True)
    page.call('Network.enable')
    page.call('Network.setCacheDisabled', cacheDisabled=True)
    page.call('Network.setBypassServiceWorker', bypass=True)
    for name, latency, bits in LINKS:
        page.call('Network.emulateNetworkConditions', offline=False, latency=latency,
                  downloadThroughput=bits / 8 if bits else -1, uploadThroughput=bits / 8 if bits else -1)
        page.call('Page.navigate', url='about:blank')
        page.call('Page.navigate', url=url)
        page.wait_for("window.fangorama && fangorama.state() === 'ready'", 120, 'the game on the ' + name + ' link')
        page.click(WIDTH // 2, HEIGHT // 2)
        page.wait_for('fangorama.frames >= 1', 60, 'the title on the ' + name + ' link')
        first = page.eval('fangorama.firstFrameMs')
        # What had arrived by then, as sent (compressed) and as a brotli server would send it.
        files = page.eval("var t = fangorama.firstFrameMs; "
                          "performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource')"
                          ".filter(function (e) { return e.responseEnd <= t; }))"
                          ".map(function (e) { return [e.name.replace(/^.*\\//, '').replace(/\\?.*$/, ''), "
                          "e.transferSize]; })")
        sent = sum(size for _, size in files)
        results['load_' + name] = dict(first_title_frame_ms=round(first), bytes_before_title=sent,
                                       ready_ms=round(page.eval('fangorama.readyMs')))
        if name == LINKS[0][0]:
            by_file = {}
            for file, size in files:
                by_file[file] = by_file.get(file, 0) + size
            results['files_before_title'] = by_file
        if sent > budget:
            failures.append('%d bytes arrive before the title on the %s link, more than the budget of %d: %s'
                            % (sent, name, budget, files))
    page.call('Network.emulateNetworkConditions', offline=False, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)
    return page


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--dist', default='dist/web')
    parser.add_argument('--sim', default='build/fangorama-sim')
    parser.add_argument('--out', default='build-web/test')
    parser.add_argument('--chromium', default=shutil.which('chromium') or '/usr/bin/chromium')
    parser.add_argument('--seed', type=int, default=20240)
    parser.add_argument('--max-first-load', type=int, default=1500000,
                        help='most bytes (as sent, compressed) allowed before the first title frame')
    parser.add_argument('--max-pixels-off', type=int, default=200,
                        help='most title pixels allowed to differ from the native frame')
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    results = {}

    # The native title frames of the same seed: the blinking prompt shown (frame 6, 100 ms) and
    # hidden (frame 30, 500 ms).
    native_on = os.path.join(args.out, 'native-title-on.png')
    native_off = os.path.join(args.out, 'native-title-off.png')
    subprocess.run([args.sim, '--seed', str(args.seed), '--frames', '32', '--no-quit',
                    '--snapshot', '6:' + native_on, '--snapshot', '30:' + native_off],
                   check=True, stdout=subprocess.DEVNULL)

    server = start_server(args.dist)
    url = 'http://127.0.0.1:%d/index.html?seed=%d' % (server.server_address[1], args.seed)
    profile = tempfile.mkdtemp(prefix='fangorama-chromium-')
    browser = None
    pages = []
    failures = []
    try:
        browser = Browser(args.chromium, profile)
        page = browser.page('tab1')
        pages.append(page)
        webgl = page.eval("!!document.createElement('canvas').getContext('webgl')")
        if not webgl:
            raise RuntimeError('this chromium has no WebGL')

        # Two more tabs of the game, started first, then left paused in the background: the
        # record the first tab saves meanwhile must show in them when they come back, one by
        # its page becoming visible again (no focus event), the other by its focus, and must
        # not be lost to the second's older copy of the storage when it saves. Their messages
        # from the other tabs are shut off, as for a tab the browser froze in the background.
        other = browser.page('tab2', new=True)
        third = browser.page('tab3', new=True)
        pages.extend([other, third])
        for tab in (other, third):
            tab.call('Page.bringToFront')
            tab.call('Page.navigate', url=url)
            tab.wait_for("window.fangorama && fangorama.state() === 'ready'", 300, 'the tab ' + tab.name)
            tab.click(WIDTH // 2, HEIGHT // 2)
            tab.wait_for('fangorama.frames >= 2', 60, 'the title in the tab ' + tab.name)
            tab.eval('Module.storageChannel && (Module.storageChannel.onmessage = null)')
        other.call('Page.bringToFront')
        other.press('Escape')
        other.wait_for('fangorama.paused', 10, 'the second tab to pause')
        other.screenshot(os.path.join(args.out, 'pause.png'))
        third.call('Page.bringToFront')
        third.eval("window.dispatchEvent(new Event('blur'))")

        page.call('Page.bringToFront')
        page.call('Page.navigate', url=url)
        page.wait_for("window.fangorama && fangorama.state() !== 'loading' || "
                      "(window.fangorama && document.getElementById('fill').style.width !== '')",
                      120, 'the loading page')
        page.screenshot(os.path.join(args.out, 'page-load.png'))
        page.wait_for("fangorama.state() === 'ready'", 300, 'the game to load')
        results['ready_ms'] = round(page.eval('performance.now()'))

        page.click(WIDTH // 2, HEIGHT // 2)
        page.wait_for('fangorama.frames >= 30', 120, 'the title')
        results['first_title_frame_ms'] = round(page.eval('fangorama.firstFrameMs'))
        shot = page.screenshot(os.path.join(args.out, 'title.png'))
        on = compare(shot, Image.open(native_on).convert('RGB'))
        off = compare(shot, Image.open(native_off).convert('RGB'))
        best = min(on, off, key=lambda c: c[1])  # the prompt blinks: the nearer of the two
        results['title_pixels_differing'], results['title_pixels_off'] = best
        if best[1] > args.max_pixels_off:
            failures.append('the title differs from the native frame in %d pixels' % best[1])

        # The page around the game: the keys go to the canvas and scroll nothing, the canvas
        # keeps its shape in any window, F11 switches full screen on and off.
        if page.eval('document.activeElement !== canvas'):
            failures.append('the canvas does not have the keyboard focus')
        page.eval("window.keysSeen = []; window.addEventListener('keydown', "
                  "function (e) { keysSeen.push(e.key + (e.defaultPrevented ? '' : ' (scrolls)')); })")
        page.press('ArrowUp')
        page.press(' ')
        seen = page.eval('keysSeen.join()')
        if seen != 'ArrowUp, ':
            failures.append('the game keys reach the page: %s' % seen)
        for width, height in ((1000, 800), (1600, 600), (WIDTH, HEIGHT)):
            page.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                      deviceScaleFactor=1, mobile=False)
            page.pump(0.2)
            box = page.eval('var r = canvas.getBoundingClientRect(); [r.left, r.top, r.width, r.height]')
            scale = min(width / WIDTH, height / HEIGHT)
            want = [(width - int(WIDTH * scale)) / 2, (height - int(HEIGHT * scale)) / 2,
                    int(WIDTH * scale), int(HEIGHT * scale)]
            if any(abs(a - b) > 1 for a, b in zip(box, want)):
                failures.append('in a %dx%d window the canvas is at %s, not %s' % (width, height, box, want))
        full = []
        for _ in range(2):
            page.press('F11')
            page.pump(0.3)
            full.append(page.eval('!!document.fullscreenElement'))
        if full != [True, False]:
            failures.append('F11 twice gave full screen %s, not on then off' % full)

        # Play: Enter starts, four I presses skip to the level's end (its base pays a bonus),
        # Space held throws mud, Up jumps now and then.
        page.press('Enter')
        page.wait_for('fangorama.score === 0 && fangorama.frames > 40', 10, 'the game')
        for _ in range(4):
            page.press('i')
        page.key(' ', True)
        frames_before = page.eval('fangorama.frames')
        started = time.time()
        for _ in range(10):
            page.pump(0.9)
            page.press('ArrowUp')
        page.key(' ', False)
        page.screenshot(os.path.join(args.out, 'play.png'))
        # The frame rate while playing, over ten seconds.
        frames = page.eval('fangorama.frames')
        results['fps_play'] = round((frames - frames_before) / (time.time() - started), 1)
        score = page.eval('fangorama.score')
        results['score'] = score
        if score <= 0:
            failures.append('the score did not move in play')

        # A page has no quit: Escape pauses (the pause saves a record not saved yet, and the page
        # writes its storage), the game stands still, and Escape again goes on.
        page.press('Escape')
        page.wait_for('fangorama.paused', 10, 'Escape to pause the game')
        steps = page.eval('fangorama.runValues().steps')
        page.pump(0.5)
        if page.eval("fangorama.state() !== 'running' || fangorama.runValues().steps !== %d" % steps):
            failures.append('the game did not stand still after Escape')
        page.screenshot(os.path.join(args.out, 'escape-pause.png'))
        page.wait_for('fangorama.storageSaves > 0 && !Module.storageBusy()', 60,
                      'the storage to be written')
        record = page.eval('fangorama.hiScore')
        results['hiscore_before_reload'] = record
        page.press('Escape')
        page.wait_for('!fangorama.paused && fangorama.runValues().steps > %d' % steps, 10,
                      'Escape to end the pause')
        page.press('Escape')
        page.wait_for('fangorama.paused', 10, 'Escape to pause again')
        page.wait_for('!Module.storageBusy()', 30, 'the storage to be written again')
        record = results['hiscore_before_reload'] = page.eval('fangorama.hiScore')

        # The other tabs come back: the second by becoming visible, the third by its focus; each
        # shows the new record. The second then scores a little (running ahead) and quits.
        for tab, event in ((other, "document.dispatchEvent(new Event('visibilitychange'))"),
                           (third, "window.dispatchEvent(new Event('focus'))")):
            tab.call('Page.bringToFront')
            tab.eval(event)
            try:
                tab.wait_for('fangorama.hiScore === %d' % record, 10, 'the record in the tab ' + tab.name)
            except RuntimeError:
                failures.append('the tab %s, come back by %s, shows HI-SCORE %d, not the record %d' %
                                (tab.name, event.split("'")[1], tab.eval('fangorama.hiScore'), record))
        other.screenshot(os.path.join(args.out, 'second-tab-back.png'))
        third.call('Page.navigate', url='about:blank')
        other.call('Page.bringToFront')
        other.press('Escape')
        other.wait_for('!fangorama.paused', 10, 'the second tab to go on')
        other.press('Enter')
        other.wait_for('fangorama.score === 0 && fangorama.frames > 10', 10, 'the game in the second tab')
        other.key('ArrowRight', True)
        other.wait_for('fangorama.score > 0', 30, 'a score in the second tab')
        other.key('ArrowRight', False)
        other_score = other.eval('fangorama.score')
        results['second_tab_score'] = other_score
        other.press('Escape')
        other.wait_for("fangorama.paused && !Module.storageBusy()", 30,
                       'the second tab to pause and save')

        page.call('Page.bringToFront')
        page.call('Page.reload')
        page.wait_for("window.fangorama && fangorama.state() === 'ready'", 300, 'the game to load again')
        page.press('Enter')  # a key starts the game as well as a click
        page.wait_for('fangorama.frames >= 2', 60, 'the title again')
        kept = page.eval('fangorama.hiScore')
        results['hiscore_after_reload'] = kept
        if kept != max(record, other_score) or record <= 0:
            failures.append('the high score was not kept: %d before the reload (%d in the second tab), '
                            '%d after' % (record, other_score, kept))
        page.pump(0.5)

        pages.extend(tabs_at_once(browser, server.server_address[1], args.seed, results, failures))
        pages.append(phone_test(browser, url, args.out, results, failures))
        pages.append(load_test(browser, url, results, failures, args.max_first_load))
        pages.append(offline_test(browser, server, args.dist, url, args.out, results, failures))
        server = None
    except Exception as e:  # noqa: BLE001 - every failure is reported the same way
        failures.append(str(e))
    finally:
        if browser:
            with open(os.path.join(args.out, 'console.txt'), 'w') as f:
                for p in browser.pages:
                    failures.extend(p.errors)
                    f.write('\n'.join(p.console) + '\n')
            browser.close()
        if server:
            stop_server(server)
        shutil.rmtree(profile, ignore_errors=True)

    print('web test: ' + json.dumps(results))
    for failure in failures:
        print('web test FAILED: ' + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
