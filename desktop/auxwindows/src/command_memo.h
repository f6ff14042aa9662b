#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace vessora {

// The command list's text box. The box stores lines without their line
// ends; a copy of a selection (Ctrl+C, the context menu, the X11 primary
// selection) puts the platform's line end back between the lines, so that
// it matches what the copy button puts on the clipboard.
class TCommandMemo : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace vessora
