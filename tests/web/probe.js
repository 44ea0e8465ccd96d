// Put first in the page by the test server (serve.mjs), in every engine alike: keeps the page's
// console lines for the test to read, and reports every problem — an uncaught error, a file
// that did not load, a console error, a refusal by the page's Content-Security-Policy — to the
// server, where a navigation or a reload cannot lose it.
(function () {
  "use strict";
  var probe = (window.tapfallProbe = { lines: [], problems: [] });
  function report(text) {
    probe.problems.push(text);
    navigator.sendBeacon("/tapfall-probe", location.pathname + location.search + ": " + text);
  }
  ["log", "info", "warn", "error"].forEach(function (level) {
    var write = console[level];
    console[level] = function () {
      var text = Array.prototype.map.call(arguments, String).join(" ");
      probe.lines.push(text);
      if (level === "error") report("console error: " + text);
      return write.apply(console, arguments);
    };
  });
  window.addEventListener(
    "error",
    function (e) {
      if (e instanceof ErrorEvent) report(e.message + " (" + e.filename + ":" + e.lineno + ")");
      else report("not loaded: " + (e.target.src || e.target.href || e.target.tagName));
    },
    true,
  );
  window.addEventListener("unhandledrejection", function (e) {
    report("unhandled rejection: " + e.reason);
  });
  document.addEventListener("securitypolicyviolation", function (e) {
    report("Content-Security-Policy refused " + (e.blockedURI || "inline code") + " (" +
      e.violatedDirective + ", " + e.sourceFile + ":" + e.lineNumber + ")");
  });
})();
