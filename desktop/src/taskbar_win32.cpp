// Taskbar progress through the shell's ITaskbarList3 (Windows 7 and later),
// which draws the state and the value on the button of a top-level window.
//
// The five states map to the shell's flags, which are bits:
//
//   state          flag                 value
//   none           TBPF_NOPROGRESS      0
//   indeterminate  TBPF_INDETERMINATE   1
//   normal         TBPF_NORMAL          2
//   error          TBPF_ERROR           4
//   paused         TBPF_PAUSED          8
//
// The desktop entry id that Linux docks need is of no use here: the shell
// finds the button by its window. Every call names the application's main
// window, looked up at the call, because Qt may replace a window's native
// handle during its life.

#include <windows.h>
#include <shobjidl.h>

#include <QGuiApplication>
#include <QString>
#include <QWindow>
#include <iterator>

#include "vessora/desktop/taskbar.h"

namespace vessora {
namespace {

constexpr TBPFLAG kFlags[] = {TBPF_NOPROGRESS, TBPF_INDETERMINATE, TBPF_NORMAL, TBPF_ERROR,
                              TBPF_PAUSED};

// Null while the module is not set up or the shell offers no ITaskbarList3.
ITaskbarList3* gTaskbar = nullptr;
// Whether the module's own CoInitializeEx must be balanced at tear-down.
bool gComInitialized = false;

// The window that owns the application's taskbar button: the first shown
// top-level window that is neither a dialog nor a tool window of another.
// Null when none is shown (the button then does not exist either).
HWND ButtonWindow() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && window->transientParent() == nullptr &&
        window->type() == Qt::Window && window->handle() != nullptr)
      return reinterpret_cast<HWND>(window->winId());
  }
  return nullptr;
}

}  // namespace

void InitializeTaskbar(const QString& /*desktopFileId*/) {
  if (gTaskbar != nullptr) return;
  // Qt has already put the UI thread into a single-threaded apartment (OLE
  // drag and drop needs one); this only adds a reference to it. A thread in
  // the multithreaded apartment answers RPC_E_CHANGED_MODE and is used as it is.
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  gComInitialized = SUCCEEDED(init);
  ITaskbarList3* taskbar = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                              IID_ITaskbarList3, reinterpret_cast<void**>(&taskbar))) ||
      taskbar == nullptr) {
    // Windows before 7, or a shell without the object: the module stays empty.
    if (gComInitialized) CoUninitialize();
    gComInitialized = false;
    return;
  }
  // Its result does not decide anything: a shell that refuses it refuses
  // the later calls too, and those failures are silent anyway.
  taskbar->HrInit();
  gTaskbar = taskbar;
}

void FinalizeTaskbar() {
  if (gTaskbar == nullptr) return;
  // The shell would otherwise keep drawing our last bar until the window goes.
  if (HWND window = ButtonWindow()) gTaskbar->SetProgressState(window, TBPF_NOPROGRESS);
  gTaskbar->Release();
  gTaskbar = nullptr;
  if (gComInitialized) CoUninitialize();
  gComInitialized = false;
}

void SetTaskbarProgressState(TTaskBarProgressState state) {
  if (gTaskbar == nullptr || static_cast<unsigned>(state) >= std::size(kFlags)) return;
  if (HWND window = ButtonWindow()) gTaskbar->SetProgressState(window, kFlags[state]);
}

void SetTaskbarProgressValue(std::uint64_t completed, std::uint64_t total) {
  if (gTaskbar == nullptr) return;
  HWND window = ButtonWindow();
  if (window == nullptr) return;
  // The shell takes the pair as it is; the module's rules for an empty total
  // and for an overrun are applied here.
  if (total == 0)
    gTaskbar->SetProgressValue(window, 0, 1);
  else
    gTaskbar->SetProgressValue(window, completed > total ? total : completed, total);
}

}  // namespace vessora
