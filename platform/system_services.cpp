/*
 * Opens web addresses with xdg-open and checks the network interfaces. A failure to start is
 * reported inside OpenUrl, while a failed run is noticed by a waiting thread, queued in failures_
 * and reported by Poll, so onOpenFailed runs on the caller's thread.
 */
#include "platform/system_services.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Passed on so that xdg-open sees the same environment, such as the display to use.
extern char** environ;

namespace gomoku {

bool IsWebAddress(const std::string& url) {
  const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!scheme) return false;
  // unsigned char keeps UTF-8 bytes from 0x80 up from turning negative and failing the test.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool DesktopSystem::OpenUrl(const std::string& url, std::string* why) {
  std::string reason;
  // True means only that xdg-open started; its result comes later through Poll.
  const bool opened = Open(url, reason);
  if (!opened) {
    if (why) *why = reason;
    Failed(url, reason);
  }
  return opened;
}

void DesktopSystem::Failed(const std::string& url, const std::string& why) {
  if (auto failed = onOpenFailed) failed(url, why);
}

void DesktopSystem::Poll() {
  std::vector<std::pair<std::string, std::string>> runs;
  {
    std::lock_guard<std::mutex> lock(failures_->mutex);
    // Swapped out under the lock and reported after it, so a slow callback does not hold up the
    // waiting threads.
    runs.swap(failures_->runs);
  }
  for (const auto& [url, why] : runs) Failed(url, why);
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
  // posix_spawnp returns the error number itself, so strerror gets rc rather than errno.
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    why = std::string("xdg-open could not be started: ") + std::strerror(rc);
    return false;
  }
  // xdg-open hands the address to the browser and exits; reap it off the
  // frame thread. A failure status means it found nothing to open it with.
  std::thread([pid, url, failures = failures_] {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    // Exit status 3 reads "xdg-open could not open it (exit status 3: no browser found)".
    const std::string why = WIFEXITED(status)
                                ? "xdg-open could not open it (exit status " +
                                      std::to_string(WEXITSTATUS(status)) +
                                      (WEXITSTATUS(status) == 3 ? ": no browser found" : "") + ")"
                                : std::string("xdg-open ended before opening it");
    std::lock_guard<std::mutex> lock(failures->mutex);
    failures->runs.emplace_back(url, why);
  }).detach();
  return true;
}

bool DesktopSystem::NetworkReachable() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // ifa_addr may be null for an interface without an address. An IPv4 or IPv6 address on a
    // running interface is enough; no host is contacted.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
    const int family = a->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

}  // namespace gomoku
