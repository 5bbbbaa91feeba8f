// The few things the contract suite cannot arrange through the platform calls
// themselves. One implementation drives the recording fake, the other the real
// appliance files inside the sandbox.
#ifndef ZENT_TESTS_CONTRACT_CONTRACT_WORLD_H_
#define ZENT_TESTS_CONTRACT_CONTRACT_WORLD_H_

#include <string>
#include <vector>

namespace contract {

struct ProviderEntry {
  const char* name;
  const char* website;
  const char* urlQuery;
  bool registrable;
};

// A fresh appliance: no record, no status entry, the update daemon installed and
// not running, "/etc/zentinfo.conf" present.
void FreshAppliance();
// The update daemon program is not installed.
void RemoveDaemon();
// The provider file lists exactly these providers, in this order.
void SetProviders(const std::vector<ProviderEntry>& providers);
// The running daemon publishes its next update time.
void PublishNextUpdate(const std::string& text);
// The names the daemon took, in the order it took them.
std::vector<std::string> UpdatesTaken();

}  // namespace contract

#endif  // ZENT_TESTS_CONTRACT_CONTRACT_WORLD_H_
