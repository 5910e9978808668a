// Runs inside tessary.js, before the game starts (emcc --pre-js). The save folder lives in the
// browser's IndexedDB: it is read into /data before main runs, and written back after each save
// (every save ends by renaming the new file over the old one), so a reload, a closed tab or a
// restarted browser finds the last save.
if (typeof window !== 'undefined') {
  var tessarySync = {running: false, again: false, done: 0};

  var tessarySyncSave = function() {
    if (tessarySync.running) {
      tessarySync.again = true;
      return;
    }
    tessarySync.running = true;
    FS.syncfs(false, function(error) {
      tessarySync.running = false;
      if (error) {
        console.warn('tessary: the save could not be written to the browser storage: ' + error);
      }
      tessarySync.done += 1;
      if (tessarySync.again) {
        tessarySync.again = false;
        tessarySyncSave();
      }
    });
  };

  var tessaryWatchSaves = function() {
    ['rename', 'unlink'].forEach(function(name) {
      var original = FS[name];
      FS[name] = function(path) {
        var result = original.apply(this, arguments);
        if (String(arguments[arguments.length - 1]).indexOf('/data/') === 0 || String(path).indexOf('/data/') === 0) {
          tessarySyncSave();
        }
        return result;
      };
    });
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('tessary-save');
    FS.syncfs(true, function(error) {
      if (error) {
        console.warn('tessary: the saved game could not be read from the browser storage: ' + error);
      }
      tessaryWatchSaves();
      removeRunDependency('tessary-save');
    });
  });

  // For the page's tests, which play by touch and only read the game: the automation's `state`
  // line, where a text or a piece is (in canvas pixels from the top-left corner), and whether every
  // save has reached the browser storage.
  Module['tessaryState'] = function() {
    return JSON.parse(UTF8ToString(Module['_TessaryStateJson']()));
  };
  Module['tessaryFindText'] = function(text, tappable) {
    return JSON.parse(ccall('TessaryFindTextJson', 'string', ['string', 'number'], [text, tappable ? 1 : 0]));
  };
  Module['tessaryAim'] = function(index, column, row) {
    return JSON.parse(UTF8ToString(Module['_TessaryAimJson'](index, column, row)));
  };
  Module['tessarySaveSynced'] = function() {
    return {idle: !tessarySync.running && !tessarySync.again, done: tessarySync.done};
  };
}
