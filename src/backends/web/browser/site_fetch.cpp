// A file of the page's own site, fetched before the game starts (a replay
// named by the page's address). The browser answers later, from its event
// loop: the answer comes back through sv_site_fetched.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "backends/web/web.h"

namespace sv {

namespace {

// The path is resolved against the page and must stay on its origin; a
// redirect is refused rather than followed, so the file is the one named.
// Whatever happens, the answer goes back exactly once: bytes, or why not.
EM_JS(void, sv_fetch_site_file, (const char* path, double mostBytes, void* request), {
  var answer = function(ok, bytes) {
    var p = _malloc(bytes.length || 1);
    HEAPU8.set(bytes, p);
    try {
      Module["_sv_site_fetched"](request, ok ? 1 : 0, p, bytes.length);
    } catch (e) {
      if (e !== "unwind") throw e;  // the game's frames were handed to the browser: not a failure
    }
  };
  var text = UTF8ToString(path);
  var too = function(n) { return n > mostBytes ? "it is larger than " + mostBytes + " bytes" : ""; };
  new Promise(function(ok) {
    var url = new URL(text, document.baseURI);
    if (url.origin !== location.origin) throw new Error("it is not on this site");
    ok(fetch(url.href, {credentials: "same-origin", redirect: "error", cache: "no-cache"}));
  }).then(function(r) {
    if (!r.ok) throw new Error("the site answered " + r.status + (r.statusText ? " " + r.statusText : ""));
    var large = too(Number(r.headers.get("Content-Length")) || 0);
    if (large) throw new Error(large);
    return r.arrayBuffer();
  }).then(function(b) {
    var large = too(b.byteLength);
    if (large) throw new Error(large);
    return {ok: true, bytes: new Uint8Array(b)};
  }).catch(function(e) {
    // fetch says only "Failed to fetch" for the network, a refused redirect and the like.
    var why = e instanceof TypeError ? "it could not be fetched (" + e.message + ")" : e.message;
    return {ok: false, bytes: new TextEncoder().encode(why)};
  }).then(function(r) { answer(r.ok, r.bytes); });
});

struct Request {
  FetchedFn done;
};

}  // namespace

void FetchFromSite(const std::string& path, size_t mostBytes, FetchedFn done) {
  auto* request = new Request{std::move(done)};  // until the browser answers
  sv_fetch_site_file(path.c_str(), static_cast<double>(mostBytes), request);
}

}  // namespace sv

extern "C" EMSCRIPTEN_KEEPALIVE void sv_site_fetched(void* request, int ok, char* bytes, int size) {
  std::unique_ptr<sv::Request> r(static_cast<sv::Request*>(request));
  std::string data(bytes, static_cast<size_t>(size));
  std::free(bytes);
  // The answer may start the game, whose frames are handed to the browser
  // then: nothing of this call runs after it.
  sv::FetchedFn done = std::move(r->done);
  r.reset();
  done(ok != 0, std::move(data));
}
