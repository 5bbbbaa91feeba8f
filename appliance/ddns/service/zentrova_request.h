// Building the request bodies of the maker's service (zentrova_protocol.h). Plain
// functions from the caller's records to JSON text; nothing is sent here.
#ifndef ZENT_APPLIANCE_ZENTROVA_REQUEST_H_
#define ZENT_APPLIANCE_ZENTROVA_REQUEST_H_

#include <string>

#include "ddns_types.h"

namespace zentrova {

// "register_hostname": the texts the request points to (null ones left out) and
// its two flags as booleans.
std::string HostnameBody(const _tag_HOSTNAME_REQ_& request, const std::string& serial);
// An operation without members of its own: "list_domain", the heartbeat ones.
std::string PlainBody(const char* op, const std::string& serial);
std::string VerifyMailBody(const char* account, const std::string& serial);
// The caller wipes the returned text once it has been sent: it holds the password.
std::string AccountBody(const char* email, const char* password, const std::string& serial);

}  // namespace zentrova

#endif  // ZENT_APPLIANCE_ZENTROVA_REQUEST_H_
