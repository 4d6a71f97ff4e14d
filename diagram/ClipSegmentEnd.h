#pragma once
// Where a segment crosses the border of a rectangle. (x1, y1) is the new point, (x2, y2) the
// previous one, firstInside whether the previous point lies inside. The output starts as the
// outside point and becomes the crossing when the two points lie on different sides; the
// result is whether the new point lies inside.

bool ClipSegmentEnd(double& outX, double& outY, double x1, double y1, double x2, double y2,
                    int left, int right, int top, int bottom, bool firstInside);
