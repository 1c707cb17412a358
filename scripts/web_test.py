#!/usr/bin/python3
"""Plays the browser build in headless Chromium, driven through its DevTools protocol.

Serves dist/web from 127.0.0.1, loads the page, starts the game with a click, compares the title
with the native headless runner's title frame of the same seed, plays a few seconds with
scripted keys, quits with Escape, reloads and checks the high score was kept, also against a
second tab of the game that was in the background meanwhile and saves after. Any error in the
browser console fails the run. Screenshots and measurements go to the output folder.
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import base64
import io

import websocket
from PIL import Image, ImageChops, ImageFilter

WIDTH, HEIGHT = 1366, 768


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '': 'application/octet-stream',
    }

    def log_message(self, *args):
        pass


def start_server(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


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

    def eval(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True)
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


def largest_channel(image):
    r, g, b = image.split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b)


def compare(shot, reference):
    """(pixels that differ at all, pixels off by more than 32 levels from every reference pixel
    within one pixel of them). The second allows for shape edges rasterised half a pixel apart
    by the browser's renderer; a wrong picture, colour or position still counts in full."""
    plain = largest_channel(ImageChops.difference(shot, reference)).histogram()
    low = reference.filter(ImageFilter.MinFilter(3))
    high = reference.filter(ImageFilter.MaxFilter(3))
    outside = ImageChops.lighter(ImageChops.subtract(low, shot), ImageChops.subtract(shot, high))
    off = largest_channel(outside).histogram()
    return sum(plain[1:]), sum(off[33:])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--dist', default='dist/web')
    parser.add_argument('--sim', default='build/fangorama-sim')
    parser.add_argument('--out', default='build-web/test')
    parser.add_argument('--chromium', default=shutil.which('chromium') or '/usr/bin/chromium')
    parser.add_argument('--seed', type=int, default=20240)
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

        # A second tab of the game, started first, then left in the background (no focus,
        # hidden behind the first): the record the first tab saves meanwhile must not be lost to
        # this tab's older copy of the storage when it comes back and saves.
        other = browser.page('tab2', new=True)
        pages.append(other)
        other.call('Page.navigate', url=url)
        other.wait_for("window.fangorama && fangorama.state() === 'ready'", 300, 'the second tab')
        other.click(WIDTH // 2, HEIGHT // 2)
        other.wait_for('fangorama.frames >= 2', 60, 'the title in the second tab')
        other.eval("window.dispatchEvent(new Event('blur'))")
        other.pump(0.5)
        other.screenshot(os.path.join(args.out, 'pause.png'))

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

        # Escape quits (the quit saves a record not saved yet); the page writes its storage.
        page.key('Escape', True)
        page.wait_for("fangorama.state() === 'ended'", 30, 'the game to end')
        page.key('Escape', False)
        page.wait_for('fangorama.storageSaves > 0 && !Module.storageBusy()', 60,
                      'the storage to be written')
        record = page.eval('fangorama.hiScore')
        results['hiscore_before_reload'] = record

        # The second tab comes back, scores a little (running ahead) and quits.
        other.call('Page.bringToFront')
        other.eval("window.dispatchEvent(new Event('focus'))")
        other.wait_for('fangorama.storageRefreshes > 0', 30, 'the second tab to read the storage again')
        other.press('Enter')
        other.wait_for('fangorama.score === 0 && fangorama.frames > 10', 10, 'the game in the second tab')
        other.key('ArrowRight', True)
        other.wait_for('fangorama.score > 0', 30, 'a score in the second tab')
        other.key('ArrowRight', False)
        other_score = other.eval('fangorama.score')
        results['second_tab_score'] = other_score
        other.key('Escape', True)
        other.wait_for("fangorama.state() === 'ended' && !Module.storageBusy()", 30,
                       'the second tab to end')
        other.key('Escape', False)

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
    except Exception as e:  # noqa: BLE001 - every failure is reported the same way
        failures.append(str(e))
    finally:
        if browser:
            with open(os.path.join(args.out, 'console.txt'), 'w') as f:
                for p in pages:
                    failures.extend(p.errors)
                    f.write('\n'.join(p.console) + '\n')
            browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)

    print('web test: ' + json.dumps(results))
    for failure in failures:
        print('web test FAILED: ' + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
