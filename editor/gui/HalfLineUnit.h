#pragma once
// The half-line unit on which every editor line is built: half of a text line that is 1.15
// character heights high, at a zoom. Computed in hundredths so that an exact product such as
// 20 x 1.15 = 23 is never truncated to 22 through the binary value of 1.15.

// trunc((charHeight x 1.15 x zoom + 1) / 2), at least 1.
int HalfLineUnit(int charHeight, double zoom = 1.0);
