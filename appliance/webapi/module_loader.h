// Loading the web API modules of a module folder.
//
// Every "*.so" of the folder is opened with dlopen(RTLD_NOW), so that a module whose
// symbols cannot all be resolved is refused at load time instead of failing in the
// middle of a request. Its method table comes from its GetAPITable and is read up to
// the row whose API name is null. Loaded modules stay loaded for the life of the
// process: their handlers and table rows are used until it ends.
#ifndef ZENT_WEBAPI_MODULE_LOADER_H_
#define ZENT_WEBAPI_MODULE_LOADER_H_

#include <string>
#include <vector>

#include "api_method_entry.h"

namespace zent_webapi {

// The folder from which the host loads its modules.
constexpr char kModuleFolder[] = "/usr/zent/lib/webapi";

// One method table row and the module it came from.
struct LoadedMethod {
  APIMethodEntry entry;
  std::string module;  // file path of the module
};

// Loads the modules of folder, in file name order, and appends the rows of their
// method tables to methods. A module that cannot be opened or has no GetAPITable
// adds a line to problems and nothing to methods; the other modules still load.
// Returns the number of modules loaded. A folder that cannot be read loads none and
// says so in problems.
int LoadModules(const std::string& folder, std::vector<LoadedMethod>* methods,
                std::vector<std::string>* problems);

// Appends the rows of table (up to its null row) to methods, naming module as their
// origin. A null table adds nothing.
void AddTable(const APIMethodEntry* table, const std::string& module,
              std::vector<LoadedMethod>* methods);

}  // namespace zent_webapi

#endif  // ZENT_WEBAPI_MODULE_LOADER_H_
