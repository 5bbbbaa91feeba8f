/*
 * Free functions of one common signature that pass a web API request and response on to the static
 * methods of DDNSHandler, so that the method table can hold plain function pointers. They add no
 * checks and no answer of their own: what the handler sets in the response is the result.
 */
#include "ddns_handler.h"
#include "ddns_module.h"

void DDNS_update(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::update(request, response);
}

void DDNS_create_record(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::createRecord(request, response);
}

void DDNS_delete_record(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::deleteRecord(request, response);
}

void DDNS_set_record(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::setRecord(request, response);
}

void DDNS_test_record(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::testRecord(request, response);
}

void DDNS_list_record(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::listRecord(request, response);
}

void DDNS_register_account(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::registerAccount(request, response);
}

void DDNS_register_hostname(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::registerHostname(request, response);
}

void DDNS_send_verified_mail(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::sendVerifiedMail(request, response);
}

void DDNS_list_domain(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  DDNSHandler::list_domain(request, response);
}

// The handler takes no request, so the parameter stays unnamed; it is still needed, because the
// table stores this function under the same pointer type as the others.
void DDNS_get_ostrum_account(ZENT::APIRequest*, ZENT::APIResponse* response) {
  DDNSHandler::getOstrumAccount(response);
}

void DDNS_list_provider(ZENT::APIRequest*, ZENT::APIResponse* response) {
  DDNSHandler::listProvider(response);
}

void DDNS_list_extIP(ZENT::APIRequest*, ZENT::APIResponse* response) {
  DDNSHandler::listExtIP(response);
}
