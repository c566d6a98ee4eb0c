// The game reads keys, never typed text, yet SDL opens an X input method for
// every program, and Xlib's local one loads the locale's whole table of
// compose sequences (about half a MiB on the heap for en_US.UTF-8 or
// C.UTF-8). Pointing XCOMPOSEFILE at an empty file, for this process only and
// before SDL starts, leaves that table empty; a value the player set is kept.
#pragma once

namespace sv::desktop {

// True when the game set XCOMPOSEFILE, false when the player's own is kept.
bool LeaveComposeTableEmpty();

}  // namespace sv::desktop
