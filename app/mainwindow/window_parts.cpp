#include "window_parts.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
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
  line.openFolder->setText(QCoreApplication::translate("TfrmMain", "<a href=\"folder\">Open the output folder</a>"));
  line.openFolder->setAccessibleName(QCoreApplication::translate("TfrmMain", "Open the output folder"));
  line.openFolder->setTextInteractionFlags(Qt::LinksAccessibleByKeyboard |
                                           Qt::LinksAccessibleByMouse);
  line.openFolder->hide();
  bar->addWidget(line.openFolder);
  line.progress = new QProgressBar(bar);
  line.progress->setObjectName(QStringLiteral("ProgressBar"));
  line.progress->setAccessibleName(QCoreApplication::translate("TfrmMain", "Extraction progress"));
  line.progress->setRange(0, 100);
  line.progress->setMaximumWidth(120);
  line.progress->hide();
  bar->addPermanentWidget(line.progress);
  return line;
}

void BindButtonsToActions(QWidget* window,
                          std::initializer_list<std::pair<QAbstractButton*, QAction*>> bound) {
  for (auto [button, action] : bound) {
    const auto showToolTip = [button, action] {
      button->setToolTip(QStringLiteral("%1 (%2)").arg(
          action->toolTip(), action->shortcut().toString(QKeySequence::NativeText)));
    };
    showToolTip();
    // The action's words change with the language (retranslateUi sets them
    // anew): the button's tooltip follows.
    QObject::connect(action, &QAction::changed, button, showToolTip);
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    window->addAction(action);
  }
}

void AddDigitShortcuts(QWidget* window, const std::function<void(int)>& toggle) {
  for (int digit = 1; digit <= 9; ++digit) {
    auto* action = new QAction(window);
    action->setObjectName(QStringLiteral("atnToggleLine%1").arg(digit));
    action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + digit)));
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [toggle, digit] { toggle(digit); });
    window->addAction(action);
  }
}

void ShowAsFormLabels(std::initializer_list<QLineEdit*> edits) {
  for (QLineEdit* edit : edits) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
  }
}

}  // namespace vessora
