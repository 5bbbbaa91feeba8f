// ZENTDDNSUpdate: hands one update request to the running daemon over its socket
// (ddnsd_protocol.h). Taken means the daemon answered that it queued the request.
#include <errno.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "daemon_process.h"
#include "ddnsd_protocol.h"
#include "section_name.h"
#include "zentddns.h"

namespace zentddns {
namespace {

constexpr int kTaken = 1;
constexpr int kNotTaken = 0;

// The listener must be the daemon program, run by root or by the caller's own user.
bool PeerIsDaemon(int fd) {
  struct ucred peer;
  socklen_t length = sizeof(peer);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
  if (peer.uid != 0 && peer.uid != geteuid()) return false;
  return ProcessRunsProgram(peer.pid, ddnsd::kDaemonProgram);
}

bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads the answer line, line feed included; "" when none came in time.
std::string ReadAnswer(int fd) {
  std::string answer;
  char c;
  while (answer.size() < static_cast<size_t>(ddnsd::kMaxRequestLine)) {
    ssize_t n = recv(fd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "";
    answer += c;
    if (c == '\n') return answer;
  }
  return "";
}

int HandOver(const char* name) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return kNotTaken;
  struct timeval timeout = {ddnsd::kRequestTimeoutMs / 1000,
                            (ddnsd::kRequestTimeoutMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  struct sockaddr_un address;
  memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  static_assert(sizeof(ddnsd::kRequestSocket) <= sizeof(address.sun_path), "socket path");
  memcpy(address.sun_path, ddnsd::kRequestSocket, sizeof(ddnsd::kRequestSocket));

  int result = kNotTaken;
  if (connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) == 0 &&
      PeerIsDaemon(fd) && SendAll(fd, std::string(ddnsd::kRequestVerb) + name + "\n") &&
      ReadAnswer(fd) == ddnsd::kAnswerTaken) {
    result = kTaken;
  }
  close(fd);
  return result;
}

}  // namespace
}  // namespace zentddns

extern "C" {

int ZENTDDNSUpdate(const char* id) {
  if (!zentddns::ValidSectionName(id)) return -EINVAL;
  return zentddns::HandOver(id);
}

}  // extern "C"
