// zent-webapi: the web API host on the command line.
//
//   zent-webapi call API METHOD [JSON-params] [--version N]
//   zent-webapi methods
//
// "call" loads every module of the module folder, answers one request and prints
// the answer as JSON (see answer_json.h); the exit status is 0 for a success answer
// and 1 for an error answer. "methods" prints one line "API METHOD VERSION" per
// loaded method. Usage errors exit with 2. What goes wrong inside the host (a module
// that does not load, a handler that threw) is told on standard error.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "answer_json.h"
#include "method_dispatch.h"
#include "module_loader.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitErrorAnswer = 1;
constexpr int kExitUsage = 2;

int Usage() {
  std::cerr << "usage: zent-webapi call API METHOD [JSON-params] [--version N]\n"
               "       zent-webapi methods\n";
  return kExitUsage;
}

void TellProblems(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) std::cerr << "zent-webapi: " << problem << "\n";
}

// A version of 1 or more, or false.
bool ParseVersion(const std::string& text, int* version) {
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *version = std::atoi(text.c_str());
  return *version > 0;
}

std::vector<zent_webapi::LoadedMethod> Load() {
  std::vector<zent_webapi::LoadedMethod> methods;
  std::vector<std::string> problems;
  zent_webapi::LoadModules(zent_webapi::kModuleFolder, &methods, &problems);
  TellProblems(problems);
  return methods;
}

int Methods() {
  for (const zent_webapi::LoadedMethod& row : Load()) {
    std::cout << row.entry.api << " " << (row.entry.method ? row.entry.method : "") << " "
              << row.entry.version << "\n";
  }
  return kExitSuccess;
}

int Call(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  int version = zent_webapi::kAnyVersion;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--version") {
      if (i + 1 >= args.size() || !ParseVersion(args[i + 1], &version)) return Usage();
      ++i;
    } else if (arg.rfind("--version=", 0) == 0) {
      if (!ParseVersion(arg.substr(10), &version)) return Usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() < 2 || positional.size() > 3) return Usage();

  Json::Value params(Json::objectValue);
  std::vector<std::string> problems;
  ZENT::APIAnswer answer{false, zent_webapi::kErrBadRequest, Json::Value("WEBAPI_ERR_BAD_REQUEST")};
  bool parsed = true;
  if (positional.size() == 3) {
    Json::CharReaderBuilder reader;
    std::istringstream in(positional[2]);
    std::string why;
    parsed = Json::parseFromStream(reader, in, &params, &why);
    if (!parsed) problems.push_back("the parameters are no JSON: " + why);
    if (parsed && !params.isObject()) {
      problems.push_back("the parameters must be a JSON object");
      parsed = false;
    }
  }
  const std::vector<zent_webapi::LoadedMethod> methods = Load();
  if (parsed) {
    answer =
        zent_webapi::Dispatch(methods, positional[0], positional[1], version, params, &problems);
  }
  TellProblems(problems);
  std::cout << zent_webapi::AnswerText(answer) << std::flush;
  return answer.success ? kExitSuccess : kExitErrorAnswer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> rest(argv + 2, argv + argc);
  if (command == "call") return Call(rest);
  if (command == "methods" && rest.empty()) return Methods();
  return Usage();
}
