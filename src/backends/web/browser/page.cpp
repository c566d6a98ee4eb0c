#include "backends/web/browser/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <string>

#include "backends/web/web.h"
#include "platform/log.h"

namespace sv::web::page {

namespace {

EM_JS(void, sv_trap_back, (), {
  Module.svBackPresses = 0;
  var trap = function() { history.pushState({starveil: true}, ""); };
  if (!(history.state && history.state.starveil)) trap();
  window.addEventListener("popstate", function() {
    if (Module.svEnded) return;  // the game is over: back leaves the page as usual
    Module.svBackPresses++;
    trap();
  });
});

EM_JS(int, sv_take_back, (), {
  var n = Module.svBackPresses | 0;
  Module.svBackPresses = 0;
  return n;
});

// A tap is a touchend or pointerup to the browser, not a touchstart: only
// those may start sound. Every context OpenAL made is resumed; the listeners
// stay, for browsers that suspend sound again (a phone call on iOS).
EM_JS(void, sv_resume_sound_on_tap, (), {
  var resume = function() {
    if (Module.svSoundSuspended) return;
    for (var id in AL.contexts) {
      var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (ac && ac.state !== "running" && ac.state !== "closed") ac.resume();
    }
  };
  ["touchend", "pointerup", "mousedown", "keydown", "click"].forEach(function(k) {
    window.addEventListener(k, resume, true);
  });
});

EM_JS(void, sv_suspend_sound, (int suspended), {
  Module.svSoundSuspended = !!suspended;
  for (var id in AL.contexts) {
    var ac = AL.contexts[id] && AL.contexts[id].audioCtx;
    if (!ac) continue;
    if (suspended && ac.state === "running") ac.suspend();
    // (Only once the player has touched the page: before that it could not start anyway.)
    if (!suspended && ac.state === "suspended" && (!navigator.userActivation || navigator.userActivation.hasBeenActive))
      ac.resume();
  }
});

EM_JS(void, sv_vibrate, (int ms), {
  try {
    if (navigator.vibrate) navigator.vibrate(ms);
  } catch (e) {
  }
});

EM_JS(void, sv_canvas_box, (double* out), {
  var c = Module.canvas || document.getElementById("canvas");
  var r = c.getBoundingClientRect();
  HEAPF64[out >> 3] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});

// The game is over: the browser's back works as usual again. Our extra
// history entry goes, so the next back leaves the page.
EM_JS(void, sv_mark_ended, (), {
  Module.svEnded = true;
  if (history.state && history.state.starveil) history.back();
});

EM_JS(void, sv_page_call, (const char* name, const char* arg), {
  var f = Module[UTF8ToString(name)];
  if (typeof f === "function") f(arg ? UTF8ToString(arg) : undefined);
});

EM_JS(void, sv_show_scene, (const char* name), {
  Module.svScene = UTF8ToString(name);
  Module.svSceneSince = performance.now();
});

// When the first frame was drawn, since the navigation began (for measuring).
EM_JS(void, sv_mark_shown, (), {
  Module.svFirstFrame = performance.now();
});

EM_JS(void, sv_show_report, (const char* json), {
  Module.svReport = UTF8ToString(json);
});

// A copy the caller frees.
EM_JS(char*, sv_page_query, (), {
  var q = location.search;  // the game drops its "?"
  var n = lengthBytesUTF8(q) + 1;
  var p = _malloc(n);
  stringToUTF8(q, p, n);
  return p;
});

}  // namespace

void ShowScene(const char* name) { sv_show_scene(name); }
void TrapBackButton() { sv_trap_back(); }
int TakeBackPresses() { return sv_take_back(); }
void ResumeSoundOnFirstTap() { sv_resume_sound_on_tap(); }
void SuspendSound(bool suspended) { sv_suspend_sound(suspended ? 1 : 0); }
void Vibrate(int milliseconds) { sv_vibrate(milliseconds); }

CanvasBox CanvasOnPage() {
  double box[4] = {0, 0, 0, 0};
  sv_canvas_box(box);
  return {box[0], box[1], box[2], box[3]};
}

double DevicePixelRatio() { return emscripten_get_device_pixel_ratio(); }

void GameShown() {
  sv_mark_shown();
  sv_page_call("onGameShown", nullptr);
}
void GameEnded() {
  sv_mark_ended();
  sv_page_call("onGameEnded", nullptr);
}
void Failed(const char* message) { sv_page_call("onGameFailed", message); }
void ShowReport(const char* json) { sv_show_report(json); }
void Notice(const char* line) { sv_page_call("onGameNotice", line); }

std::string Query() {
  char* q = sv_page_query();
  std::string s = q ? q : "";
  std::free(q);
  return s;
}

}  // namespace sv::web::page

namespace sv {

void TellOnPage(const std::string& line) {
  Log::Line(line);
  web::page::Notice(line.c_str());
}

}  // namespace sv
