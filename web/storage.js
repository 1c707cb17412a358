// The game's folder, /fangorama, lives in the browser's storage (IndexedDB). It is read when the
// game starts (Module.startWithStorage) and written out after every file the game saves, so the
// high score survives a reload.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/fangorama');
  FS.mount(IDBFS, {}, '/fangorama');
});

// Reads the folder, then starts the game with ARGS. Read at the start, not at page load: another
// tab may save a record while this one waits for its click.
Module['startWithStorage'] = function (args) {
  FS.syncfs(true, function (error) {
    if (error) console.warn('fangorama: the browser storage cannot be read; the high score starts at 0');
    Module['callMain'](args);
  });
};

// One transfer at a time: a write asked for during one is done once it ends, and so is a read.
var storageState = { scheduled: false, busy: false, again: false, refresh: false };

// Writes the folder out once the game's current pass is over, when its files are whole (a
// record is written to a temporary file and renamed).
Module['saveStorage'] = function () {
  if (storageState.scheduled) return;
  storageState.scheduled = true;
  setTimeout(function () {
    storageState.scheduled = false;
    writeStorage();
  }, 0);
};

Module['storageBusy'] = function () {
  return storageState.scheduled || storageState.busy;
};

function storageIdle() {
  if (storageState.again) {
    storageState.again = false;
    writeStorage();
  } else if (storageState.refresh) {
    storageState.refresh = false;
    refreshStorage();
  }
}

function writeStorage() {
  if (storageState.busy) {
    storageState.again = true;
    return;
  }
  storageState.busy = true;
  FS.syncfs(false, function (error) {
    storageState.busy = false;
    if (error) console.warn('fangorama: the browser storage cannot be written (' + error + '); the high score may be lost');
    else if (Module['onStorageSaved']) Module['onStorageSaved']();
    storageIdle();
  });
}

// Another tab of the game may have saved a higher record while this one had no focus (and so
// stood paused): the folder is read again before the game goes on, so that this tab's next save
// keeps that record rather than writing its own older copy over it. The read takes the stored
// files as they are, so it waits until nothing of this tab's is left to write.
function refreshStorage() {
  if (!Browser.mainLoop.func) return;  // not started yet (the start reads it) or ended
  if (storageState.busy || storageState.scheduled) {
    storageState.refresh = true;
    return;
  }
  storageState.busy = true;
  Module['pauseMainLoop']();
  FS.syncfs(true, function (error) {
    storageState.busy = false;
    if (error) console.warn('fangorama: the browser storage cannot be read again (' + error + ')');
    else if (Module['onStorageRefreshed']) Module['onStorageRefreshed']();
    if (Browser.mainLoop.func) Module['resumeMainLoop']();
    storageIdle();
  });
}
window.addEventListener('focus', refreshStorage);
