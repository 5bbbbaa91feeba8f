// ZENTDDNSEnumSection and the two list releases. The list names the sections of any
// sectioned file (section_file.h) in file order, each name once; a section whose
// name breaks the section-name rule (section_name.h) cannot be looked up and is
// left out. An absent file has no sections.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "record_store.h"
#include "section_file.h"
#include "section_name.h"
#include "zentddns.h"

namespace {

void ReleaseList(_tag_DDNS_ENUM_* list) {
  while (list != nullptr) {
    _tag_DDNS_ENUM_* next = list->next;
    free(list);
    list = next;
  }
}

}  // namespace

extern "C" {

int ZENTDDNSEnumSection(const char* path, _tag_DDNS_ENUM_** list) {
  if (list == nullptr) return -EINVAL;
  *list = nullptr;
  if (path == nullptr || path[0] == '\0') return -EINVAL;
  std::vector<zentddns::Section> sections;
  int result = zentddns::ReadSectionFile(path, strcmp(path, zentddns::kStoreFile) == 0, &sections);
  if (result < 0) return result;

  _tag_DDNS_ENUM_* head = nullptr;
  _tag_DDNS_ENUM_** tail = &head;
  std::set<std::string> seen;
  int count = 0;
  for (const zentddns::Section& section : sections) {
    if (!zentddns::ValidSectionName(section.name.c_str())) continue;
    if (!seen.insert(section.name).second) continue;
    auto* node = static_cast<_tag_DDNS_ENUM_*>(calloc(1, sizeof(_tag_DDNS_ENUM_)));
    if (node == nullptr) {
      ReleaseList(head);
      return -ENOMEM;
    }
    memcpy(node->name, section.name.data(), section.name.size());
    *tail = node;
    tail = &node->next;
    ++count;
  }
  *list = head;
  return count;
}

void ZENTDDNSEnumSectionFree(_tag_DDNS_ENUM_* list) { ReleaseList(list); }

void ZENTDDNSConfigEnumFree(_tag_DDNS_ENUM_* list) { ReleaseList(list); }

}  // extern "C"
