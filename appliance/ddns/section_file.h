// The sectioned file format of "/etc/ddns.conf" and "/etc.defaults/ddns_provider.conf".
//
//   # a comment line (also ';'); blank lines are ignored
//   [name]
//   key="value"
//
// A section runs from its "[name]" line to the next one; sections keep their order
// in the file. Lines before the first section and lines that are neither a section
// line nor key=value are ignored. Keys are trimmed of blanks. A value in double
// quotes is escaped, so that any text round-trips byte for byte: \\ is a
// backslash, \" a double quote, \n \r \t those control characters and \xHH any
// other byte; an unknown escape stands for itself. A value without quotes is taken
// as written, trimmed of blanks (for hand-written files). A file that holds only
// blank lines, such as the single line feed of an emptied store, has no section.
#ifndef ZENT_APPLIANCE_DDNS_SECTION_FILE_H_
#define ZENT_APPLIANCE_DDNS_SECTION_FILE_H_

#include <string>
#include <utility>
#include <vector>

namespace zentddns {

struct Section {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;  // unescaped, in file order

  // The value of key, or null when the section has none (the first one counts).
  const std::string* Find(const std::string& key) const;
};

// Parses text; never fails (what it cannot read it skips).
std::vector<Section> ParseSections(const std::string& text);
// Formats sections so that ParseSections gives them back unchanged: one "[name]"
// line, then one key="escaped" line per value, a blank line between sections.
std::string FormatSections(const std::vector<Section>& sections);

// The text of one value in double quotes, escaped.
std::string QuoteValue(const std::string& value);

// Index of the first section called name, or -1.
int FindSection(const std::vector<Section>& sections, const std::string& name);

// Reads and parses the file at path without following a symlink there.
// 0: *sections holds its sections. 1: there is no such file (*sections empty).
// Negative errno: it cannot be read (*sections empty). With lock true it reads under
// a shared lock of the file's lock file (the files that the library writes); the
// provider file, which it never writes, is read without one.
int ReadSectionFile(const std::string& path, bool lock, std::vector<Section>* sections);

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_DDNS_SECTION_FILE_H_
