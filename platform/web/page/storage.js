// The saved files in the browser (built into tapfall.js, ahead of the game): the folder /data
// lives in the page's memory and is copied to and from the browser's IndexedDB. It is read back
// before the game's first frame, copied after every save the game makes (Module.tapfallPersist,
// called by the game's data folder), and again when the page is hidden or left if something
// changed since the last copy.
//
// The copies are this file's own, not the compiler's file system layer: that layer loses the
// errors of its transactions and then never calls back, so a full disk stopped every later
// save without a word. Here every copy ends, with success, an error or after a time limit; a
// failed copy is said once (on screen and in the log) and the next save tries again. The
// database is the one that layer kept (its name, store and entries), so older saves are read.
//
// Where the browser refuses its storage, or does not answer the first read, the game plays on
// with the files in memory, never copied, and the page says once that progress will not be kept.
(function () {
  var FOLDER = "/data";
  var DATABASE = "/data"; // named, as the layer before named it, after the folder
  var STORE = "FILE_DATA";
  var VERSION = 21;
  var TIME_LIMIT_MS = 5000; // for the first read and for every copy

  var database = null;
  var kept = {}; // path → the bytes IndexedDB holds
  var dirty = false; // a save since the last copy started
  var copying = false;
  var refused = false; // nothing is copied this session
  var failing = false; // the last copy failed: said once, until one succeeds
  var askedToKeep = false;
  var problems = [];

  // Says once on screen that progress will not be kept; the game logs it as it starts.
  function refuse() {
    if (refused) return;
    refused = true;
    Module["tapfallNotice"]("进度不会被保存 · Progress will not be kept in this window");
  }

  function describe(error) {
    if (!error) return "no reason given";
    if (!error.name || error.name === "Error") return String(error.message || error);
    return error.name + ": " + error.message;
  }

  function storageFull(error) {
    return !!error && (error.name === "QuotaExceededError" || /NO_SPACE|quota|space/i.test(error.message || ""));
  }

  // Runs `work(finish)` and calls done(error, result) once: when work finishes, or with an
  // error when the time limit passes first (a browser that never answers); a late answer is
  // dropped.
  function withTimeLimit(work, done) {
    var over = false;
    var timer = setTimeout(function () {
      finish(new Error("no answer within " + TIME_LIMIT_MS / 1000 + " seconds"));
    }, TIME_LIMIT_MS);
    function finish(error, result) {
      if (over) return;
      over = true;
      clearTimeout(timer);
      done(error, result);
    }
    try {
      work(finish);
    } catch (e) {
      finish(e);
    }
  }

  function openDatabase(done) {
    if (database) return done(null);
    var request = indexedDB.open(DATABASE, VERSION);
    request.onupgradeneeded = function () {
      var db = request.result;
      var store = db.objectStoreNames.contains(STORE)
        ? request.transaction.objectStore(STORE)
        : db.createObjectStore(STORE);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    };
    request.onsuccess = function () {
      database = request.result;
      // Another page upgrading the database (a newer build) gets it: this one reopens it.
      database.onversionchange = function () {
        database.close();
        database = null;
      };
      done(null);
    };
    request.onerror = function (e) {
      e.preventDefault();
      done(request.error);
    };
  }

  // A transaction that calls done(error) once, when it completes or aborts.
  function transaction(mode, done) {
    var tx = database.transaction([STORE], mode);
    tx.oncomplete = function () {
      done(null);
    };
    tx.onabort = function () {
      done(tx.error || new Error("the browser gave the copy up"));
    };
    return tx;
  }

  // The entries of IndexedDB, [path, { timestamp, mode, contents }] each.
  function readAll(done) {
    openDatabase(function (error) {
      if (error) return done(error);
      var found = [];
      var tx = transaction("readonly", function (error) {
        done(error, found);
      });
      tx.objectStore(STORE).openCursor().onsuccess = function (e) {
        var cursor = e.target.result;
        if (!cursor) return;
        found.push([cursor.primaryKey, cursor.value]);
        cursor.continue();
      };
    });
  }

  // Puts the files read into the folder, as the previous session left them.
  function restore(found) {
    found.forEach(function (entry) {
      var path = entry[0], value = entry[1];
      if (FS.isDir(value.mode)) {
        FS.mkdirTree(path);
        return;
      }
      FS.writeFile(path, value.contents);
      FS.utime(path, value.timestamp.getTime(), value.timestamp.getTime());
      kept[path] = new Uint8Array(value.contents);
    });
  }

  function sameBytes(a, b) {
    if (!a || a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // The files of the folder now, path → { bytes, stat }.
  function filesNow() {
    var files = {};
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === "." || name === "..") return;
        var path = dir + "/" + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path);
        else files[path] = { bytes: FS.readFile(path), stat: stat };
      });
    })(FOLDER);
    return files;
  }

  // One copy of what changed in the folder to IndexedDB, in one transaction: all of it is kept
  // or none.
  function copyChanged(done) {
    openDatabase(function (error) {
      if (error) return done(error);
      var files = filesNow();
      var tx;
      try {
        tx = transaction("readwrite", function (error) {
          if (!error) {
            kept = {};
            for (var path in files) kept[path] = files[path].bytes;
          }
          done(error);
        });
        var store = tx.objectStore(STORE);
        for (var path in files) {
          var file = files[path];
          if (sameBytes(kept[path], file.bytes)) continue;
          store.put({ timestamp: file.stat.mtime, mode: file.stat.mode, contents: file.bytes }, path);
        }
        for (var gone in kept) if (!files[gone]) store.delete(gone);
      } catch (e) {
        // A write refused at once: none of this copy is kept.
        if (tx) tx.abort();
        done(e);
      }
    });
  }

  function copied(error) {
    copying = false;
    if (error) {
      var savedMeanwhile = dirty;
      dirty = true; // the next save, or leaving the page, tries again
      if (database) database.close(); // on a connection of its own, should this one be stuck
      database = null;
      failed(error);
      if (savedMeanwhile) copy(); // that save's try
      return;
    }
    if (failing) {
      failing = false;
      problems.push("The browser keeps the saved files again");
      Module["tapfallNoticeGone"]();
    }
    if (dirty) copy();
  }

  // Says a failed copy, once until one succeeds again.
  function failed(error) {
    if (failing) return;
    failing = true;
    var full = storageFull(error);
    problems.push(
      "The browser did not keep the saved files (" + (full ? "storage full: " : "") + describe(error) +
        "); the game keeps them in memory and the next save tries again"
    );
    Module["tapfallNotice"](
      full
        ? "存储空间已满，现在无法保存 · Storage full: the game cannot save in this browser right now"
        : "现在无法保存 · The game cannot save in this browser right now",
      true
    );
  }

  function copy() {
    if (refused || copying) return;
    dirty = false;
    copying = true;
    withTimeLimit(copyChanged, copied);
  }

  // After every save: a copy now, or right after the one under way.
  function persist() {
    if (refused) return;
    if (!askedToKeep) {
      // The browser may then keep the files when it runs short of room (docs/web.md).
      askedToKeep = true;
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    }
    dirty = true;
    copy();
  }

  // When the page is hidden or left: a copy only if something is not copied yet, so that a page
  // kept in the back/forward cache holds no transaction open (the next page's would wait on it).
  function persistIfChanged() {
    if (dirty) copy();
  }

  Module["tapfallPersist"] = persist;
  Module["tapfallStorageRefused"] = function () {
    return refused;
  };
  // The problems met since the last call, one line each, for the game's log.
  Module["tapfallTakeStorageProblems"] = function () {
    return problems.splice(0, problems.length).join("\n");
  };
  // True when everything saved so far is in IndexedDB (the browser tests wait for it).
  Module["tapfallSaved"] = function () {
    return !copying && !dirty;
  };
  // Another tab takes the game over: one last copy of what is not copied yet (when this tab is
  // asked to let go, not when the game was taken from it), then nothing more.
  Module["tapfallLastCopy"] = function (copyFirst, done) {
    var tried = !copyFirst;
    (function wait() {
      if (copying) return setTimeout(wait, 50);
      if (dirty && !refused && !tried) {
        tried = true;
        copy();
        return setTimeout(wait, 50);
      }
      refused = true;
      done();
    })();
  };

  // Moving the saves to another device (docs/web.md): the game's files as text, and an import
  // that the game checks and the page writes before the next start, when no game holds them.
  var IMPORTED = "tapfall-imported-saves";
  var MAX_IMPORT_CHARS = 1 << 20; // far beyond any store the game writes

  Module["tapfallExportSaves"] = function () {
    return Module.ccall("tapfall_export_saves", "string", [], []);
  };
  // "" when taken (the page then reloads with the imported files), else why it was refused.
  Module["tapfallImportSaves"] = function (text) {
    if (typeof text !== "string") return "the imported saves: expected the text of an export";
    if (text.length > MAX_IMPORT_CHARS)
      return "the imported saves: " + text.length + " characters, more than the " + MAX_IMPORT_CHARS + " an export can have";
    var checked = JSON.parse(Module.ccall("tapfall_check_saves", "string", ["string"], [text]));
    if (checked.problem) return checked.problem;
    try {
      sessionStorage.setItem(IMPORTED, JSON.stringify(checked));
    } catch (e) {
      return "the imported saves: the browser cannot hold them until the reload (" + describe(e) + ")";
    }
    location.reload();
    return "";
  };

  // Before the game reads its files: the ones an import left, written and copied at once.
  function writeImported() {
    var files = null;
    try {
      files = JSON.parse(sessionStorage.getItem(IMPORTED));
      sessionStorage.removeItem(IMPORTED);
    } catch (e) {}
    if (!files) return;
    FS.writeFile(FOLDER + "/preferences.json", files.preferences);
    if (files.save !== null) {
      var bytes = atob(files.save);
      FS.writeFile(FOLDER + "/GameInfo.dat", Uint8Array.from(bytes, function (c) { return c.charCodeAt(0); }));
    }
    problems.push("The imported saves replace the saved files");
    persist();
  }

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    FS.mkdir(FOLDER);
    addRunDependency("tapfall-saved-files");
    Module["tapfallOneTab"](function () {
      withTimeLimit(
        function (finish) {
          if (typeof indexedDB === "undefined") throw new Error("no IndexedDB");
          readAll(finish);
        },
        function (error, found) {
          if (error) {
            problems.push("The browser's storage cannot be read (" + describe(error) + ")");
            refuse();
          } else {
            restore(found);
          }
          writeImported();
          removeRunDependency("tapfall-saved-files");
        }
      );
    });
  });

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") persistIfChanged();
  });
  window.addEventListener("pagehide", persistIfChanged);
})();
