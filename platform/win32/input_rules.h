// When input ends a full-screen saver. Free of Windows headers so that it can be tested anywhere.
#pragma once

namespace gw {

// Pixels of horizontal plus vertical movement that a resting hand may make without waking the
// screen.
constexpr int MouseSlack = 4;

// Whether the cursor at (x, y) lies too far from where it was when the saver appeared.
bool CursorMovedTooFar(int startX, int startY, int x, int y);

}  // namespace gw
