#pragma once

namespace forms {

// Debian has two sets of files for the family Liberation Serif, the design's
// metric twin of Times New Roman: the 2.x ones (fonts-liberation2), which
// cover Hebrew and Arabic names and which the designs were measured with,
// and the older 1.x ones (fonts-liberation), which many desktops install
// beside them. Both give the same family and styles, and the font system
// takes either, style by style. Where both are installed, this keeps the
// older files out of the program's font system, so that every style comes
// from the newer ones. To be run before the toolkit first lists the fonts.
// With fontconfig alone (metric_faces_x11.cpp); elsewhere it does nothing
// (metric_faces_none.cpp).
void KeepNewestMetricFaces();

}  // namespace forms
