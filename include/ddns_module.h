// The exported face of the module: GetAPITable, the method table it hands out and
// the thirteen entry points named in the table. Each entry point makes exactly one
// call to its DDNSHandler member and returns.
#ifndef ZENT_DDNS_MODULE_H_
#define ZENT_DDNS_MODULE_H_

#include "api_method_entry.h"

extern "C" const APIMethodEntry* GetAPITable();

// 13 rows and a terminating row of zeros.
extern const APIMethodEntry gTable[14];

void DDNS_update(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_create_record(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_delete_record(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_set_record(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_test_record(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_list_record(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_register_account(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_register_hostname(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_send_verified_mail(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_list_domain(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_get_ostrum_account(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_list_provider(ZENT::APIRequest* request, ZENT::APIResponse* response);
void DDNS_list_extIP(ZENT::APIRequest* request, ZENT::APIResponse* response);

#endif  // ZENT_DDNS_MODULE_H_
