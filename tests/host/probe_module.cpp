// A module of probing handlers for the host's tests: versions, repeated answers,
// no answer and exceptions.
#include <stdexcept>

#include "api_method_entry.h"
#include "webapi.h"

namespace {

// Without "x" the default is returned, so the answer is a successful null.
void EchoV1(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  response->SetSuccess(request->GetParam("x", Json::Value()));
}

void EchoV2(ZENT::APIRequest*, ZENT::APIResponse* response) { response->SetSuccess("v2"); }

void Twice(ZENT::APIRequest*, ZENT::APIResponse* response) {
  response->SetError(1404, "first");
  response->SetSuccess("second");
}

void SuccessThenError(ZENT::APIRequest*, ZENT::APIResponse* response) {
  response->SetSuccess("answered");
  response->SetError(1406, "ERR_DELETE_RECORD_FAILED");
}

// The success set first lets the test prove that a later exception overrides it.
void Throws(ZENT::APIRequest*, ZENT::APIResponse* response) {
  response->SetSuccess("before the throw");
  throw std::runtime_error("probe failure");
}

// An int is not a std::exception, so only a catch-all handler stops it.
void ThrowsInt(ZENT::APIRequest*, ZENT::APIResponse*) { throw 7; }

// For "x" = 5, asCString() throws before SetSuccess() is entered, so no answer has been set.
void WrongType(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  response->SetSuccess(request->GetParam("x", Json::Value()).asCString());
}

void Silent(ZENT::APIRequest*, ZENT::APIResponse*) {}

// The row of nulls marks the end, as the table carries no length. Adding a row changes the method
// count that ModuleLoaderTest expects.
const APIMethodEntry kProbeTable[] = {
    {"Probe", 1, "echo", EchoV1},          {"Probe", 2, "echo", EchoV2},
    {"Probe", 1, "twice", Twice},          {"Probe", 1, "success_then_error", SuccessThenError},
    {"Probe", 1, "throws", Throws},        {"Probe", 1, "throws_int", ThrowsInt},
    {"Probe", 1, "wrong_type", WrongType}, {"Probe", 1, "silent", Silent},
    {nullptr, 0, nullptr, nullptr},
};

}  // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by plain name.
extern "C" const APIMethodEntry* GetAPITable() { return kProbeTable; }
