#pragma once
// Drawing a movie's current frame into one of our offscreen worlds, with an
// optional mask of its non-white pixels. Kept beside publishing because the
// media layer deals in standard types only and the worlds belong to core.
#include "core/offscreen.h"
#include "platform/media/qt_movie.h"

// Draws the frame into the world, over what is there: in the box when
// given (world coordinates), else at the movie's size at (0, 0); pixels
// outside the world are left out. With a mask world, each of its pixels
// becomes 0 where the world's pixel is opaque white and 255 elsewhere (a
// 32-bit mask gets the value in all four bytes, an 8-bit one in its byte).
// False when there is no world with pixels or the frame cannot be drawn.
bool DrawToGWorld(QtMovie& movie, GWorld* world, const QtMovieRect* box, GWorld* mask);
