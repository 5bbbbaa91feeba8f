/*
 * Runs the simulator as a child process and talks to it through files in one folder. Start() makes
 * the certificates if needed, forks the server and waits for its port file, from which the
 * addresses are built. After that Script() replaces the file that the server reads for every
 * request, and Requests() reads the log it appends to. PointZentrovaAt() stands apart: it rewrites
 * the sandbox's provider file so that other programs reach the simulator.
 */
#include "sim_harness.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace sim {
namespace {

constexpr int kStartWaitMs = 10000;

std::string Compact(const Json::Value& value) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, value);
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

ZentrovaSim::ZentrovaSim(std::string dir) : dir_(std::move(dir)) {}

ZentrovaSim::~ZentrovaSim() { Stop(); }

bool ZentrovaSim::Start() {
  if (pid_ > 0) return true;
  mkdir(dir_.c_str(), 0700);
  // The authority's file stands for the whole set: a folder that has it keeps its certificates.
  if (!Exists(caFile())) {
    std::string command = std::string("bash ") + ZENTROVA_SIM_PKI + " '" + dir_ + "'";
    if (system(command.c_str()) != 0) return false;
  }
  std::string portFile = dir_ + "/port";
  // A port file left by an earlier server would be taken for the new one's.
  unlink(portFile.c_str());
  Script(Json::Value(Json::objectValue));

  std::string cert = dir_ + "/server.pem";
  std::string key = dir_ + "/server.key";
  std::string log = dir_ + "/requests.log";
  std::string script = dir_ + "/script.json";
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // The lifetime ends a server whose test program died without calling Stop().
    execl(ZENTROVA_SIM_PROGRAM, ZENTROVA_SIM_PROGRAM, "--cert", cert.c_str(), "--key", key.c_str(),
          "--port-file", portFile.c_str(), "--log", log.c_str(), "--script", script.c_str(),
          "--lifetime", "300", static_cast<char*>(nullptr));
    // _exit skips the exit handlers and stream buffers copied from the test program.
    _exit(127);
  }
  for (int waited = 0; waited < kStartWaitMs; waited += 10) {
    std::ifstream in(portFile);
    if (in >> port_ && port_ > 0) return true;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The child is already reaped, so its pid must not be signalled by a later Stop().
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Stop();
  return false;
}

void ZentrovaSim::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string ZentrovaSim::url() const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/zentrova/v1";
}

std::string ZentrovaSim::checkIpUrl() const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/checkip";
}

void ZentrovaSim::Script(const Json::Value& script) {
  std::string path = dir_ + "/script.json";
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary);
    out << Compact(script);
  }
  // The rename swaps the script in one step, so a request never reads a half-written one.
  std::rename(temporary.c_str(), path.c_str());
}

std::vector<Json::Value> ZentrovaSim::Requests() const {
  std::vector<Json::Value> requests;
  std::ifstream in(dir_ + "/requests.log");
  std::string line;
  Json::CharReaderBuilder builder;
  while (std::getline(in, line)) {
    Json::Value value;
    std::istringstream stream(line);
    std::string errors;
    if (Json::parseFromStream(builder, stream, &value, &errors)) requests.push_back(value);
  }
  return requests;
}

bool PointZentrovaAt(const std::string& url) {
  const std::string kProviderFile = "/etc.defaults/ddns_provider.conf";
  std::ifstream in(kProviderFile);
  if (!in) return false;
  std::string line;
  std::string text;
  bool inZentrova = false;
  bool pointed = false;
  const std::string kLine = "URLQuery=\"" + url + "\"";
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      if (inZentrova && !pointed) text += kLine + "\n";
      inZentrova = line == "[Zentrova]";
      // Entering [Zentrova] clears the mark; other headers keep it.
      pointed = pointed && !inZentrova;
      text += line + "\n";
      continue;
    }
    if (inZentrova && line.rfind("URLQuery=", 0) == 0) {
      // Repeated URLQuery lines shrink to one.
      if (!pointed) text += kLine + "\n";
      pointed = true;
      continue;
    }
    text += line + "\n";
  }
  // Covers a [Zentrova] section that ends the file without a URLQuery line.
  if (inZentrova && !pointed) text += kLine + "\n";
  in.close();
  std::string temporary = kProviderFile + ".sim";
  {
    std::ofstream out(temporary);
    out << text;
    if (!out) return false;
  }
  chmod(temporary.c_str(), 0644);
  return std::rename(temporary.c_str(), kProviderFile.c_str()) == 0;
}

// The server opens the log anew for each entry, so it can be emptied while the server runs.
void ZentrovaSim::ClearRequests() { std::ofstream(dir_ + "/requests.log", std::ios::trunc); }

}  // namespace sim
