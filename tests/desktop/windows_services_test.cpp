// The Windows desktop services against the real user32, shell and winmm:
// the hotkeys as registered system-wide and pressed, the taskbar calls in
// every phase of the module, the execution state during a run, the sounds.

#include <windows.h>

#include <QDir>
#include <QList>
#include <QTest>
#include <QWidget>
#include <string>

#include "vessora/auxwindows/sound_player.h"
#include "vessora/desktop/file_handover.h"
#include "vessora/desktop/global_hotkeys.h"
#include "vessora/desktop/keep_awake.h"
#include "vessora/desktop/taskbar.h"

namespace vessora {
namespace {

// The window that receives the hotkeys (see global_hotkeys_win32.cpp).
HWND HotkeyWindow() {
  return FindWindowExW(HWND_MESSAGE, nullptr, L"VessoraGlobalDigitHotkeys", nullptr);
}

ATOM DigitAtom(int digit) { return GlobalFindAtomW((L"hotkey" + std::to_wstring(digit)).c_str()); }

// Whether another owner could take Ctrl+digit now, i.e. nobody holds it.
bool ComboIsFree(int digit) {
  constexpr int kProbeId = 0x7ABC;
  if (!RegisterHotKey(nullptr, kProbeId, MOD_CONTROL, static_cast<UINT>('0' + digit)))
    return false;
  UnregisterHotKey(nullptr, kProbeId);
  return true;
}

// Ctrl+digit pressed and released on the keyboard, as the input queue
// receives it from a driver.
void PressCtrlDigit(int digit) {
  const WORD keys[] = {VK_CONTROL, static_cast<WORD>('0' + digit)};
  INPUT input[4] = {};
  for (int i = 0; i < 4; ++i) {
    input[i].type = INPUT_KEYBOARD;
    input[i].ki.wVk = keys[i < 2 ? i : 3 - i];
    if (i >= 2) input[i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  SendInput(4, input, sizeof(INPUT));
}

// What CoInitializeEx says on this thread now (S_OK: no apartment yet,
// S_FALSE: one is there), leaving the thread as it was.
HRESULT ApartmentState() {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr;
}

void EveryTaskbarCall() {
  for (int state = 0; state <= 5; ++state) {
    SetTaskbarProgressState(static_cast<TTaskBarProgressState>(state));
    SetTaskbarProgressValue(static_cast<std::uint64_t>(state) * 20, 100);
  }
  SetTaskbarProgressValue(150, 100);
  SetTaskbarProgressValue(1, 0);
}

}  // namespace

class WindowsServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void hotkeysReachTheHandler() {
    QList<int> digits;
    GlobalDigitHotkeys hotkeys([&digits](int digit) { digits << digit; });
    QCOMPARE(hotkeys.Register(), 9);
    // Registering again first lets go of the earlier registration, which
    // would otherwise hold every combination.
    QCOMPARE(hotkeys.Register(), 9);
    for (int digit = 1; digit <= 9; ++digit) QVERIFY(!ComboIsFree(digit));

    // The message as the system posts it: the id is the digit's atom.
    const HWND window = HotkeyWindow();
    QVERIFY(window != nullptr);
    const ATOM seven = DigitAtom(7);
    QVERIFY(seven != 0);
    QVERIFY(PostMessageW(window, WM_HOTKEY, seven, MAKELPARAM(MOD_CONTROL, '7')));
    QTRY_COMPARE(digits, QList<int>{7});
    // An id that is none of ours is not a digit.
    QVERIFY(PostMessageW(window, WM_HOTKEY, 0x1234, MAKELPARAM(MOD_CONTROL, '5')));
    // A key press, turned into WM_HOTKEY by the system's input handling.
    PressCtrlDigit(3);
    QTRY_COMPARE(digits, (QList<int>{7, 3}));
  }

  // A held key repeats its key-down; the line toggles once all the same.
  void aHeldKeyCountsOnce() {
    // Wine (8.0) accepts MOD_NOREPEAT but ignores it: every repeat arrives.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr)
      QSKIP("Wine delivers the repeats of a MOD_NOREPEAT hotkey");
    QList<int> digits;
    GlobalDigitHotkeys hotkeys([&digits](int digit) { digits << digit; });
    QCOMPARE(hotkeys.Register(), 9);
    const WORD keys[] = {VK_CONTROL, '6', '6', '6', '6', VK_CONTROL};
    INPUT input[6] = {};
    for (int i = 0; i < 6; ++i) {
      input[i].type = INPUT_KEYBOARD;
      input[i].ki.wVk = keys[i];
      if (i >= 4) input[i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(6, input, sizeof(INPUT));
    QTRY_COMPARE(digits, QList<int>{6});
    QTest::qWait(300);
    QCOMPARE(digits, QList<int>{6});
  }

  void unregisterReleasesKeysAndAtoms() {
    GlobalDigitHotkeys hotkeys([](int) {});
    QCOMPARE(hotkeys.Register(), 9);
    QVERIFY(DigitAtom(1) != 0);
    hotkeys.Unregister();
    for (int digit = 1; digit <= 9; ++digit) {
      QVERIFY2(ComboIsFree(digit), qPrintable(QString::number(digit)));
      QCOMPARE(DigitAtom(digit), ATOM(0));
    }
    hotkeys.Unregister();  // nothing left to release

    // A combination that another program holds is left to it; the others
    // are registered.
    constexpr int kOtherId = 0x7ABD;
    QVERIFY(RegisterHotKey(nullptr, kOtherId, MOD_CONTROL, '4'));
    QCOMPARE(hotkeys.Register(), 8);
    QCOMPARE(DigitAtom(4), ATOM(0));
    UnregisterHotKey(nullptr, kOtherId);
  }

  void objectGoneReleasesEverything() {
    {
      GlobalDigitHotkeys hotkeys([](int) {});
      QCOMPARE(hotkeys.Register(), 9);
    }
    for (int digit = 1; digit <= 9; ++digit) QVERIFY(ComboIsFree(digit));
  }

  // The taskbar never reports anything; every call returns, in every phase
  // of the module, and the module leaves the thread's COM apartment as it
  // found it.
  void taskbarCallsReturnInEveryPhase() {
    const HRESULT apartment = ApartmentState();
    EveryTaskbarCall();  // before set-up

    InitializeTaskbar(QStringLiteral("vessora.desktop"));
    EveryTaskbarCall();  // no window shown: no button to draw on
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vessora"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    EveryTaskbarCall();
    InitializeTaskbar(QStringLiteral("vessora.desktop"));  // once is enough
    FinalizeTaskbar();
    EveryTaskbarCall();  // after tear-down
    FinalizeTaskbar();
    QCOMPARE(ApartmentState(), apartment);

    // Set up again after a tear-down.
    InitializeTaskbar(QStringLiteral("vessora.desktop"));
    EveryTaskbarCall();
    FinalizeTaskbar();
    QCOMPARE(ApartmentState(), apartment);
  }

  // The UI thread's execution state keeps the system awake exactly while a
  // KeepAwake lives; the display is left to the power settings.
  void keepAwakeSetsAndClearsTheExecutionState() {
    // Asking with flags 0 reads the state without changing a continuous one.
    const auto state = [] { return SetThreadExecutionState(0) & ~ES_USER_PRESENT; };
    SetThreadExecutionState(ES_CONTINUOUS);
    QCOMPARE(state(), EXECUTION_STATE(ES_CONTINUOUS));
    {
      KeepAwake single;
      QCOMPARE(state(), EXECUTION_STATE(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
      {
        KeepAwake batch;
        QCOMPARE(state(), EXECUTION_STATE(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
      }
      QCOMPARE(state(), EXECUTION_STATE(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
      QVERIFY(KeepAwake::Held());
    }
    QCOMPARE(state(), EXECUTION_STATE(ES_CONTINUOUS));
    QVERIFY(!KeepAwake::Held());
  }

  // Explorer's one process per selected file, played by objects of one
  // process (the named mutex and the window behave the same between
  // processes): the first gathers, the later ones hand over and would end.
  void filesStartedTogetherGatherInTheFirst() {
    const QString channel = QStringLiteral("Test%1").arg(GetCurrentProcessId());
    FileHandover first({QStringLiteral("C:\\电影\\a.mkv")}, 1500, channel);
    QVERIFY(!first.HandedOver());
    QStringList gathered;
    // One arrives before the window is there to take it.
    FileHandover second({QStringLiteral("C:\\电影\\b b.mkv")}, 1500, channel);
    QVERIFY(second.HandedOver());
    first.Deliver([&gathered](const QStringList& files) { gathered << files; });
    QTRY_COMPARE(gathered, QStringList{QStringLiteral("C:\\电影\\b b.mkv")});
    // A relative name is made absolute where it was given.
    FileHandover third({QStringLiteral("c.mkv")}, 1500, channel);
    QVERIFY(third.HandedOver());
    QTRY_COMPARE(gathered.size(), 2);
    QCOMPARE(gathered.last(), QDir::toNativeSeparators(QDir::current().absoluteFilePath(
                                  QStringLiteral("c.mkv"))));
    // No file, or several, take no part.
    FileHandover none({}, 1500, channel);
    FileHandover two({QStringLiteral("x.mkv"), QStringLiteral("y.mkv")}, 1500, channel);
    QVERIFY(!none.HandedOver() && !two.HandedOver());

    // Once the gathering time is over, a new start opens its file itself and
    // gathers for the ones after it.
    QTest::qWait(2500);
    FileHandover late({QStringLiteral("C:\\d.mkv")}, 1500, channel);
    QVERIFY(!late.HandedOver());
    FileHandover later({QStringLiteral("C:\\e.mkv")}, 1500, channel);
    QVERIFY(later.HandedOver());
    QCOMPARE(gathered.size(), 2);
  }

  // PlaySoundW plays from the player's bytes after the call: every sound,
  // one cutting off the other, then the player goes while one still plays.
  void soundsStartAndStopWithThePlayer() {
    {
      ResourceSoundPlayer player;
      for (const char* name : {"PIECE02", "IMGOOD12", "JONES04", "SSNORM02", "PISSES01"})
        player.Play(QString::fromLatin1(name));
      player.Play(QStringLiteral("NO_SUCH_SOUND"));
      player.Play(QStringLiteral("SSNORM02"));
    }
    ResourceSoundPlayer again;
    again.Play(QStringLiteral("PISSES01"));
  }
};

}  // namespace vessora

QTEST_MAIN(vessora::WindowsServicesTest)
#include "windows_services_test.moc"
