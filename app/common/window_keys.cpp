#include "common/window_keys.h"

#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QPushButton>

namespace vessora {

namespace {

// Whether `widget` edits text, where Enter means "this is what I typed".
bool IsTextField(const QWidget* widget) {
  if (widget == nullptr) return false;
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
      qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget))
    return true;
  const auto* box = qobject_cast<const QComboBox*>(widget);
  return box != nullptr && box->isEditable();
}

}  // namespace

bool TakeWindowKey(QWidget* window, const QObject* watched, const QKeyEvent* key, bool running,
                   QAbstractButton* abort, QPushButton* defaultButton) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier) return false;
  // Esc aborts a running extraction, as the abort button does.
  if (key->key() == Qt::Key_Escape && running) {
    if (abort->isEnabled()) abort->click();
    return true;
  }
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // A line edit confirms its text on Enter and then passes the key on to
  // its parents, where it would start a run: the field has it, the window
  // does not.
  QWidget* focus = QApplication::focusWidget();
  if (IsTextField(focus) && focus->window() == window) return watched != focus;
  // Enter presses the focused push or tool button ("..."), otherwise the
  // default button.
  QAbstractButton* target = qobject_cast<QPushButton*>(focus);
  if (target == nullptr) target = qobject_cast<QToolButton*>(focus);
  if (!target || target->window() != window) target = defaultButton;
  if (target->isEnabled() && target->isVisible()) target->click();
  return true;
}

}  // namespace vessora
