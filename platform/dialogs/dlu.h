// Dialog layouts given in dialog units of an 8-point font, as the suite's
// dialogs are drawn: four horizontal units to six pixels, eight vertical
// ones to thirteen. Header only.
#pragma once

#include <QRect>

inline QRect Dlu(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8); }
