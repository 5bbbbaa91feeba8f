// Records exchanged whole between the DDNS module and the DDNS client library.
//
// The character records have a layout fixed byte for byte (the record store, the
// provider file and the module agree on it), checked below with static_assert.
// The request and response records of the maker's service keep the field order of
// the appliance's 32-bit layout, with native pointers on this 64-bit platform; the
// response code is a long so that "%ld" prints it.
#ifndef ZENT_DDNS_TYPES_H_
#define ZENT_DDNS_TYPES_H_

#include <cstddef>

// One DDNS record: the account of the appliance at one provider. Every text is
// NUL-terminated within its field. enable is "true"/"false", heartbeat "yes"/"no".
struct _tag_DDNS_INFO_ {
  char enable[8];
  char id[16];  // provider name, record id and section name
  char reserved[16];
  char hostname[128];
  char username[257];
  char passwd[129];
  char net[16];
  char ip[16];
  char heartbeat[8];
  char status[64];       // filled from "/tmp/ddns.status" when read
  char lastupdated[26];  // filled from "/tmp/ddns.lastupdated" when read
  char ipv6[40];
};

// One node of a section-name list handed out by ZENTDDNSEnumSection.
struct _tag_DDNS_ENUM_ {
  char name[16];
  _tag_DDNS_ENUM_* next;
};

// The configuration of one provider as read from the provider file. The module
// reads URLQuery and website only; the leading bytes belong to the library.
struct _tag_DDNS_PROVIDER_CONF_ {
  char name[16];        // section name
  char protocol[32];    // update protocol of the daemon ("dyndns2", "url", "zentrova")
  char updateUrl[480];  // update address or address template of the daemon
  char URLQuery[512];   // query address of the provider's web service
  char website[516];    // the provider's web site
};

// Request of a hostname registration with the maker's service.
struct _tag_HOSTNAME_REQ_ {
  int reserved;
  int forcedUpdate;  // 1 or 0
  int heartbeat;     // 1 or 0
  int one;           // the constant 1, set right before the call
  const char* URLQuery;
  const char* hostname;  // or null
  const char* ip;        // or null
  const char* ipv6;      // or null
};

// Request of a heartbeat pulse or stop.
struct _tag_HEARTBEAT_REQ_ {
  int reserved0;
  const char* URLQuery;
  int reserved2;
};

// Request of the domain list.
struct _tag_DOMAIN_REQ_ {
  int reserved;
  const char* URLQuery;
};

// Request of a verification mail.
struct _tag_VERIFY_MAIL_REQ_ {
  int reserved0;
  const char* URLQuery;
  const char* account;
  int reserved3;
  int reserved4;
};

// Outcome of one exchange with the maker's service. text is owned by the library
// and released with ZENTDDNSZENTHttpsResponseFree.
struct _tag_HTTPS_RESPONSE_ {
  long code;
  char* text;
};

// A service answer classified by ZENTDDNSZentGetReport.
struct _tag_DDNS_REPORT_ {
  int reserved0;
  const char* text;  // the service's report text
  int reserved[3];
  int code;  // the service's report code
};

// The linked account of the maker's online account service.
struct _tag_OSTRUM_ACCOUNT_ {
  char email[256];
  char accountId[128];
  char reserved[20248 - 256 - 128];
};

static_assert(sizeof(_tag_DDNS_INFO_) == 724, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, enable) == 0, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, id) == 8, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, reserved) == 24, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, hostname) == 40, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, username) == 168, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, passwd) == 425, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, net) == 554, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, ip) == 570, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, heartbeat) == 586, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, status) == 594, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, lastupdated) == 658, "record layout");
static_assert(offsetof(_tag_DDNS_INFO_, ipv6) == 684, "record layout");
static_assert(offsetof(_tag_DDNS_ENUM_, name) == 0, "list node layout");
static_assert(offsetof(_tag_DDNS_ENUM_, next) == 16, "list node layout");
static_assert(sizeof(_tag_DDNS_PROVIDER_CONF_) == 1556, "provider layout");
static_assert(offsetof(_tag_DDNS_PROVIDER_CONF_, URLQuery) == 528, "provider layout");
static_assert(offsetof(_tag_DDNS_PROVIDER_CONF_, website) == 1040, "provider layout");
static_assert(sizeof(_tag_OSTRUM_ACCOUNT_) == 20248, "account layout");

#endif  // ZENT_DDNS_TYPES_H_
