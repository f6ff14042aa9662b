#pragma once

// The desktop's session bus, used only when the desktop has one.
//
// With no session bus address in the environment, the D-Bus library that
// Qt loads would start a bus of its own (dbus-launch, X11 autolaunch) on the
// first connection, and that bus would outlive the program. The program
// never asks for that: it uses the bus the session announces, or the one at
// the standard per-user address, or none.
//
// Windows has no session bus: there every address below is empty and
// UseOnlyARunningSessionBus() does nothing.

#include <string>

namespace vessora {

// The session bus's address: $DBUS_SESSION_BUS_ADDRESS when set, else the
// standard per-user socket ($XDG_RUNTIME_DIR/bus, on systemd systems
// /run/user/UID/bus) when a socket is there; empty when neither.
std::string SessionBusAddress();

// Call first in main(), before the QApplication and before anything that
// might connect to the bus: when $DBUS_SESSION_BUS_ADDRESS is unset it is
// set to the standard per-user address, so that every connection of the
// process (Qt's accessibility bridge and platform theme, the taskbar
// service) and of the programs it starts either finds the bus there or
// fails at once, and none is ever started.
void UseOnlyARunningSessionBus();

// The address UseOnlyARunningSessionBus() names for a runtime folder and a
// user id: "unix:path=" and the folder's "bus", escaped as D-Bus addresses
// require; an empty `runtimeDir` means /run/user/UID.
std::string StandardSessionBusAddress(const std::string& runtimeDir, unsigned userId);

}  // namespace vessora
