#include "status_line.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace vessora {

StatusLine AddStatusLine(QStatusBar* bar) {
  StatusLine line;
  line.text = new QLabel(bar);
  line.text->setObjectName(QStringLiteral("StatusText"));
  line.text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(line.text, 1);
  line.openFolder = new QLabel(bar);
  line.openFolder->setObjectName(QStringLiteral("OpenFolderLink"));
  line.openFolder->setText(QStringLiteral("<a href=\"folder\">打开输出目录</a>"));
  line.openFolder->setAccessibleName(QStringLiteral("打开输出目录"));
  line.openFolder->setTextInteractionFlags(Qt::LinksAccessibleByKeyboard |
                                           Qt::LinksAccessibleByMouse);
  line.openFolder->hide();
  bar->addWidget(line.openFolder);
  line.progress = new QProgressBar(bar);
  line.progress->setObjectName(QStringLiteral("ProgressBar"));
  line.progress->setAccessibleName(QStringLiteral("提取进度"));
  line.progress->setRange(0, 100);
  line.progress->setMaximumWidth(120);
  line.progress->hide();
  bar->addPermanentWidget(line.progress);
  return line;
}

}  // namespace vessora
