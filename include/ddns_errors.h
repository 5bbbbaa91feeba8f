// The module's error codes and their tags, the JSON texts answered with them.
#ifndef ZENT_DDNS_ERRORS_H_
#define ZENT_DDNS_ERRORS_H_

// Lies outside the module's own 1400 range and fits between the host's codes 113 and 115 in
// method_dispatch.h, so it clashes with neither.
constexpr int kErrNoRequiredParam = 114;
constexpr int kErrListProvider = 1400;
constexpr int kErrListRecord = 1401;
constexpr int kErrListDomain = 1402;
// Two tags below belong to this name, so the code alone does not tell which of them was answered.
constexpr int kErrGetProviderConf = 1403;
constexpr int kErrSetRecord = 1404;
constexpr int kErrGetRecord = 1405;
constexpr int kErrDeleteRecord = 1406;
constexpr int kErrUpdate = 1407;
constexpr int kErrSendMail = 1408;
constexpr int kErrTimeout = 1409;
constexpr int kErrOperation = 1410;
// Has no tag below, because the service's own report text is answered with it. The numbering has
// gaps: 1411, 1412 and 1414 are not defined here.
constexpr int kErrServiceRefused = 1413;
constexpr int kErrStartDaemon = 1415;
constexpr int kErrEnumHaNet = 1416;
constexpr int kErrGetHaIp = 1417;
constexpr int kErrGetOstrumAccount = 1418;

// Tags pair with codes by name only, kTagX with kErrX; the compiler does not check that a call
// uses a matching pair.
constexpr char kTagNoRequiredParam[] = "WEBAPI_ERR_NO_REQUIRED_PARAM";
constexpr char kTagListProvider[] = "ERR_LIST_PROVIDER_FAILED";
constexpr char kTagListRecord[] = "ERR_LIST_RECORD_FAILED";
constexpr char kTagListDomain[] = "ERR_LIST_ZENTROVA_DOMAIN_FAILED";
constexpr char kTagGetProviderConf[] = "ERR_GET_PROVIDER_CONF_FAILED";
// Extends the previous tag with a suffix, so a comparison of the whole text tells the two apart.
constexpr char kTagGetProviderConfURLQuery[] = "ERR_GET_PROVIDER_CONF_FAILED: URLQuery";
constexpr char kTagSetRecord[] = "ERR_SET_RECORD_FAILED";
constexpr char kTagGetRecord[] = "ERR_GET_RECORD_FAILED";
constexpr char kTagDeleteRecord[] = "ERR_DELETE_RECORD_FAILED";
constexpr char kTagUpdate[] = "ERR_UPDATE_FAILED";
constexpr char kTagSendMail[] = "ERR_SEND_MAIL_FAILED";
constexpr char kTagTimeout[] = "ERR_OPERATION_TIMEOUT";
constexpr char kTagOperation[] = "ERR_OPERATION_FAILED";
constexpr char kTagStartDaemon[] = "ERR_START_DAEMON_FAILED,";
constexpr char kTagEnumHaNet[] = "ERR_ENUM_HA_NET_FAILED";
constexpr char kTagGetHaIp[] = "ERR_GET_HA_IP_FAILED";
constexpr char kTagGetOstrumAccount[] = "ERR_GET_OSTRUM_ACCOUNT_FAILED";

#endif  // ZENT_DDNS_ERRORS_H_
