// Runs the simulator of the maker's service (zentrova_sim.cpp) for a test program:
// fresh certificates in the harness's folder, the server as a child process on a
// free loopback port, its script and its request log.
#ifndef ZENT_TESTS_SIM_HARNESS_H_
#define ZENT_TESTS_SIM_HARNESS_H_

#include <json/json.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace sim {

class ZentrovaSim {
 public:
  // dir: a folder of its own for certificates, script, log and port file.
  explicit ZentrovaSim(std::string dir);
  ~ZentrovaSim();
  ZentrovaSim(const ZentrovaSim&) = delete;
  ZentrovaSim& operator=(const ZentrovaSim&) = delete;

  // Makes the certificates (once) and starts the server. True once it serves.
  bool Start();
  // Stops the server (also done by the destructor); the log stays.
  void Stop();

  // The query address to store as the URLQuery of "Zentrova".
  std::string url() const;
  // The check-address service of the simulator.
  std::string checkIpUrl() const;
  // The authority that signed the server's certificate, and one that did not.
  std::string caFile() const { return dir_ + "/ca.pem"; }
  std::string otherCaFile() const { return dir_ + "/other-ca.pem"; }

  // Replaces the scripted answers (see zentrova_sim.cpp); {} for the defaults.
  void Script(const Json::Value& script);
  // The requests received so far, oldest first.
  std::vector<Json::Value> Requests() const;
  void ClearRequests();

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Points the provider "Zentrova" of the sandbox's provider file at url (its
// URLQuery line). Only inside the appliance sandbox. True when written.
bool PointZentrovaAt(const std::string& url);

}  // namespace sim

#endif  // ZENT_TESTS_SIM_HARNESS_H_
