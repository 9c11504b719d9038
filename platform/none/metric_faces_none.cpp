#include "forms/metric_faces.h"

// Where the program brings the design's faces itself (the web), no other
// files of them can come in the way.

namespace forms {

void KeepNewestMetricFaces() {}

}  // namespace forms
