// One game per browser profile (built into tapfall.js, ahead of the game), as the desktop allows
// one game per data folder: two tabs playing on one profile would copy their saves over each
// other's. The tab that plays holds the Web Lock "tapfall-game" (or, in a browser without Web
// Locks, a mark in localStorage that it renews every second). A second tab does not read the
// saves: it says that the game is open in another tab and offers to play here. Playing here
// asks the first tab to let go; that tab stops its game, makes its last copy to IndexedDB,
// lets go and says it was taken over; only then does the second tab read the saves and start.
// A first tab that does not let go within a few seconds (frozen in the background) has the
// lock taken from it, and copies nothing after.
(function () {
  var LOCK = "tapfall-game";
  var TAKE_OVER = "tapfall-take-over"; // written by a tab that takes the game over
  var PLAYING = "tapfall-playing"; // without Web Locks: { tab, time } of the tab that plays
  var BEAT_MS = 1000;
  var WAIT_MS = 5000; // for the tab that plays to let go before the game is taken from it
  var SETTLE_MS = 1500; // for the page this one replaces to let go
  var me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var letGo = null; // ends this tab's hold, while it holds the game
  var leaving = false;

  function stored(key) {
    try {
      return localStorage.getItem(key);
    } catch (e) {
      return null; // no localStorage: no guard, the game plays
    }
  }
  function store(key, value) {
    try {
      if (value === null) localStorage.removeItem(key);
      else localStorage.setItem(key, value);
    } catch (e) {}
  }

  function holdWithLocks(options, held, missed) {
    navigator.locks
      .request(LOCK, options, function (lock) {
        if (!lock) return missed();
        letGo = function () {
          letGo = null;
          release();
        };
        var release;
        held();
        return new Promise(function (resolve) {
          release = resolve;
        });
      })
      .catch(function () {
        leave(false); // taken from this tab
      });
  }

  function playingElsewhere() {
    var playing = null;
    try {
      playing = JSON.parse(stored(PLAYING));
    } catch (e) {}
    return !!playing && playing.tab !== me && Date.now() - playing.time < 3 * BEAT_MS;
  }

  function holdWithMark(held) {
    function beat() {
      if (playingElsewhere()) return leave(false); // taken from this tab
      store(PLAYING, JSON.stringify({ tab: me, time: Date.now() }));
    }
    var timer = setInterval(beat, BEAT_MS);
    letGo = function () {
      letGo = null;
      clearInterval(timer);
      if (!playingElsewhere()) store(PLAYING, null);
    };
    beat();
    held();
  }

  // Holds the game if no other tab does (or, forced, even if one does).
  function tryHold(force, held, missed) {
    if (navigator.locks) holdWithLocks(force ? { steal: true } : { ifAvailable: true }, held, missed);
    else if (!force && playingElsewhere()) missed();
    else holdWithMark(held);
  }

  function takeOver(held) {
    store(TAKE_OVER, me + " " + Date.now());
    var since = Date.now();
    (function attempt() {
      tryHold(Date.now() - since > WAIT_MS, held, function () {
        setTimeout(attempt, 200);
      });
    })();
  }

  // This tab's game stops: asked to (`orderly`: its last copy first), or it was taken from it.
  function leave(orderly) {
    if (leaving) return;
    leaving = true;
    if (Module["pauseMainLoop"]) Module["pauseMainLoop"]();
    Module["tapfallLastCopy"](orderly, function () {
      if (letGo) letGo();
      Module["tapfallShowTakenOver"]();
    });
  }

  // Calls start() once this tab holds the game, after the player chose to play here if another
  // tab held it. The page this one replaces in the same tab (a reload, a link within the site)
  // lets go as it leaves, which the browser may finish a moment after this page asks: only a
  // hold still missed after that moment is another tab's.
  Module["tapfallOneTab"] = function (start) {
    var since = Date.now();
    (function attempt() {
      tryHold(false, start, function () {
        if (Date.now() - since < SETTLE_MS) return setTimeout(attempt, 100);
        Module["tapfallShowOpenElsewhere"](function () {
          takeOver(start);
        });
      });
    })();
  };

  window.addEventListener("storage", function (e) {
    if (e.key === TAKE_OVER && e.newValue && letGo) leave(true);
  });
  // A page left for another holds nothing while it is kept in the back/forward cache; if it is
  // shown again, it starts again from the saves, which another tab may have changed meanwhile.
  window.addEventListener("pagehide", function () {
    if (letGo) letGo();
  });
  window.addEventListener("pageshow", function (e) {
    if (e.persisted) location.reload();
  });
})();
