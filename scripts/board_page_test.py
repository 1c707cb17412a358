#!/usr/bin/env python3
"""The leaderboard's page in headless Chromium: the built fangorama-server on a fresh SQLite
file, two runs sent to it (the title's demos cut short, one under a name holding <script>),
then the page at / opened: the all-time board shows both rows (the daily one none), the name is shown as text and runs
nothing, each "watch" link opens the browser build with ?watch=ID and each "download" link
gives that run's replay. A screenshot goes to the output folder.
  python3 scripts/board_page_test.py --server build/fangorama-server --out build/board-page"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_test import Browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOSTILE = '<script>alert(1)'  # 16 characters, the longest name there is


def demo_cut(name, passes):
    """The demo's first passes as a whole replay (the checksum line written again)."""
    lines = open(os.path.join(ROOT, 'data', 'demos', name)).read().split('\n')
    head = [l for l in lines if l and not l.startswith('f ') and not l.startswith('end ')]
    frames = [l for l in lines if l.startswith('f ')][:passes]
    body = '\n'.join(head + frames) + '\n'
    total = 2166136261
    for byte in body.encode():
        total = ((total ^ byte) * 16777619) & 0xffffffff
    return body + 'end %d %d\n' % (len(frames), total)


def start_server(server, folder):
    log_path = os.path.join(folder, 'server.log')
    log = open(log_path, 'w')
    process = subprocess.Popen([server, '--db', os.path.join(folder, 'board.sqlite'), '--port', '0',
                                '--game-url', '/play/', '--submit-rate', '100,100'], stderr=log)
    deadline = time.time() + 20
    while time.time() < deadline:
        for line in open(log_path):
            if '"listening"' in line:
                return process, json.loads(line)['port']
        if process.poll() is not None:
            break
        time.sleep(0.05)
    process.kill()
    raise RuntimeError('the server did not start (see %s)' % log_path)


def submit(port, name, replay):
    query = urllib.parse.urlencode({'name': name, 'system': 'linux'})
    request = urllib.request.Request('http://127.0.0.1:%d/api/runs?%s' % (port, query), data=replay.encode(),
                                     headers={'Content-Type': 'text/plain'}, method='POST')
    with urllib.request.urlopen(request, timeout=60) as answer:
        if answer.status != 201:
            raise RuntimeError('submitting %r gave %d' % (name, answer.status))
        return json.load(answer)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--server', default=os.path.join(ROOT, 'build', 'fangorama-server'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'build', 'board-page'))
    parser.add_argument('--chromium', default='/usr/bin/chromium')
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    folder = tempfile.mkdtemp(prefix='fangorama-board-page-')
    process = browser = None
    failures = []
    try:
        process, port = start_server(args.server, folder)
        sent = {HOSTILE: demo_cut('demo3.replay', 1200), 'Rororu': demo_cut('demo8.replay', 1500)}
        runs = [submit(port, name, replay) for name, replay in sent.items()]
        os.makedirs(os.path.join(folder, 'profile'))
        browser = Browser(args.chromium, os.path.join(folder, 'profile'))
        page = browser.page('board')
        base = 'http://127.0.0.1:%d/' % port
        page.call('Page.navigate', url=base)
        try:
            page.wait_for("document.body && document.body.dataset.ready === '1'", 30, 'the boards')
        except RuntimeError as e:
            raise RuntimeError('%s: %s' % (e, '; '.join(page.errors)))
        rows = page.eval("""Array.from(document.querySelectorAll('#all tbody tr')).map(tr => ({
            id: tr.dataset.id, cells: Array.from(tr.cells).map(td => td.textContent),
            links: Array.from(tr.querySelectorAll('a')).map(a => a.href)}))""")
        scripts = page.eval("document.scripts.length")
        alerted = page.eval("window.alerted === true")
        page.screenshot(os.path.join(args.out, 'board-page.png'))
        if len(rows) != 2:
            failures.append('the all-time board shows %d rows, not 2' % len(rows))
        for run in runs:
            row = next((r for r in rows if r['id'] == str(run['id'])), None)
            if row is None:
                failures.append('run %d is not on the page' % run['id'])
                continue
            if row['cells'][1] != run['name'] or row['cells'][2] != str(run['score']):
                failures.append('run %d shows %r' % (run['id'], row['cells']))
            watch, download = row['links']
            if watch != base + 'play/?watch=%d' % run['id']:
                failures.append('run %d: watch link %s' % (run['id'], watch))
            with urllib.request.urlopen(download, timeout=10) as answer:
                if answer.read().decode() != sent[run['name']]:
                    failures.append('run %d: the download link %s gives another replay' % (run['id'], download))
        if not any(r['cells'][1] == HOSTILE for r in rows):
            failures.append('the name holding <script> is not shown as its text')
        if scripts != 1 or alerted:
            failures.append('the page holds %d scripts: a name was taken for HTML' % scripts)
        # Neither run is on today's seed: the daily board says so.
        daily = page.eval("document.querySelector('#daily tbody').textContent")
        if daily != 'No runs yet.':
            failures.append('the daily board shows %r' % daily)
        failures += page.errors
    finally:
        if browser:
            browser.close()
        if process:
            process.terminate()
            process.wait(timeout=30)
        shutil.rmtree(folder, ignore_errors=True)
    for f in failures:
        print('board page: FAILED: ' + f, file=sys.stderr)
    if not failures:
        print('board page: %d runs shown, the <script> name as text, watch and download links right (%s)'
              % (len(runs), os.path.join(args.out, 'board-page.png')))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
