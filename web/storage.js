// The game's folder, /fangorama, lives in the browser's storage (IndexedDB). It is read back
// before the game starts and written out after every file the game saves, so the high score
// survives a reload.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/fangorama');
  FS.mount(IDBFS, {}, '/fangorama');
  addRunDependency('fangorama-storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn('fangorama: the browser storage cannot be read; the high score starts at 0');
    removeRunDependency('fangorama-storage');
  });
});

// Writes the folder out once the game's current pass is over, when its files are whole (a
// record is written to a temporary file and renamed). A write asked for while one is running is
// done again once it ends.
var storageState = { scheduled: false, busy: false, again: false };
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

function writeStorage() {
  if (storageState.busy) {
    storageState.again = true;
    return;
  }
  storageState.busy = true;
  FS.syncfs(false, function (error) {
    storageState.busy = false;
    if (error) console.warn('fangorama: the browser storage cannot be written (' + error + '); the high score may be lost');
    if (storageState.again) {
      storageState.again = false;
      writeStorage();
    } else if (Module['onStorageSaved']) {
      Module['onStorageSaved']();
    }
  });
}
