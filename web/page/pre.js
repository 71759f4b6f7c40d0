// The page's side of the game, run before it starts: the save folder lives in the browser's
// IndexedDB (read in before the game starts, written back as soon as a save file changes),
// and the sound starts on the first touch, click or key, as browsers require.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // SDL's save folder in the browser: /libsdl/<organisation>/<game>/.
  var saves = '/libsdl';
  FS.mkdir(saves);
  FS.mount(IDBFS, {}, saves);
  addRunDependency('toyclaw-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('toyclaw: the saves in this browser could not be read (' + err + '); starting afresh');
    Module.savesAtStart = Module.saveFiles();
    removeRunDependency('toyclaw-saves');
  });

  // One write-back at a time; changes made meanwhile are written by one more right after.
  var syncing = false, again = false, scheduled = false;
  Module.savesWritten = 0;
  function writeBack() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('toyclaw: the save could not be written to this browser (' + err + ')');
      else Module.savesWritten++;
      if (again) { again = false; writeBack(); }
    });
  }
  // Every file of the save folder with its size and a checksum, for the page's checks.
  Module.saveFiles = function () {
    var out = {};
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        if (FS.isDir(FS.stat(path).mode)) return walk(path);
        var bytes = FS.readFile(path), h = 2166136261;
        for (var i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 16777619) >>> 0;
        out[path] = bytes.length + ':' + h.toString(16);
      });
    })(saves);
    return out;
  };
  Module.savesPending = function () { return scheduled || syncing || again; };
  function pathOf(target) {
    if (typeof target === 'string') return target;
    if (typeof target === 'number') { var s = FS.getStream(target); return s && s.path; }
    return target && target.path;
  }
  // Every change under the save folder (SQLite writes, renames, removes) schedules a write-back
  // for the end of the current frame: a whole transaction goes out at once.
  ['write', 'unlink', 'rename', 'truncate', 'ftruncate', 'rmdir', 'mkdir'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      var path = pathOf(arguments[0]);
      if (!scheduled && path && path.indexOf(saves + '/') === 0) {
        scheduled = true;
        setTimeout(function () { scheduled = false; writeBack(); }, 0);
      }
      return result;
    };
  });
  // Leaving the page: whatever is pending goes out now.
  addEventListener('pagehide', function () { if (scheduled) writeBack(); });
});

// SDL opens its sound device on an audio context that browsers hold suspended until the
// player touches the page: it asks for this (newer emscripten releases have it built in),
// and the context starts with the first touch, click or key.
function autoResumeAudioContext(context) {
  ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      if (context.state === 'suspended') context.resume();
    }, { capture: true, passive: true });
  });
}

// SDL's sound device calls the game's mixer back through this (newer emscripten releases have
// it built in).
function dynCall(signature, pointer, args) {
  return getWasmTableEntry(pointer).apply(null, args || []);
}
