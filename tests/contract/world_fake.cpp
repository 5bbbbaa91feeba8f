// The contract world of the recording fake.
#include "contract_world.h"
#include "fake_platform.h"

namespace contract {

void FreshAppliance() { fake::Reset(); }

void RemoveDaemon() { fake::W().installed.erase(fake::kDdnsd); }

void SetProviders(const std::vector<ProviderEntry>& providers) {
  // Emptied first, so a second call replaces the list instead of adding to it.
  fake::W().providers.clear();
  for (const ProviderEntry& p : providers) {
    fake::W().providers.push_back(fake::Provider{p.name, p.website, p.urlQuery, p.registrable});
  }
}

void PublishNextUpdate(const std::string& text) { fake::W().nextUpdateTime = text; }

// Returned by value: updates taken later do not change a list the test already holds.
std::vector<std::string> UpdatesTaken() { return fake::W().updates; }

}  // namespace contract
