/*
 * Builds the host's method list from the shared objects in a folder. File names are collected and
 * sorted first, then each module is opened, asked for its table and its rows are appended. A
 * module that fails is noted in problems and skipped.
 */
#include "module_loader.h"

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>

namespace zent_webapi {

namespace {

typedef const APIMethodEntry* (*GetAPITableFunction)();

// The suffix must end the name: "a.so" passes, while "a.so.1" and a bare ".so" do not.
bool IsModuleName(const std::string& name) {
  return name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
}

}  // namespace

void AddTable(const APIMethodEntry* table, const std::string& module,
              std::vector<LoadedMethod>* methods) {
  if (table == nullptr) return;
  for (const APIMethodEntry* row = table; row->api != nullptr; ++row) {
    // The row is copied, but its strings and handler still point into the module, so the module
    // must not be closed afterwards.
    methods->push_back(LoadedMethod{*row, module});
  }
}

int LoadModules(const std::string& folder, std::vector<LoadedMethod>* methods,
                std::vector<std::string>* problems) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    problems->push_back("cannot read the module folder " + folder);
    return 0;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    if (IsModuleName(entry->d_name)) names.push_back(entry->d_name);
  }
  closedir(dir);
  // A fixed order, so that which of two rows for the same method wins never changes.
  std::sort(names.begin(), names.end());

  int loaded = 0;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // dlerror may return null, which must not be appended to a string.
      const char* why = dlerror();
      problems->push_back("cannot load " + path + ": " + (why != nullptr ? why : "unknown"));
      continue;
    }
    auto get_table = reinterpret_cast<GetAPITableFunction>(dlsym(handle, "GetAPITable"));
    if (get_table == nullptr) {
      problems->push_back(path + " has no GetAPITable");
      dlclose(handle);
      continue;
    }
    AddTable(get_table(), path, methods);
    // A module whose table is null or empty still counts as loaded.
    ++loaded;
  }
  return loaded;
}

}  // namespace zent_webapi
