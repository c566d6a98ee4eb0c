// Whether this build has threads: the browser build without pthreads has none.
#pragma once

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define SV_SYNTH_THREADS 1
#endif
