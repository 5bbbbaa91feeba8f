#include "section_file.h"

#include <errno.h>

#include "safe_file.h"

namespace zentddns {
namespace {

constexpr char kBlanks[] = " \t";

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Unescapes the quoted value that starts after the opening quote at text[pos].
std::string Unquote(const std::string& text, size_t pos) {
  std::string value;
  for (size_t i = pos; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') break;
    if (c != '\\' || i + 1 >= text.size()) {
      value += c;
      continue;
    }
    char e = text[++i];
    switch (e) {
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      case 't':
        value += '\t';
        break;
      case 'x':
        if (i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
          value += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
          i += 2;
        } else {
          value += e;
        }
        break;
      default:  // \\, \" and unknown escapes stand for the character itself
        value += e;
        break;
    }
  }
  return value;
}

}  // namespace

const std::string* Section::Find(const std::string& key) const {
  for (const auto& entry : values) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

std::vector<Section> ParseSections(const std::string& text) {
  std::vector<Section> sections;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // A file edited elsewhere may end its lines in "\r\n"; the format never writes a
    // bare carriage return, it escapes it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
    if (trimmed[0] == '[' && trimmed.back() == ']') {
      sections.push_back(Section{trimmed.substr(1, trimmed.size() - 2), {}});
      continue;
    }
    size_t equals = trimmed.find('=');
    if (equals == std::string::npos || sections.empty()) continue;
    std::string key = Trim(trimmed.substr(0, equals));
    if (key.empty()) continue;
    // The value is taken from the untrimmed line so that an escaped value keeps
    // every byte; only blanks before its opening quote are skipped.
    size_t valueStart = line.find('=') + 1;
    size_t quote = line.find_first_not_of(kBlanks, valueStart);
    std::string value;
    if (quote != std::string::npos && line[quote] == '"') {
      value = Unquote(line, quote + 1);
    } else {
      value = Trim(line.substr(valueStart));
    }
    sections.back().values.emplace_back(key, value);
  }
  return sections;
}

std::string QuoteValue(const std::string& value) {
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (char c : value) {
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        quoted += "\\\\";
        break;
      case '"':
        quoted += "\\\"";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (u < 0x20 || u == 0x7f) {
          quoted += "\\x";
          quoted += kHex[u >> 4];
          quoted += kHex[u & 0xf];
        } else {
          quoted += c;
        }
        break;
    }
  }
  quoted += '"';
  return quoted;
}

std::string FormatSections(const std::vector<Section>& sections) {
  std::string text;
  for (const Section& section : sections) {
    if (!text.empty()) text += '\n';
    text += "[" + section.name + "]\n";
    for (const auto& entry : section.values) {
      text += entry.first + "=" + QuoteValue(entry.second) + "\n";
    }
  }
  return text;
}

int FindSection(const std::vector<Section>& sections, const std::string& name) {
  for (size_t i = 0; i < sections.size(); ++i) {
    if (sections[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int ReadSectionFile(const std::string& path, bool lock, std::vector<Section>* sections) {
  sections->clear();
  klib::FileLock shared;
  if (lock) {
    int result = shared.Acquire(path, klib::FileLock::Mode::kShared);
    // A reader that may not create the lock file (a file of root's read by another
    // user) still reads: every writer replaces the file atomically.
    if (result < 0 && result != -EACCES && result != -EROFS) return result;
  }
  std::string text;
  int result = klib::ReadFileNoFollow(path, &text);
  if (result == -ENOENT) return 1;
  if (result < 0) return result;
  *sections = ParseSections(text);
  return 0;
}

}  // namespace zentddns
