#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "vessora/desktop/session_bus.h"

namespace vessora {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string StandardSocketPath(const std::string& runtimeDir, unsigned userId) {
  // A relative $XDG_RUNTIME_DIR is invalid by the XDG rules.
  if (!runtimeDir.empty() && runtimeDir.front() == '/') return runtimeDir + "/bus";
  return "/run/user/" + std::to_string(userId) + "/bus";
}

// Optionally-escaped bytes of a D-Bus address value; every other byte is
// written as %XX.
bool PassesUnescaped(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
}

}  // namespace

std::string StandardSessionBusAddress(const std::string& runtimeDir, unsigned userId) {
  std::string address = "unix:path=";
  for (unsigned char c : StandardSocketPath(runtimeDir, userId)) {
    if (PassesUnescaped(c)) {
      address += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      address += escaped;
    }
  }
  return address;
}

std::string SessionBusAddress() {
  std::string address = Environment("DBUS_SESSION_BUS_ADDRESS");
  if (!address.empty()) return address;
  const std::string socketPath = StandardSocketPath(Environment("XDG_RUNTIME_DIR"), getuid());
  struct stat st {};
  if (stat(socketPath.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
  return StandardSessionBusAddress(Environment("XDG_RUNTIME_DIR"), getuid());
}

void UseOnlyARunningSessionBus() {
  if (!Environment("DBUS_SESSION_BUS_ADDRESS").empty()) return;
  // Named whether or not a bus is there now: with none, connecting fails
  // instead of starting one.
  setenv("DBUS_SESSION_BUS_ADDRESS",
         StandardSessionBusAddress(Environment("XDG_RUNTIME_DIR"), getuid()).c_str(), 1);
}

}  // namespace vessora
