/*
 * Builds the JSON request texts. Each builder starts from the shared envelope of operation name
 * and serial number, adds its own members and serializes the result. Only the hostname request
 * tolerates null texts; the other builders need non-null arguments.
 */
#include "zentrova_request.h"

#include <json/json.h>

#include "zentrova_protocol.h"

namespace zentrova {
namespace {

Json::Value Envelope(const char* op, const std::string& serial) {
  Json::Value body(Json::objectValue);
  body[kOp] = op;
  body[kSerial] = serial;
  return body;
}

std::string Text(const Json::Value& body) {
  Json::StreamWriterBuilder writer;
  // An empty indentation makes JsonCpp write the object on one line.
  writer["indentation"] = "";
  return Json::writeString(writer, body);
}

}  // namespace

std::string HostnameBody(const _tag_HOSTNAME_REQ_& request, const std::string& serial) {
  Json::Value body = Envelope(kOpRegisterHostname, serial);
  // A null pointer leaves the member out, while an empty text is still sent as "", so the service
  // can tell the two apart.
  if (request.hostname != nullptr) body[kHostname] = request.hostname;
  if (request.ip != nullptr) body[kIp] = request.ip;
  if (request.ipv6 != nullptr) body[kIpv6] = request.ipv6;
  // The comparison turns the flag into a JSON true or false; assigning it directly would send a
  // number.
  body[kForcedUpdate] = request.forcedUpdate != 0;
  body[kHeartbeat] = request.heartbeat != 0;
  return Text(body);
}

std::string PlainBody(const char* op, const std::string& serial) {
  return Text(Envelope(op, serial));
}

std::string VerifyMailBody(const char* account, const std::string& serial) {
  Json::Value body = Envelope(kOpSendVerifiedMail, serial);
  body[kAccount] = account;
  return Text(body);
}

std::string AccountBody(const char* email, const char* password, const std::string& serial) {
  Json::Value body = Envelope(kOpRegisterAccount, serial);
  body[kEmail] = email;
  body[kPassword] = password;
  return Text(body);
}

}  // namespace zentrova
