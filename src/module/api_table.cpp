/*
 * Maps each web API call, named by group, version and method, to the plain function that answers
 * it, and hands the table out through one exported function. No count goes along with the pointer,
 * so a reader has to stop at the row of zeros. A new row goes before that one, and the array size
 * of 14 grows with it.
 */
#include "api_method_entry.h"
#include "ddns_module.h"

// The method table. Rows are matched by (API, method, version); the row of zeros
// ends the table.
const APIMethodEntry gTable[14] = {
    // API group                 version  method                handler
    {"ZENT.Core.DDNS.Record", 1, "update_ip_address", DDNS_update},
    {"ZENT.Core.DDNS.Record", 1, "create", DDNS_create_record},
    {"ZENT.Core.DDNS.Record", 1, "delete", DDNS_delete_record},
    {"ZENT.Core.DDNS.Record", 1, "set", DDNS_set_record},
    {"ZENT.Core.DDNS.Record", 1, "test", DDNS_test_record},
    {"ZENT.Core.DDNS.Record", 1, "list", DDNS_list_record},
    {"ZENT.Core.DDNS.Zentrova", 1, "register_account", DDNS_register_account},
    {"ZENT.Core.DDNS.Zentrova", 1, "register_hostname", DDNS_register_hostname},
    {"ZENT.Core.DDNS.Zentrova", 1, "send_verified_mail", DDNS_send_verified_mail},
    {"ZENT.Core.DDNS.Zentrova", 1, "list_domain", DDNS_list_domain},
    {"ZENT.Core.DDNS.Zentrova", 1, "get_ostrum_account", DDNS_get_ostrum_account},
    {"ZENT.Core.DDNS.Provider", 1, "list", DDNS_list_provider},
    {"ZENT.Core.DDNS.ExtIP", 1, "list", DDNS_list_extIP},
    {nullptr, 0, nullptr, nullptr},
};

// C linkage keeps the symbol unmangled, so it can be looked up by its plain name.
extern "C" const APIMethodEntry* GetAPITable() { return gTable; }
