// ZENTDDNSProviderConfigGet and ZENTDDNSIsRegistrable.
#include "provider_file.h"

#include <errno.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "section_file.h"
#include "section_name.h"
#include "zentddns.h"

namespace zentddns {
namespace {

// The keys of a provider section and where they land.
struct ProviderField {
  const char* key;  // key in the section
  size_t offset;    // of the field in _tag_DDNS_PROVIDER_CONF_
  size_t size;      // of the field, its NUL included
};

#define PROVIDER_FIELD(key, name) \
  { key, offsetof(_tag_DDNS_PROVIDER_CONF_, name), sizeof(_tag_DDNS_PROVIDER_CONF_::name) }
constexpr ProviderField kProviderFields[] = {
    PROVIDER_FIELD("protocol", protocol),
    PROVIDER_FIELD("update_url", updateUrl),
    PROVIDER_FIELD("URLQuery", URLQuery),
    PROVIDER_FIELD("website", website),
    {nullptr, 0, 0},
};
#undef PROVIDER_FIELD

// 1: *section is the provider's section; 0: none; negative: no readable file.
int ReadProvider(const char* provider, Section* section) {
  if (!ValidSectionName(provider)) return 0;
  std::vector<Section> sections;
  int result = ReadSectionFile(kProviderFile, false, &sections);
  if (result == 1) return -ENOENT;  // an appliance always has its provider file
  if (result < 0) return result;
  int index = FindSection(sections, provider);
  if (index < 0) return 0;
  *section = sections[static_cast<size_t>(index)];
  return 1;
}

}  // namespace
}  // namespace zentddns

extern "C" {

int ZENTDDNSProviderConfigGet(const char* provider, _tag_DDNS_PROVIDER_CONF_* conf) {
  if (conf == nullptr) return -EINVAL;
  zentddns::Section section;
  int result = zentddns::ReadProvider(provider, &section);
  if (result <= 0) return result;
  memset(conf, 0, sizeof(*conf));
  snprintf(conf->name, sizeof(conf->name), "%s", section.name.c_str());
  for (const zentddns::ProviderField* f = zentddns::kProviderFields; f->key != nullptr; ++f) {
    const std::string* value = section.Find(f->key);
    if (value == nullptr) continue;
    snprintf(reinterpret_cast<char*>(conf) + f->offset, f->size, "%s", value->c_str());
  }
  return 1;
}

int ZENTDDNSIsRegistrable(const char* provider) {
  zentddns::Section section;
  if (zentddns::ReadProvider(provider, &section) != 1) return 0;
  const std::string* registrable = section.Find("registrable");
  return registrable != nullptr && *registrable == "yes" ? 1 : 0;
}

}  // extern "C"
