// A stand-in for the update daemon, for the tests of the client library. It keeps
// to ddnsd_protocol.h and writes what it receives to kJournal, one line per event:
// "UPDATE <name>", "HUP", "TERM". The environment variable DDNSD_STANDIN_MODE picks
// a fault:
//   ignore_term  SIGTERM is ignored
//   never_ready  the pid file is never written
//   exit_now     exits at once with status 3
//   no_ack       takes requests but closes without an answer
//   refuse       answers every request with "ERR refused"
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ddnsd_protocol.h"
#include "safe_file.h"
#include "standin_journal.h"

namespace {

// Appends one event, opening and closing the journal each time so that the line is there for a
// reader at once. A failure is dropped silently: the daemon goes on, and the test notices the
// missing line.
void Note(const std::string& line) {
  std::string text = line + "\n";
  int fd = open(standin::kJournal, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ssize_t ignored = write(fd, text.data(), text.size());
  (void)ignored;
  close(fd);
}

// Creates the request socket and returns it listening, or returns -1. The caller owns the
// descriptor.
int Listen() {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct sockaddr_un address;
  memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  memcpy(address.sun_path, ddnsd::kRequestSocket, sizeof(ddnsd::kRequestSocket));
  // A socket file left by an earlier run would make bind fail, since bind does not replace an
  // existing path.
  unlink(ddnsd::kRequestSocket);
  // bind creates the socket file under the current umask, so 077 keeps group and others out from
  // the first moment. The old mask is restored at once because it applies to the whole process.
  mode_t old = umask(077);
  int result = bind(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address));
  umask(old);
  if (result != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Handles one request on an accepted connection; the caller closes it. A peer that is neither root
// nor the daemon's own user is dropped without an answer.
void Serve(int client, const std::string& mode) {
  struct ucred peer;
  socklen_t length = sizeof(peer);
  if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
      (peer.uid != 0 && peer.uid != geteuid())) {
    return;
  }
  // The main loop serves one client at a time, so a client that sends nothing must not hold it.
  // When the timeout expires, recv fails and the reading ends.
  struct timeval timeout = {ddnsd::kRequestTimeoutMs / 1000, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  std::string line;
  char c;
  while (line.size() < static_cast<size_t>(ddnsd::kMaxRequestLine) && recv(client, &c, 1, 0) == 1) {
    if (c == '\n') break;
    line += c;
  }
  std::string verb = ddnsd::kRequestVerb;
  // A line shorter than the verb simply compares as unequal, so an empty request also ends up
  // here.
  if (line.compare(0, verb.size(), verb) != 0) {
    send(client, "ERR bad request\n", 16, MSG_NOSIGNAL);
    return;
  }
  // Written before the answer, so a client that has its answer can already find its name in the
  // journal. Requests that are refused or left unanswered are noted too.
  Note(line);
  if (mode == "no_ack") return;
  const char* answer = mode == "refuse" ? "ERR refused\n" : ddnsd::kAnswerTaken;
  // MSG_NOSIGNAL keeps a client that has already gone from ending the daemon with SIGPIPE.
  send(client, answer, strlen(answer), MSG_NOSIGNAL);
}

}  // namespace

int main() {
  const char* env = getenv(standin::kModeVariable);
  std::string mode = env != nullptr ? env : "";
  if (mode == "exit_now") return 3;

  // The descriptor stays open for the life of the process and holds the lock with it. A second
  // instance does not wait but exits with 1.
  int lock = open(ddnsd::kDaemonLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) return 1;

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGHUP);
  // An ignored signal stays out of the set, so it never reaches the signal descriptor and the loop
  // below does not see it.
  if (mode == "ignore_term") {
    signal(SIGTERM, SIG_IGN);
  } else {
    sigaddset(&signals, SIGTERM);
  }
  // The signals must be blocked to be read from the descriptor; otherwise their default action
  // would end the process.
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  int sigfd = signalfd(-1, &signals, SFD_CLOEXEC);
  int listener = Listen();
  if (sigfd < 0 || listener < 0) return 2;
  // Comes after the socket is listening, so whoever waits for the pid file can connect as soon as
  // it appears.
  if (mode != "never_ready") {
    std::string pid = std::to_string(getpid()) + "\n";
    if (klib::ReplaceFile(ddnsd::kPidFile, pid, 0644, klib::ModeRule::kAlways) != 0) return 2;
  }

  while (true) {
    struct pollfd fds[2] = {{sigfd, POLLIN, 0}, {listener, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    // Signals are handled before requests: with both pending, a SIGTERM ends the daemon without
    // accepting the client.
    if (fds[0].revents & POLLIN) {
      struct signalfd_siginfo info;
      if (read(sigfd, &info, sizeof(info)) == sizeof(info)) {
        if (info.ssi_signo == SIGHUP) Note("HUP");
        if (info.ssi_signo == SIGTERM) {
          Note("TERM");
          // Both files go before the exit, so neither points to a dead process. The lock file
          // remains, but its lock ends with the process.
          unlink(ddnsd::kPidFile);
          unlink(ddnsd::kRequestSocket);
          return 0;
        }
      }
    }
    if (fds[1].revents & POLLIN) {
      int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        Serve(client, mode);
        close(client);
      }
    }
  }
}
