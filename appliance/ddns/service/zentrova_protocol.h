// The protocol between the appliance and the maker's DDNS service "Zentrova". The
// client in this folder and the test simulator are both built from this text.
//
// Transport
//   One HTTPS POST per operation to the service's query address (the URLQuery of
//   the provider "Zentrova"). Only "https://" addresses are used; redirects are not
//   followed. The server's certificate and name are checked against the trusted
//   certificate authorities (see service_settings.h). The request body is one JSON
//   object (Content-Type: application/json); the answer is HTTP status 200 with one
//   JSON value as its body. Any other status, a body that is not JSON, an answer
//   larger than kMaxAnswerBytes or no answer within the timeout is a failed
//   exchange.
//
// Request members
//   "op"      text, always: one of the operation names below.
//   "serial"  text, always: the appliance's serial number (the custom one when set,
//             else the factory one; "" when neither can be read). It names the
//             appliance to the service.
//
//   op                  further members                      answer
//   "register_hostname" "hostname", "ip", "ipv6": texts,     a report; code 10 the
//                       each only when the caller gave it;   hostname is registered
//                       "forced_update", "heartbeat":        to this appliance, 25
//                       booleans                             the account's e-mail
//                                                            address is not verified
//   "list_domain"       none                                 the domains offered: a
//                                                            JSON array of texts; a
//                                                            report when refused
//   "send_verified_mail" "account": text                     a report; 10 mail sent
//   "heartbeat_pulse"   none                                 a report; 10 noted
//   "heartbeat_stop"    none                                 a report; 10 noted
//   "register_account"  "email", "password": texts           a report; with code 10
//                                                            the object also holds
//                                                            "account_id" (text)
//
// Report
//   An answer object with the member "report": {"code": integer, "text": text}.
//   Codes: 10 done, 20 malformed request, 21 hostname taken, 22 unknown account,
//   23 e-mail address already registered, 25 e-mail address not verified, 30
//   failure inside the service. Codes other than 10 and 25 carry the service's
//   reason in "text", worded for the user.
//
// Example
//   -> {"op":"register_hostname","serial":"2230ABC","hostname":"nas1.zentrova.net",
//       "forced_update":false,"heartbeat":true}
//   <- {"report":{"code":10,"text":"Logged in"}}
//
// The password of "register_account" travels only inside the encrypted body; the
// service keeps it, the appliance never does.
#ifndef ZENT_APPLIANCE_ZENTROVA_PROTOCOL_H_
#define ZENT_APPLIANCE_ZENTROVA_PROTOCOL_H_

namespace zentrova {

// Operation names ("op").
constexpr char kOpRegisterHostname[] = "register_hostname";
constexpr char kOpListDomain[] = "list_domain";
constexpr char kOpSendVerifiedMail[] = "send_verified_mail";
constexpr char kOpHeartbeatPulse[] = "heartbeat_pulse";
constexpr char kOpHeartbeatStop[] = "heartbeat_stop";
constexpr char kOpRegisterAccount[] = "register_account";

// Request members.
constexpr char kOp[] = "op";
constexpr char kSerial[] = "serial";
constexpr char kHostname[] = "hostname";
constexpr char kIp[] = "ip";
constexpr char kIpv6[] = "ipv6";
constexpr char kForcedUpdate[] = "forced_update";
constexpr char kHeartbeat[] = "heartbeat";
constexpr char kAccount[] = "account";
constexpr char kEmail[] = "email";
constexpr char kPassword[] = "password";

// Answer members.
constexpr char kReport[] = "report";
constexpr char kReportCode[] = "code";
constexpr char kReportText[] = "text";
constexpr char kAccountId[] = "account_id";

// Report codes.
constexpr int kCodeDone = 10;
constexpr int kCodeMalformed = 20;
constexpr int kCodeHostnameTaken = 21;
constexpr int kCodeUnknownAccount = 22;
constexpr int kCodeEmailRegistered = 23;
constexpr int kCodeEmailUnverified = 25;
constexpr int kCodeServiceFailure = 30;

constexpr long kHttpOk = 200;
constexpr long kMaxAnswerBytes = 1 << 20;

}  // namespace zentrova

#endif  // ZENT_APPLIANCE_ZENTROVA_PROTOCOL_H_
