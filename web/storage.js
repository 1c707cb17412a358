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
    storageState.started = true;
    Module['callMain'](args);
  });
};

// One write at a time: a write asked for during one is done once it ends.
var storageState = { started: false, scheduled: false, busy: false, again: false };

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
  }
}

// Every tab of the game writes the folder under one lock (Web Locks), having first taken in the
// record the others stored: a save never lowers the stored record, even when two tabs save at
// the same moment. Then the other tabs hear of it at once (BroadcastChannel).
function writeStorage() {
  if (storageState.busy) {
    storageState.again = true;
    return;
  }
  storageState.busy = true;
  withStorageLock(function (unlock) {
    takeStoredRecord(function () {
      FS.syncfs(false, function (error) {
        unlock();
        storageState.busy = false;
        if (error) {
          console.warn('fangorama: the browser storage cannot be written (' + error + '); the high score may be lost');
        } else {
          if (storageChannel) storageChannel.postMessage('saved');
          if (Module['onStorageSaved']) Module['onStorageSaved']();
        }
        storageIdle();
      });
    });
  });
}

var storageLockName = 'fangorama-storage';
var storageChannel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(storageLockName) : null;
Module['storageChannel'] = storageChannel;

// Runs TASK(unlock) holding the storage lock of all the game's tabs; alone where the browser
// has no Web Locks.
function withStorageLock(task) {
  if (!navigator.locks) {
    task(function () {});
    return;
  }
  navigator.locks.request(storageLockName, function () {
    return new Promise(function (resolve) { task(resolve); });
  }).catch(function (e) {
    console.warn('fangorama: no storage lock (' + e + ')');
  });
}

// The settings file as stored in IndexedDB (where the folder's files lie under their paths),
// read straight from there, taken into the game (the shown HI-SCORE rises to it) and copied
// over this tab's own copy when it holds a higher record. THEN is called in any case.
var storedDir = '/fangorama-stored';
function takeStoredRecord(then) {
  IDBFS.getDB('/fangorama', function (error, db) {
    if (error) return failed(error);
    var request;
    try {
      request = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME)
        .get('/fangorama/settings');
    } catch (e) {
      return failed(e);
    }
    request.onerror = function () { failed(request.error); };
    request.onsuccess = function () {
      var entry = request.result;
      if (entry && entry.contents) {
        try {
          if (!FS.analyzePath(storedDir).exists) FS.mkdir(storedDir);
          FS.writeFile(storedDir + '/settings', entry.contents);
          if (Module['ccall']('fangorama_stored_record', 'number', ['string'], [storedDir])) {
            FS.writeFile('/fangorama/settings', entry.contents);
          }
        } catch (e) {
          return failed(e);
        }
      }
      then();
    };
  });
  function failed(error) {
    console.warn('fangorama: the stored high score cannot be read (' + error + ')');
    then();
  }
}

// Another tab of the game may have saved a higher record while this one was hidden, frozen or
// without focus (a frozen tab misses the other tabs' messages): the record is read again when
// the tab comes back, and whenever another tab says it saved.
function refreshStorage() {
  if (!storageState.started) return;  // the start reads it
  takeStoredRecord(function () {
    if (Module['onStorageRefreshed']) Module['onStorageRefreshed']();
  });
}
window.addEventListener('focus', refreshStorage);
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'visible') refreshStorage();
});
if (storageChannel) storageChannel.onmessage = refreshStorage;
