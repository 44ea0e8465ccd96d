// Chromium as a phone through playwright-core (phone.mjs): real touches, offline at will.
import { launch } from "../phone.mjs";

export const name = "Chromium";

export async function open(profile) {
  const { context, page, lines } = await launch(profile);
  return {
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    touchscreen: page.touchscreen,
    screenshot: () => page.screenshot(),
    lines: () => lines,
    offline: (on) => context.setOffline(on),
    close: () => context.close(),
  };
}
