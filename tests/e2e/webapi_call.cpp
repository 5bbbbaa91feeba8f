/*
 * Runs the web API host as a child process and turns what it prints into a CallResult. Call builds
 * the argument list and hands it to RunHost, which reads the child's output through a pipe to its
 * end, then collects the exit status and parses the text. ReadFile stands apart and shows tests
 * the files a call left behind.
 */
#include "webapi_call.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace e2e {

namespace {

constexpr char kHost[] = "/usr/zent/bin/zent-webapi";

}  // namespace

CallResult RunHost(const std::vector<std::string>& args) {
  CallResult result{-1, "", Json::Value()};
  int out[2];
  if (pipe(out) != 0) return result;
  const pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kHost));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(kHost, argv.data());
    // Reached only when execv failed; the caller then sees exit status 127.
    _exit(127);
  }
  // While the parent held this end open, read would never report the end of the output.
  close(out[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  close(out[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.exit_status = WEXITSTATUS(status);

  Json::CharReaderBuilder reader;
  std::istringstream in(result.output);
  std::string why;
  if (!Json::parseFromStream(reader, in, &result.answer, &why)) result.answer = Json::Value();
  return result;
}

CallResult Call(const std::string& api, const std::string& method, const std::string& params) {
  std::vector<std::string> args = {"call", api, method};
  if (!params.empty()) args.push_back(params);
  return RunHost(args);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace e2e
