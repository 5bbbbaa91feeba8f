// ZENTDDNSConfigGet, ZENTDDNSConfigSet and ZENTDDNSConfigDel over the record store.
#include "record_store.h"

#include <errno.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "klib.h"
#include "password_seal.h"
#include "safe_file.h"
#include "section_name.h"
#include "zentddns.h"

namespace zentddns {
namespace {

constexpr char kPasswordKey[] = "passwd";
// What a read-modify-write gives when there was nothing to change.
constexpr int kUnchanged = 1;

// The stored text fields of a record; the password is stored sealed, apart.
struct RecordField {
  const char* key;  // key in the section
  size_t offset;    // of the field in _tag_DDNS_INFO_
  size_t size;      // of the field, its NUL included
};

#define RECORD_FIELD(name) \
  { #name, offsetof(_tag_DDNS_INFO_, name), sizeof(_tag_DDNS_INFO_::name) }
constexpr RecordField kRecordFields[] = {
    RECORD_FIELD(enable),    RECORD_FIELD(id),   RECORD_FIELD(hostname),
    RECORD_FIELD(username),  RECORD_FIELD(net),  RECORD_FIELD(ip),
    RECORD_FIELD(heartbeat), RECORD_FIELD(ipv6), {nullptr, 0, 0},
};
#undef RECORD_FIELD

// A field's text: up to its first NUL, never past the field.
std::string FieldText(const _tag_DDNS_INFO_& info, size_t offset, size_t size) {
  const char* field = reinterpret_cast<const char*>(&info) + offset;
  return std::string(field, strnlen(field, size));
}

void SetField(_tag_DDNS_INFO_* info, size_t offset, size_t size, const std::string& text) {
  char* field = reinterpret_cast<char*>(info) + offset;
  snprintf(field, size, "%s", text.c_str());
}

int RecordToSection(const char* name, const _tag_DDNS_INFO_& info, Section* section) {
  section->name = name;
  section->values.clear();
  for (const RecordField* f = kRecordFields; f->key != nullptr; ++f) {
    section->values.emplace_back(f->key, FieldText(info, f->offset, f->size));
  }
  std::string sealed;
  std::string clear = FieldText(info, offsetof(_tag_DDNS_INFO_, passwd), sizeof(info.passwd));
  int result = SealPassword(clear, &sealed);
  clear.assign(clear.size(), '\0');
  if (result < 0) return result;
  section->values.emplace_back(kPasswordKey, sealed);
  return 0;
}

void SectionToRecord(const Section& section, _tag_DDNS_INFO_* info) {
  memset(info, 0, sizeof(*info));
  for (const RecordField* f = kRecordFields; f->key != nullptr; ++f) {
    if (const std::string* value = section.Find(f->key)) SetField(info, f->offset, f->size, *value);
  }
  // A password that does not open (the key file was lost or replaced) reads as
  // empty: the record still lists, and the password can be entered again.
  std::string clear;
  if (const std::string* sealed = section.Find(kPasswordKey)) {
    if (OpenPassword(*sealed, &clear) == 0) {
      SetField(info, offsetof(_tag_DDNS_INFO_, passwd), sizeof(info->passwd), clear);
    }
  }
  clear.assign(clear.size(), '\0');
}

void FillStatus(_tag_DDNS_INFO_* info) {
  if (info->id[0] == '\0') return;
  if (KLIBCFileGetKeyValue(kStatusFile, info->id, info->status, sizeof(info->status), 0) <= 0) {
    memset(info->status, 0, sizeof(info->status));
  }
  if (KLIBCFileGetKeyValue(kLastUpdatedFile, info->id, info->lastupdated, sizeof(info->lastupdated),
                           0) <= 0) {
    memset(info->lastupdated, 0, sizeof(info->lastupdated));
  }
}

// Edit of the store's text: puts the section in place of the one of its name, or
// after the last one.
int PutSection(const Section& stored, std::string* text) {
  std::vector<Section> sections = ParseSections(*text);
  int index = FindSection(sections, stored.name);
  if (index < 0) {
    sections.push_back(stored);
  } else {
    // A hand-edited store may name a section twice; one record stays, in the first
    // place.
    for (size_t i = sections.size(); i-- > static_cast<size_t>(index) + 1;) {
      if (sections[i].name == stored.name) sections.erase(sections.begin() + i);
    }
    sections[static_cast<size_t>(index)] = stored;
  }
  *text = FormatSections(sections);
  return 0;
}

// Edit of the store's text: drops every section of that name.
int DropSection(const std::string& name, std::string* text, bool exists) {
  if (!exists) return kUnchanged;
  std::vector<Section> sections = ParseSections(*text);
  size_t before = sections.size();
  for (size_t i = sections.size(); i-- > 0;) {
    if (sections[i].name == name) sections.erase(sections.begin() + i);
  }
  if (sections.size() == before) return kUnchanged;
  *text = FormatSections(sections);
  return 0;
}

}  // namespace

int ReadStoredSection(const std::string& name, Section* section) {
  std::vector<Section> sections;
  int result = ReadSectionFile(kStoreFile, true, &sections);
  if (result < 0) return result;
  int index = FindSection(sections, name);
  if (index < 0) return 0;
  *section = sections[static_cast<size_t>(index)];
  return 1;
}

}  // namespace zentddns

extern "C" {

int ZENTDDNSConfigGet(const char* id, _tag_DDNS_INFO_* info) {
  if (info == nullptr) return -EINVAL;
  if (!zentddns::ValidSectionName(id)) return 0;  // no such name can be stored
  zentddns::Section section;
  int result = zentddns::ReadStoredSection(id, &section);
  if (result <= 0) return result;
  zentddns::SectionToRecord(section, info);
  zentddns::FillStatus(info);
  return 1;
}

int ZENTDDNSConfigSet(const char* section, const _tag_DDNS_INFO_* info) {
  if (!zentddns::ValidSectionName(section) || info == nullptr) return -EINVAL;
  zentddns::Section stored;
  int result = zentddns::RecordToSection(section, *info, &stored);
  if (result < 0) return result;
  return klib::UpdateFile(
      zentddns::kStoreFile, zentddns::kStoreMode, klib::ModeRule::kAlways,
      [&stored](std::string* text, bool) { return zentddns::PutSection(stored, text); });
}

int ZENTDDNSConfigDel(const char* section) {
  if (section == nullptr) return -EINVAL;
  if (!zentddns::ValidSectionName(section)) return 0;  // never stored, so absent
  std::string name = section;
  int result = klib::UpdateFile(zentddns::kStoreFile, zentddns::kStoreMode, klib::ModeRule::kAlways,
                                [&name](std::string* text, bool exists) {
                                  return zentddns::DropSection(name, text, exists);
                                });
  return result == zentddns::kUnchanged ? 0 : result;
}

}  // extern "C"
