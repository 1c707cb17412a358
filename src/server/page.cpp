/*
 * Builds the leaderboard page as one string: a fixed HTML head and table skeleton, one line
 * declaring gameLink, and a script that fills both tables from the JSON API. The script's URLs are
 * relative (api/top, api/daily, api/runs), so the page works under whatever path serves it.
 */
#include "server/page.h"

#include <nlohmann/json.hpp>

namespace {

// Names and every other value are put in with textContent, never as HTML.
const char* const pageHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Fangorama: the board</title>
<link rel="icon" href="data:,">
<style>
body { margin: 0; background: #1d2b3a; color: #f4ead2; font: 16px/1.4 sans-serif; }
main { max-width: 980px; margin: 0 auto; padding: 16px; }
h1 { color: #ffd35c; letter-spacing: 2px; }
h2 { color: #9fe07a; margin-top: 32px; }
table { width: 100%; border-collapse: collapse; }
th, td { padding: 4px 8px; text-align: left; }
th { border-bottom: 2px solid #ffd35c; }
tr:nth-child(even) td { background: #24364a; }
td.num { text-align: right; font-variant-numeric: tabular-nums; }
a { color: #7fd3ff; }
.empty { color: #a9b4c0; font-style: italic; }
</style>
</head>
<body>
<main>
<h1>FANGORAMA</h1>
<p>Every run on this board was played again by the server from the player's keys: the scores are what the game saw.</p>
<h2 id="daily-title">Today's daily run</h2>
<table id="daily"><thead><tr><th>#</th><th>Name</th><th>Score</th><th>Level</th><th>Date</th><th>System</th><th></th><th></th></tr></thead><tbody></tbody></table>
<h2>All-time top 100</h2>
<table id="all"><thead><tr><th>#</th><th>Name</th><th>Score</th><th>Level</th><th>Date</th><th>System</th><th></th><th></th></tr></thead><tbody></tbody></table>
</main>
<script>
)";

// The script first asks api/daily for the heading, then fills both boards in parallel; every value
// goes into a cell through textContent, a failed or empty fetch leaves a single "No runs yet." row
// spanning all 8 columns, and body gets data-ready once both tables are done.
const char* const pageScript = R"(
function cell(row, text, numeric) {
  const td = document.createElement('td');
  td.textContent = String(text);
  if (numeric) td.className = 'num';
  row.appendChild(td);
}
function link(row, text, href, download) {
  const td = document.createElement('td');
  const a = document.createElement('a');
  a.textContent = text;
  a.href = href;
  if (download) a.setAttribute('download', '');
  td.appendChild(a);
  row.appendChild(td);
}
async function fill(id, query) {
  const body = document.querySelector('#' + id + ' tbody');
  let runs = [];
  try {
    const answer = await fetch('api/top?' + query);
    if (answer.ok) runs = await answer.json();
  } catch (e) {}
  body.textContent = '';
  if (!runs.length) {
    const tr = document.createElement('tr');
    const td = document.createElement('td');
    td.colSpan = 8;
    td.className = 'empty';
    td.textContent = 'No runs yet.';
    tr.appendChild(td);
    body.appendChild(tr);
    return;
  }
  for (const run of runs) {
    const tr = document.createElement('tr');
    cell(tr, run.rank, true);
    cell(tr, run.name, false);
    cell(tr, run.score, true);
    cell(tr, run.level, true);
    cell(tr, run.date, false);
    cell(tr, run.system, false);
    link(tr, 'watch', gameLink + '?watch=' + encodeURIComponent(run.id), false);
    link(tr, 'download', 'api/runs/' + encodeURIComponent(run.id) + '/replay', true);
    tr.dataset.id = run.id;
    body.appendChild(tr);
  }
}
async function start() {
  try {
    const daily = await (await fetch('api/daily')).json();
    document.getElementById('daily-title').textContent = "Today's daily run (" + daily.date + ', seed ' + daily.seed + ')';
  } catch (e) {}
  await Promise.all([fill('daily', 'board=daily&limit=100'), fill('all', 'board=all&limit=100')]);
  document.body.dataset.ready = '1';
}
start();
</script>
</body>
</html>
)";

}  // namespace

std::string boardPage(const std::string& gameLink) {
    // The link is the operator's, yet still written as a JSON string (with "<" escaped), never
    // pasted as script.
    std::string link = nlohmann::json(gameLink).dump();
    std::string safe;
    for (char c : link) safe += c == '<' ? std::string("\\u003c") : std::string(1, c);
    // gameLink is declared between head and script because fill() reads it for every watch link.
    return std::string(pageHead) + "const gameLink = " + safe + ";" + pageScript;
}
