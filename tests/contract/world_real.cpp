// The contract world of the real libraries, inside a sandbox of its own: the stand-in
// daemon (built beside this program) is installed as the update daemon.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "contract_world.h"
#include "ddnsd_protocol.h"
#include "klib.h"
#include "standin_journal.h"
#include "zentddns.h"

namespace contract {
namespace {

// The null at the end stops the loop in FreshAppliance, so further paths belong before it.
constexpr const char* kRemovedFiles[] = {
    "/etc/ddns.conf", "/tmp/ddns.status", "/tmp/ddns.lastupdated",
    ddnsd::kInfoFile, standin::kJournal,  nullptr,
};

std::string StandinPath() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1) + standin::kProgramName;
}

// Does nothing while a daemon program is in place, so the copy is made on first use and again
// after RemoveDaemon. It returns void because the ASSERT macros need that.
void InstallStandin() {
  struct stat st;
  if (stat(ddnsd::kDaemonProgram, &st) == 0) return;
  mkdir("/usr/zent", 0755);
  mkdir("/usr/zent/sbin", 0755);
  std::ifstream from(StandinPath(), std::ios::binary);
  ASSERT_TRUE(from.good()) << "no stand-in daemon at " << StandinPath();
  std::string temp = std::string(ddnsd::kDaemonProgram) + ".new";
  {
    // The inner block closes the stream, so the content is written out before the mode is set and
    // the rename puts the complete file in place.
    std::ofstream to(temp, std::ios::binary | std::ios::trunc);
    to << from.rdbuf();
  }
  ASSERT_EQ(chmod(temp.c_str(), 0755), 0);
  ASSERT_EQ(rename(temp.c_str(), ddnsd::kDaemonProgram), 0);
}

}  // namespace

void FreshAppliance() {
  // The daemon is stopped first so that it cannot write any of these files again after they are
  // removed.
  ZENTDDNSDaemonAction(1);
  for (const char* const* path = kRemovedFiles; *path != nullptr; ++path) unlink(*path);
  InstallStandin();
  if (access("/etc/zentinfo.conf", F_OK) != 0) {
    std::ofstream("/etc/zentinfo.conf") << "";
  }
}

void RemoveDaemon() {
  ZENTDDNSDaemonAction(1);
  unlink(ddnsd::kDaemonProgram);
}

void SetProviders(const std::vector<ProviderEntry>& providers) {
  std::ostringstream text;
  for (const ProviderEntry& p : providers) {
    // A provider becomes a section such as [DynDNS] with three quoted values and a blank line
    // after it; the flag is written as "yes" or "no".
    text << "[" << p.name << "]\n"
         << "website=\"" << p.website << "\"\n"
         << "registrable=\"" << (p.registrable ? "yes" : "no") << "\"\n"
         << "URLQuery=\"" << p.urlQuery << "\"\n\n";
  }
  mkdir("/etc.defaults", 0755);
  std::ofstream("/etc.defaults/ddns_provider.conf", std::ios::trunc) << text.str();
}

void PublishNextUpdate(const std::string& text) {
  ASSERT_GE(
      KLIBCFileSetKeyValue(ddnsd::kInfoFile, ddnsd::kNextUpdateKey, text.c_str(), "%s=\"%s\"\n"),
      0);
}

std::vector<std::string> UpdatesTaken() {
  std::vector<std::string> names;
  std::ifstream journal(standin::kJournal);
  std::string line;
  const std::string verb = ddnsd::kRequestVerb;
  while (std::getline(journal, line)) {
    // Keeps the text after the verb and skips the signal lines. Without a journal the list is
    // empty.
    if (line.compare(0, verb.size(), verb) == 0) names.push_back(line.substr(verb.size()));
  }
  return names;
}

}  // namespace contract
