// On Linux the desktop's "general" font (the one Qt's platform theme reads
// from the desktop settings) stands in for the Windows message font.

#include <QFontDatabase>

#include "desktop_message_font.h"

namespace vessora {

QFont ReadDesktopMessageFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

}  // namespace vessora
