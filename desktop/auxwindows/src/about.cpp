#include "vessora/auxwindows/about.h"

#include <QStringList>

namespace vessora {

QString AboutText() {
  const QStringList lines{
      QStringLiteral("Vessora 1.6.4.1版后续更新概要:"),
      QString(),
      QStringLiteral("+ 增加了 .ogm章节提取"),
      QStringLiteral("+ 增加了 命令行支持"),
      QStringLiteral("+ 增加了 进度指示器"),
      QStringLiteral("+ 增加了 过程控制"),
      QStringLiteral("+ 增加了 章节提取"),
      QStringLiteral("+ 增加了 语言-ID显示"),
      QString(),
      QStringLiteral("许可证: GPL-3.0-or-later (GNU 通用公共许可证第 3 版或更新版本)"),
      QStringLiteral("Vessora 开发者 (the Vessora contributors)"),
  };
  return lines.join(QLatin1Char('\n'));
}

}  // namespace vessora
