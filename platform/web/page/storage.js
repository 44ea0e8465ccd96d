// The saved files in the browser (built into tapfall.js, ahead of the game): the folder /data
// lives in memory and is copied to and from the browser's IndexedDB (emscripten's IDBFS).
// It is read back before the game's first frame, written through after every save the game
// makes (Module.tapfallPersist, called by the game's data folder) and again when the page is
// hidden or left. Where the browser refuses its storage the game plays on with the files in
// memory, and the page says once that progress will not be kept.
(function () {
  var syncing = false; // a write to IndexedDB is under way
  var again = false; // and another was asked for meanwhile
  var refused = false;
  var problems = [];

  // Says once on screen that progress will not be kept; the game logs it as it starts (before
  // its first frame) or from the problems of a later copy.
  function refuse() {
    if (refused) return;
    refused = true;
    Module["tapfallNotice"]("进度不会被保存 · Progress will not be kept in this window");
  }

  function describe(error) {
    return String(error.message || error.errno || error);
  }

  function persist() {
    if (refused) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        problems.push("The browser did not keep the saved files: " + describe(error));
        refuse();
      }
      if (again) {
        again = false;
        persist();
      }
    });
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
    return !syncing && !again;
  };

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    FS.mkdir("/data");
    try {
      if (typeof indexedDB === "undefined") throw new Error("no IndexedDB");
      FS.mount(IDBFS, {}, "/data");
    } catch (e) {
      refuse();
      return;
    }
    addRunDependency("tapfall-saved-files");
    FS.syncfs(true, function (error) {
      if (error) refuse();
      removeRunDependency("tapfall-saved-files");
    });
  });

  function persistWhenHidden() {
    if (document.visibilityState === "hidden") persist();
  }
  document.addEventListener("visibilitychange", persistWhenHidden);
  window.addEventListener("pagehide", persist);
})();
