#include "platform/web_platform.h"

#include <emscripten.h>

#include <cstdio>

namespace pf {

namespace {

// The page's side: its canvas, a queue of input events the game takes in at its waits,
// and the page's record of frames (window.pixelfront) for the player's console and tests.
// Events are [kind, a, b, c]: 1 key down (code), 2 key up (code), 3 pointer (x, y),
// 4 button down (button, x, y), 5 button up (button, x, y), 6 wheel (steps), 7 focus lost.
EM_JS(void, pf_web_open, (), {
  if (Module.pf) return;
  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage") || canvas.parentElement;
  const pf = {canvas : canvas, stage : stage, ctx : canvas.getContext("2d", {alpha : false}), events : [],
              image : null, wheelRest : 0};
  Module.pf = pf;

  // Letters follow the keyboard's layout, as on the desktop; digits and the rest their key.
  const named = {Backspace : 8, Enter : 13, NumpadEnter : 13, Escape : 27, Space : 32, ArrowLeft : 37,
                 ArrowUp : 38, ArrowRight : 39, ArrowDown : 40, Delete : 46};
  const gameKey = function(e) {
    if (e.key && e.key.length == 1 && /[a-z]/i.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
    if (named[e.code] !== undefined) return named[e.code];
    let m = /^(?:Digit|Numpad)([0-9])$/.exec(e.code);
    if (m) return 48 + Number(m[1]);
    m = /^Key([A-Z])$/.exec(e.code);
    return m ? m[1].charCodeAt(0) : -1;
  };
  const gameButton = function(e) { return e.button == 0 ? 1 : e.button == 2 ? 2 : e.button == 1 ? 3 : 0; };
  const at = function(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * 800 / Math.max(1, r.width));
    const y = Math.floor((e.clientY - r.top) * 600 / Math.max(1, r.height));
    return [ Math.min(799, Math.max(0, x)), Math.min(599, Math.max(0, y)) ];
  };
  window.addEventListener("keydown", function(e) {
    const code = gameKey(e);
    // Browser shortcuts (Ctrl+R, Ctrl+Shift+I, ...) stay the browser's.
    if (code < 0 || e.ctrlKey || e.metaKey || e.altKey) return;
    e.preventDefault();
    pf.events.push([ 1, code, 0, 0 ]);
  });
  window.addEventListener("keyup", function(e) {
    const code = gameKey(e);
    if (code >= 0) pf.events.push([ 2, code, 0, 0 ]);
  });
  // Over the black around the picture the pointer is on the picture's nearest edge, and
  // buttons and the wheel work there too, as in the desktop's window.
  window.addEventListener("mousemove", function(e) {
    const p = at(e);
    pf.events.push([ 3, p[0], p[1], 0 ]);
  });
  stage.addEventListener("mousedown", function(e) {
    e.preventDefault();  // no autoscroll on the middle button, no text selection
    canvas.focus();
    const p = at(e);
    pf.events.push([ 4, gameButton(e), p[0], p[1] ]);
  });
  window.addEventListener("mouseup", function(e) {
    const p = at(e);
    pf.events.push([ 5, gameButton(e), p[0], p[1] ]);
  });
  stage.addEventListener("contextmenu", function(e) { e.preventDefault(); });
  stage.addEventListener("wheel", function(e) {
    e.preventDefault();
    // One step a notch of a mouse wheel; a touchpad's small deltas add up to steps.
    const px = e.deltaMode == 1 ? e.deltaY * 40 : e.deltaMode == 2 ? e.deltaY * 800 : e.deltaY;
    pf.wheelRest -= px;
    let steps = Math.trunc(pf.wheelRest / 100);
    if (steps == 0 && Math.abs(px) >= 50) steps = px < 0 ? 1 : -1;
    pf.wheelRest = steps == 0 ? pf.wheelRest : 0;
    if (steps != 0) pf.events.push([ 6, steps, 0, 0 ]);
  }, {passive : false});
  window.addEventListener("blur", function() { pf.events.push([ 7, 0, 0, 0 ]); });

  // The largest whole factor of device pixels that fits, so every game pixel is a square
  // of equal screen pixels; a page smaller than the picture gets it smoothed down.
  const fit = function() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement != null;
    const w = (full ? window.screen.width : window.innerWidth) * ratio;
    const h = (full ? window.screen.height : window.innerHeight) * ratio;
    const whole = Math.floor(Math.min(w / 800, h / 600));
    const scale = whole >= 1 ? whole : Math.min(w / 800, h / 600);
    canvas.style.width = (800 * scale / ratio) + "px";
    canvas.style.height = (600 * scale / ratio) + "px";
    canvas.style.imageRendering = whole >= 1 ? "pixelated" : "auto";
  };
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  fit();

  const stats = {frames : 0, composeMs : 0, composeMaxMs : 0, presentMs : 0, presentMaxMs : 0,
                 longestFrameMs : 0, lastAt : 0};
  pf.stats = stats;
  pf.turn = null;
  const rounded = function(v) { return Math.round(v * 100) / 100; };
  window.pixelfront = {
    // Frames presented so far and what they cost.
    frames : function() {
      const n = Math.max(1, stats.frames);
      return {frames : stats.frames, composeAvgMs : rounded(stats.composeMs / n),
              composeMaxMs : rounded(stats.composeMaxMs), presentAvgMs : rounded(stats.presentMs / n),
              presentMaxMs : rounded(stats.presentMaxMs), longestFrameMs : rounded(stats.longestFrameMs)};
    },
    // One entry for each computer's turn played.
    turns : [],
  };
  pf.rounded = rounded;
});

EM_JS(int, pf_web_next_event, (int* out), {
  const e = Module.pf.events.shift();
  if (!e) return 0;
  for (let i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = e[i] | 0;
  return 1;
});

EM_JS(void, pf_web_present, (const uint32_t* rgba), {
  const pf = Module.pf;
  if (!pf.image) pf.image = new ImageData(800, 600);
  pf.image.data.set(HEAPU8.subarray(rgba, rgba + 800 * 600 * 4));
  pf.ctx.putImageData(pf.image, 0, 0);
});

EM_JS(void, pf_web_note_frame, (double composeMs, double presentMs), {
  const s = Module.pf.stats;
  const now = performance.now();
  s.frames++;
  if (composeMs >= 0) {
    s.composeMs += composeMs;
    s.composeMaxMs = Math.max(s.composeMaxMs, composeMs);
  }
  s.presentMs += presentMs;
  s.presentMaxMs = Math.max(s.presentMaxMs, presentMs);
  if (s.lastAt > 0) s.longestFrameMs = Math.max(s.longestFrameMs, now - s.lastAt);
  s.lastAt = now;
  const t = Module.pf.turn;
  if (t) {
    if (composeMs >= 0) t.composeMaxMs = Math.max(t.composeMaxMs, composeMs);
    if (t.lastAt > 0) t.longestFrameMs = Math.max(t.longestFrameMs, now - t.lastAt);
    t.lastAt = now;
  }
});

EM_JS(void, pf_web_computer_turn, (int playing), {
  const pf = Module.pf;
  const s = pf.stats;
  const now = performance.now();
  if (playing) {
    pf.turn = {startAt : now, frames : s.frames, composeMs : s.composeMs, presentMs : s.presentMs,
               composeMaxMs : 0, longestFrameMs : 0, lastAt : 0};
    return;
  }
  const t = pf.turn;
  if (!t) return;
  pf.turn = null;
  const frames = s.frames - t.frames;
  const ms = now - t.startAt;
  const n = Math.max(1, frames);
  window.pixelfront.turns.push({ms : pf.rounded(ms), frames : frames,
                                framesPerSecond : pf.rounded(ms > 0 ? frames * 1000 / ms : 0),
                                composeAvgMs : pf.rounded((s.composeMs - t.composeMs) / n),
                                composeMaxMs : pf.rounded(t.composeMaxMs),
                                presentAvgMs : pf.rounded((s.presentMs - t.presentMs) / n),
                                longestFrameMs : pf.rounded(t.longestFrameMs)});
});

EM_JS(void, pf_web_hide_pointer, (), { Module.pf.stage.style.cursor = "none"; });

EM_JS(void, pf_web_switch_full_screen, (), {
  // The page decides: after the browser's own way out (Escape) the next Z goes back in.
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(function() {});
  } else {
    Module.pf.stage.requestFullscreen().catch(function(e) { console.warn("pixelfront: no full screen: " + e); });
  }
});

EM_JS(void, pf_web_set_title, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(void, pf_web_show_message, (const char* text), {
  const line = document.getElementById("message");
  if (line) line.textContent = UTF8ToString(text);
});

// The folders of the program folder that hold the player's files and live in the
// browser's storage: the saved games of every scenario and the user folder.
EM_ASYNC_JS(int, pf_web_open_folder, (const char* packed, const char* game), {
  const pack = UTF8ToString(packed);
  const dir = UTF8ToString(game);
  let problem = "";
  FS.mkdir(dir);
  for (const name of["modules", "userstuff"]) {
    FS.mkdir(dir + "/" + name);
    FS.mount(IDBFS, {}, dir + "/" + name);
  }
  try {
    await new Promise(function(ok, fail) { FS.syncfs(true, function(e) { e ? fail(e) : ok(); }); });
  } catch (e) {
    problem = "cannot read the saved games kept in this browser (" + (e && e.message || e) + ")";
  }
  // The packed program files go over what was kept, as on the desktop every start repairs
  // the program folder: the saves are not among them and stay, and in the user folder only
  // missing files are put back. A file already the same is left alone, so the storage
  // keeps only what changed.
  const same = function(a, b) {
    if (a.length != b.length) return false;
    for (let i = 0; i < a.length; i++)
      if (a[i] != b[i]) return false;
    return true;
  };
  const copy = function(from, to, replace) {
    for (const name of FS.readdir(from)) {
      if (name == "." || name == "..") continue;
      const src = from + "/" + name, dst = to + "/" + name;
      if (FS.isDir(FS.stat(src).mode)) {
        if (!FS.analyzePath(dst).exists) FS.mkdir(dst);
        copy(src, dst, replace && dst != dir + "/userstuff");
        FS.rmdir(src);
      } else {
        const bytes = FS.readFile(src);
        const old = FS.analyzePath(dst).exists ? FS.readFile(dst) : null;
        if (!old || (replace && !same(old, bytes))) FS.writeFile(dst, bytes);
        FS.unlink(src);
      }
    }
  };
  copy(pack, dir, true);
  Module.pf_problem = problem;
  return lengthBytesUTF8(problem);
});

EM_ASYNC_JS(int, pf_web_keep_files, (), {
  let problem = "";
  try {
    await new Promise(function(ok, fail) { FS.syncfs(false, function(e) { e ? fail(e) : ok(); }); });
  } catch (e) {
    problem = String(e && e.message || e);
  }
  Module.pf_problem = problem;
  return lengthBytesUTF8(problem);
});

EM_JS(void, pf_web_take_problem, (char* out, int size), { stringToUTF8(Module.pf_problem, out, size); });

std::string TakeProblem(int length) {
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  pf_web_take_problem(text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

std::string WebPlatform::OpenProgramFolder() {
  const std::string folder(kProgramFolder);
  return TakeProblem(pf_web_open_folder(kPackedFolder, folder.substr(0, folder.size() - 1).c_str()));
}

void WebPlatform::ShowPageMessage(const std::string& text) { pf_web_show_message(text.c_str()); }

void WebPlatform::OpenScreen(bool) {
  // A page may go full screen only on the player's request (key Z), so it starts in the page.
  pf_web_open();
  rgba_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  nextFrameAt_ = 0;
  composeFrom_ = 0;
}

void WebPlatform::SwitchScreenMode(bool) { pf_web_switch_full_screen(); }

void WebPlatform::HidePointer() { pf_web_hide_pointer(); }

void WebPlatform::Present() {
  // 0xAARRGGBB words to the page's R,G,B,A bytes; the picture is opaque, as in the window.
  const uint32_t* from = Screen().Data();
  uint32_t* to = rgba_.data();
  for (size_t i = 0, n = rgba_.size(); i < n; ++i) {
    const uint32_t p = from[i];
    to[i] = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
  }
  pf_web_present(rgba_.data());
}

void WebPlatform::Yield(double ms) {
  emscripten_sleep(ms > 0 ? static_cast<unsigned>(ms) : 0);
  TakeEvents();
  composeFrom_ = emscripten_get_now();
}

void WebPlatform::ShowFrame() {
  const double start = emscripten_get_now();
  Present();
  const double presented = emscripten_get_now();
  pf_web_note_frame(composeFrom_ > 0 ? start - composeFrom_ : -1, presented - start);
  // 60 frames a second on a steady schedule; after a long stall start afresh.
  constexpr double kPeriod = 1000.0 / 60;
  if (nextFrameAt_ == 0 || presented > nextFrameAt_ + 4 * kPeriod) nextFrameAt_ = presented;
  nextFrameAt_ += kPeriod;
  Yield(nextFrameAt_ - presented);
}

void WebPlatform::PumpInput() { Yield(2); }

void WebPlatform::StepDelay(const DelayCounts& counts) {
  // No frame and no input meanwhile, as on the desktop; a pause under a millisecond is
  // timed here, a longer one is given to the browser.
  const double ms = static_cast<double>(StepDelayNanos(counts)) / 1e6;
  if (ms >= 1) {
    emscripten_sleep(static_cast<unsigned>(ms));
  } else {
    const double end = emscripten_get_now() + ms;
    while (emscripten_get_now() < end) {
    }
  }
  composeFrom_ = emscripten_get_now();
}

void WebPlatform::TakeEvents() {
  SettleButtons();
  int e[4];
  while (pf_web_next_event(e)) {
    switch (e[0]) {
      case 1: AddKeyPress(e[1]); SetKeyHeld(e[1], true); break;
      case 2: SetKeyHeld(e[1], false); break;
      case 3: SetPointer(e[1], e[2]); break;
      case 4:
      case 5:
        SetPointer(e[2], e[3]);
        if (e[1] != 0) SetButton(e[1], e[0] == 4);
        break;
      case 6: AddWheel(e[1]); break;
      case 7:
        // A button or key let go while the page had no focus would stay held for ever.
        for (int b = 1; b <= 3; ++b) SetButton(b, false);
        for (int k = 0; k <= 255; ++k) SetKeyHeld(k, false);
        break;
      default: break;
    }
  }
}

void WebPlatform::SetTitle(std::string_view title) { pf_web_set_title(std::string(title).c_str()); }

std::string WebPlatform::KeepWrittenFiles() {
  const std::string problem = TakeProblem(pf_web_keep_files());
  composeFrom_ = emscripten_get_now();  // the storage's time is not the frame's
  if (problem.empty()) return {};
  std::fprintf(stderr, "pixelfront: cannot keep the saved files in the browser: %s\n", problem.c_str());
  return "Cannot keep the save in this browser's storage (" + problem + "); it lasts until the page closes";
}

void WebPlatform::ComputerTurn(bool playing) { pf_web_computer_turn(playing ? 1 : 0); }

}  // namespace pf
