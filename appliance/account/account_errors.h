// The answers of "register_account" (DDNSHandler::registerAccount, supplied to the
// module by libzentaccount). Parameters, both required texts:
//   "email"     the address of the new account, 1 to 255 characters with an '@'
//               between others, no '"' or control character;
//   "password"  its password, 1 to 1024 bytes; sent once to the maker's service
//               over HTTPS and never stored, logged or answered.
// Success: {"email": E, "account_id": I}, the account now linked (libzentostrum).
#ifndef ZENT_APPLIANCE_ACCOUNT_ERRORS_H_
#define ZENT_APPLIANCE_ACCOUNT_ERRORS_H_

// 114 "WEBAPI_ERR_NO_REQUIRED_PARAM": a parameter is absent, not a text, or empty.
// 1403 "ERR_GET_PROVIDER_CONF_FAILED: URLQuery": the service's address is unknown.
constexpr int kErrRegisterAccount = 1420;  // the service gave no usable answer
constexpr char kTagRegisterAccount[] = "ERR_REGISTER_ACCOUNT_FAILED";
constexpr int kErrAccountRefused = 1421;  // the service refused: its own text is
                                          // the JSON value (this tag when it gave none)
constexpr char kTagAccountRefused[] = "ERR_REGISTER_ACCOUNT_REFUSED";
constexpr int kErrLinkAccount = 1422;  // registered, but the link was not stored
constexpr char kTagLinkAccount[] = "ERR_LINK_OSTRUM_ACCOUNT_FAILED";
constexpr int kErrAccountParam = 1423;  // a parameter is a text but not a usable one
constexpr char kTagAccountParam[] = "ERR_INVALID_ACCOUNT_PARAM";

constexpr size_t kMaxPasswordBytes = 1024;

#endif  // ZENT_APPLIANCE_ACCOUNT_ERRORS_H_
