#include "vessora/desktop/message_font.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include "desktop_message_font.h"

namespace vessora {
namespace {

QFont* sharedFont = nullptr;

// A QFont must not outlive the application's font database, so the shared
// font goes with the application rather than at process exit.
void ReleaseSharedFont() {
  delete sharedFont;
  sharedFont = nullptr;
}

void SetSharedFont(const QFont& font) {
  if (sharedFont == nullptr) {
    sharedFont = new QFont(font);
    qAddPostRoutine(ReleaseSharedFont);
  } else {
    *sharedFont = font;
  }
}

}  // namespace

void InitializeMessageFont() {
  SetSharedFont(ReadDesktopMessageFont());
  QApplication::setFont(*sharedFont);
}

const QFont& SystemMessageFont() {
  if (sharedFont == nullptr) SetSharedFont(QApplication::font());
  return *sharedFont;
}

void ApplyMessageFont() {
  const QFont& font = SystemMessageFont();
  // Children without a font of their own follow their window through Qt's
  // font propagation; those with one (WA_SetFont) keep it.
  for (QWidget* window : QApplication::topLevelWidgets()) window->setFont(font);
}

}  // namespace vessora
