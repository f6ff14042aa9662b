#pragma once

#include <QString>

namespace vessora {

// The text of the about box: the nine lines of the changes summary (the
// second and the last of them empty), then the credits: the licence line
// and the authors. Lines are separated by "\n" so that a QMessageBox shows
// each on its own line; there is no line break after the last one.
QString AboutText();

}  // namespace vessora
