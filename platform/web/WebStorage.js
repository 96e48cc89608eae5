// The JavaScript half of platform/web/WebStorage: the data folder in IndexedDB, with a copy of the
// last committed databases in local storage until IndexedDB has them. Linked as a pre-js, so it
// shares the module's scope (FS, IDBFS, addRunDependency).
var dpStorage = {
  folder: '/data',
  key: 'discpass:data',  // local storage: {gen, files: {name: base64}}
  gen: 0,                // counts committed writes in this page's life
  syncing: false,
  again: false,

  databases: function() {
    return FS.readdir(dpStorage.folder).filter(function(name) { return /\.db(-journal|-wal|-shm)?$/.test(name); });
  },
  toBase64: function(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  },
  fromBase64: function(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  },
  readCopy: function() {
    try {
      return JSON.parse(localStorage.getItem(dpStorage.key) || 'null');
    } catch (e) {
      return null;
    }
  },

  // A write transaction has just ended: copy now (before the code that committed goes on), then
  // sync to IndexedDB in the background.
  committed: function() {
    dpStorage.copy();
    dpStorage.sync();
  },
  copy: function() {
    var entry = {gen: ++dpStorage.gen, files: {}};
    try {
      dpStorage.databases().forEach(function(name) {
        entry.files[name] = dpStorage.toBase64(FS.readFile(dpStorage.folder + '/' + name));
      });
      localStorage.setItem(dpStorage.key, JSON.stringify(entry));
      console.log('storage: write ' + entry.gen + ' kept in local storage');
    } catch (e) {
      console.warn('storage: the quick copy in local storage failed (' + e + '); IndexedDB still gets the write');
    }
  },
  sync: function() {
    if (dpStorage.syncing) {
      dpStorage.again = true;
      return;
    }
    dpStorage.syncing = true;
    var gen = dpStorage.gen;
    FS.syncfs(false, function(err) {
      dpStorage.syncing = false;
      if (err) {
        console.warn('storage: saving to IndexedDB failed (' + err + '); the copy in local storage is kept');
      } else {
        var copy = dpStorage.readCopy();
        if (copy && copy.gen <= gen) localStorage.removeItem(dpStorage.key);
        if (gen > 0) console.log('storage: saved to IndexedDB (write ' + gen + ')');
      }
      if (dpStorage.again) {
        dpStorage.again = false;
        dpStorage.sync();
      }
    });
  },
  // A copy still in local storage is newer than IndexedDB (it is dropped once IndexedDB has it):
  // it replaces the databases, journals included, so no stale journal rolls it back.
  restore: function() {
    var copy = dpStorage.readCopy();
    if (!copy || !copy.files) return false;
    dpStorage.databases().forEach(function(name) {
      if (!(name in copy.files)) FS.unlink(dpStorage.folder + '/' + name);
    });
    for (var name in copy.files) {
      FS.writeFile(dpStorage.folder + '/' + name, dpStorage.fromBase64(copy.files[name]));
    }
    dpStorage.gen = copy.gen;
    console.log('storage: the last write was put back from local storage (write ' + copy.gen + ')');
    return true;
  },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir(dpStorage.folder);
  FS.mount(IDBFS, {}, dpStorage.folder);
  addRunDependency('discpass-data');
  FS.syncfs(true, function(err) {
    if (err) console.warn('storage: IndexedDB could not be read (' + err + '); starting from local storage only');
    if (dpStorage.restore()) dpStorage.sync();
    removeRunDependency('discpass-data');
  });
  // Asked once; without it a browser may clear the origin's storage when space runs short.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function(granted) {
      console.log('storage: persistent storage ' + (granted ? 'granted' : 'not granted (the browser may evict it)'));
    });
  }
});
