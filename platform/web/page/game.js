// The page around the game: checks that the browser can run it, shows the download's progress,
// hands the address's query to the game as flags, lets the sound start with the first tap,
// shows the game's messages, and registers the service worker that keeps the game offline.
(function () {
  "use strict";
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");

  // Puts a message in place of the game, with a button when `action` is given ({ label, run }).
  function show(text, action) {
    loading.hidden = true;
    var box = document.getElementById("message");
    document.getElementById("message-text").textContent = text;
    var old = box.querySelector("button");
    if (old) old.remove();
    if (action) {
      var button = document.createElement("button");
      button.textContent = action.label;
      button.style.cssText = "padding: 10px 18px; border: 0; border-radius: 10px; font: inherit";
      button.onclick = function () {
        box.hidden = true;
        loading.hidden = false;
        action.run();
      };
      box.appendChild(button);
    }
    box.hidden = false;
  }

  // A line over the game: for a few seconds, or until noticeGone() when `lasting`.
  var noticeFades = 0;
  function notice(text, lasting) {
    var box = document.getElementById("notice");
    box.textContent = text;
    box.hidden = false;
    box.style.opacity = "1";
    clearTimeout(noticeFades);
    if (!lasting) noticeFades = setTimeout(noticeGone, 6000);
  }
  function noticeGone() {
    document.getElementById("notice").style.opacity = "0";
  }

  function webglWorks() {
    try {
      var probe = document.createElement("canvas");
      return !!(probe.getContext("webgl") || probe.getContext("experimental-webgl"));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== "object") {
    show("这个浏览器不能运行游戏（缺少 WebAssembly）· This browser cannot run the game: it has no WebAssembly.");
    return;
  }
  if (!webglWorks()) {
    show("这个浏览器不能显示游戏（缺少 WebGL）· This browser cannot draw the game: it has no WebGL.");
    return;
  }

  // ?scene=Arcade&seed=3 becomes --scene Arcade --seed 3.
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push("--" + key, value);
  });

  // Phone browsers let sound play only after a gesture that ends (a tap's touchend, a click,
  // a key), not on touchstart; the sound stops while the tab is hidden.
  var heard = false;
  function audioContext() {
    return window.Module.SDL2 && window.Module.SDL2.audioContext;
  }
  function unlockSound() {
    heard = true;
    var context = audioContext();
    if (context && context.state !== "running" && !document.hidden) context.resume();
  }
  ["touchend", "pointerup", "click", "keydown"].forEach(function (type) {
    document.addEventListener(type, unlockSound, true);
  });
  document.addEventListener("visibilitychange", function () {
    var context = audioContext();
    if (!context) return;
    if (document.hidden) context.suspend();
    else if (heard) context.resume();
  });
  // A long press opens no menu over the game.
  canvas.addEventListener("contextmenu", function (e) {
    e.preventDefault();
  });

  var started = false;
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      // The game's log goes to the standard error; an error line of the game is a warning here,
      // the browser's own errors are the console's errors.
      console.warn(text);
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) progress.style.width = (100 * Number(m[1])) / Number(m[2]) + "%";
    },
    onRuntimeInitialized: function () {
      started = true;
      progress.style.width = "100%";
      requestAnimationFrame(function () {
        loading.hidden = true;
      });
    },
    onAbort: function (what) {
      show("游戏出错了 · The game stopped with an error: " + what);
    },
    tapfallNotice: notice,
    tapfallNoticeGone: noticeGone,
    // Another tab plays the game on this browser profile (page/one_tab.js).
    tapfallShowOpenElsewhere: function (playHere) {
      show("游戏已在另一个标签页中打开 · The game is open in another tab.", {
        label: "在这里玩 · Play here",
        run: playHere,
      });
    },
    tapfallShowTakenOver: function () {
      var context = audioContext();
      if (context) context.suspend();
      show("游戏已在另一个标签页中继续 · The game went on in another tab. Reload the page to play here.");
    },
    // A recorded session: the button downloads the recording so far.
    tapfallOfferRecording: function (name) {
      var button = document.getElementById("save-recording");
      button.hidden = false;
      button.onclick = function () {
        window.Module.tapfallDownload(name, window.Module.ccall("tapfall_recording", "string", [], []));
      };
    },
    tapfallDownload: function (name, text) {
      var link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([text], { type: "application/json" }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () {
        URL.revokeObjectURL(link.href);
      }, 1000);
    },
    // The time from the navigation to the first frame drawn, in milliseconds.
    tapfallFirstFrame: function () {
      window.tapfallFirstFrameMs = performance.now();
    },
    tapfallShowEnded: function () {
      show("游戏已结束，刷新页面再玩一次 · The game has ended. Reload the page to play again.");
    },
    tapfallShowFailure: function (why) {
      show("游戏无法开始 · The game could not start. " + why);
    },
    tapfallNetworkState: function () {
      if (!navigator.onLine) return 0;
      var connection = navigator.connection;
      return connection && connection.type === "cellular" ? 1 : 2;
    },
  };

  var script = document.createElement("script");
  script.src = "tapfall.js";
  script.onerror = function () {
    show("游戏文件下载失败 · The game's files could not be downloaded. Check the connection and reload.");
  };
  document.body.appendChild(script);

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.warn("No offline copy of the game: " + e);
      });
    });
  }
  window.tapfallStarted = function () {
    return started;
  };
})();
