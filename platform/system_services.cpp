#include "platform/system_services.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace gomoku {

bool IsWebAddress(const std::string& url) {
  const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!scheme) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool DesktopSystem::OpenUrl(const std::string& url, std::string* why) {
  std::string reason;
  const bool opened = Open(url, reason);
  if (!opened) {
    if (why) *why = reason;
    if (auto failed = onOpenFailed) failed(url, reason);
  }
  return opened;
}

bool DesktopSystem::Open(const std::string& url, std::string& why) {
  if (!IsWebAddress(url)) {
    why = "not a web address: " + url;
    return false;
  }
  // The address is one argument of xdg-open; no shell ever reads it.
  std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()),
                             nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    why = std::string("xdg-open could not be started: ") + std::strerror(rc);
    return false;
  }
  // xdg-open hands the address to the browser and exits; reap it off the frame thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool DesktopSystem::NetworkReachable() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
    const int family = a->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

}  // namespace gomoku
