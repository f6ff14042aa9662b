#include "vessora/auxwindows/about.h"

#include <QCoreApplication>
#include <QStringList>

namespace vessora {

QString AboutText() {
  const QStringList lines{
      QCoreApplication::translate("About", "Changes since Vessora 1.6.4.1:"),
      QString(),
      QCoreApplication::translate("About", "+ added .ogm chapter extraction"),
      QCoreApplication::translate("About", "+ added command-line support"),
      QCoreApplication::translate("About", "+ added a progress indicator"),
      QCoreApplication::translate("About", "+ added process control"),
      QCoreApplication::translate("About", "+ added chapter extraction"),
      QCoreApplication::translate("About", "+ added language ID display"),
      QString(),
      QCoreApplication::translate("About", "Licence: GPL-3.0-or-later (GNU General Public License, version 3 or later)"),
      QCoreApplication::translate("About", "The Vessora contributors"),
  };
  return lines.join(QLatin1Char('\n'));
}

}  // namespace vessora
