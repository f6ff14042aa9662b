// Windows: the files of processes that Explorer starts together, gathered
// in the first of them.
//
// The first process with one file creates a named mutex ("Local\", so one
// per session) and a message-only window of a class named after the same
// channel, served by a thread of its own, since the UI thread is still
// setting up (or busy opening its own file) when the others come. A later
// process finds the mutex there, looks for the window (waiting a moment for
// it to appear), and sends its absolute path as WM_COPYDATA; the window
// answers TRUE only while it gathers, and the sender ends only on TRUE.
// Anything that goes wrong leaves the sender to open its file itself, as
// if nobody gathered. When the gathering time is over, the mutex is closed
// and the window destroyed, so that the next start gathers for itself.

#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "vessora/desktop/file_handover.h"

namespace vessora {
namespace {

// Marks our WM_COPYDATA among those another program might send.
constexpr ULONG_PTR kCopyDataTag = 0x56534F46;  // "VSOF"
constexpr UINT_PTR kGatherTimer = 1;
// How long a sender looks for the window of a gatherer that has just
// started, and how long it waits for an answer.
constexpr auto kFindWindowFor = std::chrono::milliseconds(2000);
constexpr UINT kSendTimeoutMs = 2000;
// A path longer than this is nothing Windows can open.
constexpr DWORD kMaxPathBytes = 32768 * sizeof(wchar_t);

std::wstring Wide(const QString& text) { return text.toStdWString(); }

}  // namespace

struct FileHandover::Impl {
  std::wstring className;
  HANDLE mutex = nullptr;
  bool handedOver = false;
  std::thread thread;
  // Made and destroyed by `thread`; null before and after.
  std::atomic<HWND> window = nullptr;

  std::mutex lock;
  QStringList arrived;                            // guarded by `lock`
  bool gathering = false;                         // guarded by `lock`
  std::function<void(const QStringList&)> onFiles;  // UI thread only
  std::unique_ptr<QObject> postbox;               // lives in the UI thread

  // On the UI thread: hands what has arrived to the callback.
  void Flush() {
    QStringList files;
    {
      std::lock_guard<std::mutex> guard(lock);
      files.swap(arrived);
    }
    if (!files.isEmpty() && onFiles) onFiles(files);
  }

  LRESULT Receive(const COPYDATASTRUCT* data) {
    if (data == nullptr || data->dwData != kCopyDataTag || data->cbData == 0 ||
        data->cbData % sizeof(wchar_t) != 0 || data->cbData > kMaxPathBytes)
      return FALSE;
    const QString path = QString::fromWCharArray(static_cast<const wchar_t*>(data->lpData),
                                                 data->cbData / sizeof(wchar_t));
    std::lock_guard<std::mutex> guard(lock);
    if (!gathering) return FALSE;
    arrived << path;
    if (postbox)
      QMetaObject::invokeMethod(postbox.get(), [this] { Flush(); }, Qt::QueuedConnection);
    return TRUE;
  }

  // From either thread: takes no more files and lets the next start gather.
  void StopGathering() {
    HANDLE named = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock);
      gathering = false;
      std::swap(named, mutex);
    }
    if (named != nullptr) CloseHandle(named);
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
      case WM_COPYDATA:
        return self != nullptr ? self->Receive(reinterpret_cast<const COPYDATASTRUCT*>(lParam))
                               : FALSE;
      case WM_TIMER:
      case WM_CLOSE:
        // The gathering time is over, or the program ends.
        KillTimer(hwnd, kGatherTimer);
        if (self != nullptr) self->StopGathering();
        DestroyWindow(hwnd);
        return 0;
      case WM_DESTROY:
        if (self != nullptr) self->window = nullptr;
        PostQuitMessage(0);
        return 0;
      default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
  }

  // The gathering thread's body: the window, its messages, its end.
  void Serve(int gatherMilliseconds, std::promise<bool> ready) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className.c_str();
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      ready.set_value(false);
      return;
    }
    HWND made = CreateWindowExW(0, className.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
    if (made == nullptr) {
      ready.set_value(false);
      return;
    }
    SetWindowLongPtrW(made, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window = made;
    {
      std::lock_guard<std::mutex> guard(lock);
      gathering = true;
    }
    SetTimer(made, kGatherTimer, static_cast<UINT>(gatherMilliseconds), nullptr);
    ready.set_value(true);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  }

  // Sends `path` to the gathering process; true when it took it.
  bool SendToGatherer(const QString& path) const {
    const std::wstring wide = Wide(path);
    COPYDATASTRUCT data{};
    data.dwData = kCopyDataTag;
    data.cbData = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(wide.data());
    const auto until = std::chrono::steady_clock::now() + kFindWindowFor;
    do {
      if (HWND gatherer = FindWindowExW(HWND_MESSAGE, nullptr, className.c_str(), nullptr)) {
        DWORD_PTR answer = FALSE;
        return SendMessageTimeoutW(gatherer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                   SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer) != 0 &&
               answer == TRUE;
      }
      Sleep(20);
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }
};

FileHandover::FileHandover(const QStringList& arguments, int gatherMilliseconds,
                           const QString& channel)
    : impl_(std::make_unique<Impl>()) {
  if (arguments.size() != 1 || arguments.front().isEmpty()) return;
  impl_->className = Wide(QStringLiteral("VessoraFileHandover.") + channel);
  const std::wstring mutexName = Wide(QStringLiteral("Local\\VessoraFileHandover.") + channel);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.c_str());
  if (mutex == nullptr) return;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // Another process gathers: ours is the file of a later one.
    CloseHandle(mutex);
    const QString absolute =
        QDir::toNativeSeparators(QFileInfo(arguments.front()).absoluteFilePath());
    impl_->handedOver = impl_->SendToGatherer(absolute);
    return;
  }
  impl_->mutex = mutex;
  std::promise<bool> ready;
  std::future<bool> started = ready.get_future();
  impl_->thread = std::thread(&Impl::Serve, impl_.get(), gatherMilliseconds, std::move(ready));
  if (!started.get()) {
    impl_->thread.join();
    impl_->StopGathering();
  }
}

FileHandover::~FileHandover() {
  if (impl_->thread.joinable()) {
    // A window already gone has ended its thread too.
    if (HWND window = impl_->window) PostMessageW(window, WM_CLOSE, 0, 0);
    impl_->thread.join();
  }
  impl_->StopGathering();
}

bool FileHandover::HandedOver() const { return impl_->handedOver; }

void FileHandover::Deliver(std::function<void(const QStringList&)> onFiles) {
  impl_->onFiles = std::move(onFiles);
  {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->postbox = std::make_unique<QObject>();
  }
  impl_->Flush();
}

}  // namespace vessora
