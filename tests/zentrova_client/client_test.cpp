// The maker's service client of libzentddns against the simulator: every
// operation, what reaches the service, the results, what is left to free, and the
// failures (a refused certificate, a timeout, an answer that is not JSON).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "sim_world.h"
#include "zentddns.h"
#include "zentrova_client.h"
#include "zentrova_protocol.h"

namespace {

using sim_world::Sim;
using sim_world::SimTest;

// One exchange of each kind, called through the library as its users do.
struct Operation {
  const char* name;
  const char* op;  // the operation the service receives
  // Gives the library's return value. The url is only borrowed and must stay valid for the
  // duration of the call.
  std::function<int(const char* url, _tag_HTTPS_RESPONSE_* response)> call;
};

// Fills in the least that a registration needs. Zeroing the request leaves the other texts null,
// and null texts are left out of what is sent.
int Hostname(const char* url, _tag_HTTPS_RESPONSE_* response) {
  _tag_HOSTNAME_REQ_ request;
  memset(&request, 0, sizeof(request));
  request.URLQuery = url;
  request.one = 1;
  return ZENTDDNSZentHostnameCreate(&request, response);
}
int Domains(const char* url, _tag_HTTPS_RESPONSE_* response) {
  _tag_DOMAIN_REQ_ request;
  memset(&request, 0, sizeof(request));
  request.URLQuery = url;
  return ZENTDDNSZentDomainEnum(&request, response);
}
// Unlike the other requests built from a zeroed struct here, this one needs an account; without it
// the library gives -1 and contacts nobody.
int Mail(const char* url, _tag_HTTPS_RESPONSE_* response) {
  _tag_VERIFY_MAIL_REQ_ request;
  memset(&request, 0, sizeof(request));
  request.URLQuery = url;
  request.account = "owner@example.com";
  return ZENTDDNSZentVerificationMailSend(&request, response);
}
int Pulse(const char* url, _tag_HTTPS_RESPONSE_* response) {
  _tag_HEARTBEAT_REQ_ request;
  memset(&request, 0, sizeof(request));
  request.URLQuery = url;
  return ZENTDDNSZentHeartbeatPulse(&request, response);
}
int StopBeat(const char* url, _tag_HTTPS_RESPONSE_* response) {
  _tag_HEARTBEAT_REQ_ request;
  memset(&request, 0, sizeof(request));
  request.URLQuery = url;
  return ZENTDDNSZentHeartbeatStop(&request, response);
}
// The account id goes into a local buffer and is dropped, so that this call fits the common
// signature; the id has its own test below.
int Account(const char* url, _tag_HTTPS_RESPONSE_* response) {
  ZENTDDNSZentAccountReq request{url, "owner@example.com", "s3cret-pw"};
  char id[128] = {};
  return ZENTDDNSZentAccountRegister(&request, response, id, sizeof(id));
}

// The looping tests run over this table, so an operation added here is covered by all of them.
const Operation kOperations[] = {
    {"hostname", zentrova::kOpRegisterHostname, Hostname},
    {"domains", zentrova::kOpListDomain, Domains},
    {"mail", zentrova::kOpSendVerifiedMail, Mail},
    {"pulse", zentrova::kOpHeartbeatPulse, Pulse},
    {"stop", zentrova::kOpHeartbeatStop, StopBeat},
    {"account", zentrova::kOpRegisterAccount, Account},
};

// Makes an object with a single member: Entry("status", 500) gives {"status":500}.
Json::Value Entry(const char* key, const Json::Value& value) {
  Json::Value entry(Json::objectValue);
  entry[key] = value;
  return entry;
}

// Files the entry under the operation it is meant for: the domain list with a delay becomes an
// object with kOpListDomain as key and {"delay_ms":4000} as value.
Json::Value ScriptFor(const char* op, const Json::Value& entry) {
  Json::Value script(Json::objectValue);
  script[op] = entry;
  return script;
}

using ClientTest = SimTest;

TEST_F(ClientTest, EveryOperationReachesTheServiceAndLeavesItsAnswer) {
  for (const Operation& o : kOperations) {
    SCOPED_TRACE(o.name);
    // Without this the requests of the earlier rounds would still be counted, and the check for
    // exactly one would fail.
    Sim().ClearRequests();
    _tag_HTTPS_RESPONSE_ response;
    memset(&response, 0, sizeof(response));
    // A temporary string lives until the end of the full statement, so the pointer from c_str()
    // holds for the whole call.
    EXPECT_EQ(o.call(Sim().url().c_str(), &response), 0);
    EXPECT_EQ(response.code, 200);
    ASSERT_NE(response.text, nullptr);
    EXPECT_NE(std::string(response.text), "");

    std::vector<Json::Value> requests = Sim().Requests();
    // Exactly one request: the library neither repeats the call nor sends a second one beside it.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"].asString(), "POST");
    EXPECT_EQ(requests[0]["path"].asString(), "/zentrova/v1");
    EXPECT_EQ(requests[0]["op"].asString(), o.op);
    // The sandbox's factory serial names the appliance.
    EXPECT_EQ(requests[0]["body"]["serial"].asString().rfind("ZT", 0), 0u);

    // The free also sets text to null and code to 0, so the struct can be used again or freed once
    // more.
    ZENTDDNSZENTHttpsResponseFree(&response);
    EXPECT_EQ(response.text, nullptr);
    EXPECT_EQ(response.code, 0);
  }
}

TEST_F(ClientTest, HostnameRegistrationSendsWhatTheRequestHolds) {
  _tag_HOSTNAME_REQ_ request;
  _tag_HTTPS_RESPONSE_ response;
  memset(&request, 0, sizeof(request));
  memset(&response, 0, sizeof(response));
  // The request keeps only the pointer, so the string needs a name and must live as long as the
  // request is used.
  std::string url = Sim().url();
  request.URLQuery = url.c_str();
  request.forcedUpdate = 1;
  request.one = 1;
  request.hostname = "nas1.zentrova.net";
  request.ipv6 = "2001:db8::5";
  // An entry under "body" scripts the answer as raw text; under "json" it takes a JSON value, as
  // in the domain list test.
  Sim().Script(ScriptFor(zentrova::kOpRegisterHostname,
                         Entry("body", R"({"report":{"code":25,"text":"Verify first"}})")));

  // The result is 0 although code 25 is a refusal: registration hands the answer on, and the
  // caller learns of the refusal from ZENTDDNSZentGetReport.
  ASSERT_EQ(ZENTDDNSZentHostnameCreate(&request, &response), 0);
  _tag_DDNS_REPORT_ report;
  memset(&report, 0, sizeof(report));
  ASSERT_EQ(ZENTDDNSZentGetReport(response.text, &report), 1);
  EXPECT_EQ(report.code, 25);
  EXPECT_STREQ(report.text, "Verify first");

  Json::Value body = Sim().Requests().at(0)["body"];
  EXPECT_EQ(body["hostname"].asString(), "nas1.zentrova.net");
  EXPECT_EQ(body["ipv6"].asString(), "2001:db8::5");
  EXPECT_FALSE(body.isMember("ip"));  // a null text is left out
  // The int flags of the request arrive as JSON booleans, and the comparison also covers the type.
  // An unset flag is sent as false and not left out like a null text.
  EXPECT_EQ(body["forced_update"], Json::Value(true));
  EXPECT_EQ(body["heartbeat"], Json::Value(false));
  ZENTDDNSZENTHttpsResponseFree(&response);
}

TEST_F(ClientTest, DomainListIsTheServicesJsonAsSent) {
  _tag_HTTPS_RESPONSE_ response;
  memset(&response, 0, sizeof(response));
  Json::Value domains(Json::arrayValue);
  domains.append("zentrova.net");
  Sim().Script(ScriptFor(zentrova::kOpListDomain, Entry("json", domains)));
  ASSERT_EQ(Domains(Sim().url().c_str(), &response), 0);
  // Compared as text, so any change of spacing or an added line feed would show.
  EXPECT_STREQ(response.text, R"(["zentrova.net"])");
  ZENTDDNSZENTHttpsResponseFree(&response);
}

TEST_F(ClientTest, AccountRegistrationGivesTheAccountIdAndSendsThePasswordOnce) {
  ZENTDDNSZentAccountReq request{nullptr, "owner@example.com", "s3cret-pw"};
  _tag_HTTPS_RESPONSE_ response;
  memset(&response, 0, sizeof(response));
  std::string url = Sim().url();
  request.URLQuery = url.c_str();
  char id[128] = {};
  ASSERT_EQ(ZENTDDNSZentAccountRegister(&request, &response, id, sizeof(id)), 0);
  // The id reaches the caller through the buffer, while the response still holds the complete
  // answer and has to be freed separately.
  EXPECT_STREQ(id, "ZA-1001");
  Json::Value body = Sim().Requests().at(0)["body"];
  EXPECT_EQ(body["email"].asString(), "owner@example.com");
  // "s3cret-pw" has 9 characters; the recorded request holds the length in place of the password.
  EXPECT_EQ(body["password_length"].asInt(), 9);
  ZENTDDNSZENTHttpsResponseFree(&response);

  // An id that does not fit the caller's buffer is not cut: no account.
  memset(&response, 0, sizeof(response));
  // "ZA-1001" needs 8 bytes with its terminating zero and cannot fit into 4. The call then gives
  // -2, like a refused registration, and leaves the buffer an empty string.
  char small[4] = {};
  EXPECT_EQ(ZENTDDNSZentAccountRegister(&request, &response, small, sizeof(small)), -2);
  EXPECT_STREQ(small, "");
  ZENTDDNSZENTHttpsResponseFree(&response);
}

struct RefusalCase {
  const char* name;
  int hostname;  // what the answer-passing registration gives
  int acting;    // what mail, heartbeat and account give
  const char* answer;
};

// Only text that is not JSON fails both groups. For the other two answers the passing operations
// give 0, because the caller reads the answer itself, and the acting ones give -2, because the
// action was not confirmed.
constexpr RefusalCase kRefusalCases[] = {
    {"refused with a report", 0, -2, R"({"report":{"code":22,"text":"Unknown account"}})"},
    {"json without a report", 0, -2, R"({"ok":true})"},
    {"not json", -1, -1, "<html>Service Unavailable</html>"},
};

TEST_F(ClientTest, AnswersOtherThanDoneAreJudgedAndKeptForTheLog) {
  for (const RefusalCase& c : kRefusalCases) {
    for (const Operation& o : kOperations) {
      SCOPED_TRACE(std::string(c.name) + " / " + o.name);
      Sim().Script(ScriptFor(o.op, Entry("body", c.answer)));
      _tag_HTTPS_RESPONSE_ response;
      memset(&response, 0, sizeof(response));
      // Registration of a hostname and the domain list pass the answer on; the other operations
      // are judged by the acting column.
      bool passing = std::string(o.op) == zentrova::kOpRegisterHostname ||
                     std::string(o.op) == zentrova::kOpListDomain;
      EXPECT_EQ(o.call(Sim().url().c_str(), &response), passing ? c.hostname : c.acting);
      EXPECT_EQ(response.code, 200);
      ASSERT_NE(response.text, nullptr);
      // The text is kept unchanged for each verdict, also when the call gave -1, so it has to be
      // freed in the failing cases too.
      EXPECT_STREQ(response.text, c.answer);
      ZENTDDNSZENTHttpsResponseFree(&response);
    }
  }
}

TEST_F(ClientTest, ServerErrorStatusFailsTheExchange) {
  Sim().Script(ScriptFor(zentrova::kOpRegisterHostname, Json::Value(Entry("status", 500))));
  _tag_HTTPS_RESPONSE_ response;
  memset(&response, 0, sizeof(response));
  EXPECT_EQ(Hostname(Sim().url().c_str(), &response), -1);
  // The status is kept although the exchange failed, which tells a server error from a connection
  // that never gave an answer and leaves code 0.
  EXPECT_EQ(response.code, 500);
  ZENTDDNSZENTHttpsResponseFree(&response);
}

TEST_F(ClientTest, CertificateOfAnUntrustedAuthorityIsRefused) {
  // Points the library at an authority that did not sign the simulator's certificate.
  sim_world::SetSetting(zentddns::kCaBundleKey, Sim().otherCaFile());
  for (const Operation& o : kOperations) {
    SCOPED_TRACE(o.name);
    _tag_HTTPS_RESPONSE_ response;
    memset(&response, 0, sizeof(response));
    EXPECT_EQ(o.call(Sim().url().c_str(), &response), -1);
    // No HTTP answer was received, so there is no status to report.
    EXPECT_EQ(response.code, 0);
    ASSERT_NE(response.text, nullptr);  // the reason, for the log line
    EXPECT_NE(std::string(response.text), "");
    ZENTDDNSZENTHttpsResponseFree(&response);
  }
  // The handshake ends before any request is sent, so the service must not have seen account or
  // password of any operation.
  EXPECT_TRUE(Sim().Requests().empty());
}

TEST_F(ClientTest, SystemAuthoritiesDoNotTrustTheTestAuthority) {
  sim_world::SetSetting(zentddns::kCaBundleKey, "");
  _tag_HTTPS_RESPONSE_ response;
  memset(&response, 0, sizeof(response));
  EXPECT_EQ(Hostname(Sim().url().c_str(), &response), -1);
  ZENTDDNSZENTHttpsResponseFree(&response);
  // A failed result alone would not show whether the request had already gone out before the
  // refusal.
  EXPECT_TRUE(Sim().Requests().empty());
}

TEST_F(ClientTest, AddressesOtherThanHttpsAreNotContacted) {
  std::string url = Sim().url();
  // Cutting the five characters of "https" and putting "http" in front keeps host and port, so
  // something does listen at the plain address and only the scheme can be the reason for the
  // refusal.
  std::string plain = "http" + url.substr(5);
  const std::string kUrls[] = {plain, "file:///etc/zentinfo.conf", "", "127.0.0.1"};
  for (const std::string& address : kUrls) {
    SCOPED_TRACE(address);
    _tag_HTTPS_RESPONSE_ response;
    memset(&response, 0, sizeof(response));
    EXPECT_EQ(Hostname(address.c_str(), &response), -1);
    ZENTDDNSZENTHttpsResponseFree(&response);
  }
  // Checked once after the loop, for all the addresses together.
  EXPECT_TRUE(Sim().Requests().empty());
}

TEST_F(ClientTest, SlowServiceTimesOutWithinTheSetting) {
  // The answer is held back for 4000 ms, longer than the library is allowed to wait.
  Json::Value entry = Entry("delay_ms", 4000);
  Sim().Script(ScriptFor(zentrova::kOpListDomain, entry));
  _tag_HTTPS_RESPONSE_ response;
  memset(&response, 0, sizeof(response));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Domains(Sim().url().c_str(), &response), -1);
  auto took = std::chrono::steady_clock::now() - start;
  // The upper bound lies below the 4000 ms delay, so the call cannot have waited for the answer.
  // The lower bound shows that it really waited and did not fail at once for another reason.
  EXPECT_LT(took, std::chrono::milliseconds(3500));
  EXPECT_GE(took, std::chrono::milliseconds(1900));
  EXPECT_EQ(response.code, 0);
  ZENTDDNSZENTHttpsResponseFree(&response);
}

TEST_F(ClientTest, NullRequestsFailWithoutAnExchange) {
  _tag_HTTPS_RESPONSE_ response;
  memset(&response, 0, sizeof(response));
  _tag_HOSTNAME_REQ_ hostname;
  memset(&hostname, 0, sizeof(hostname));  // no URLQuery
  // A null URL, a null request and a missing account are each refused before anything is sent.
  EXPECT_EQ(ZENTDDNSZentHostnameCreate(&hostname, &response), -1);
  EXPECT_EQ(ZENTDDNSZentHostnameCreate(nullptr, &response), -1);
  _tag_VERIFY_MAIL_REQ_ mail;
  memset(&mail, 0, sizeof(mail));
  std::string url = Sim().url();
  mail.URLQuery = url.c_str();  // no account
  EXPECT_EQ(ZENTDDNSZentVerificationMailSend(&mail, &response), -1);
  // These refusals leave the response untouched, so there is nothing to free, unlike a failed
  // connection, which leaves its reason in the text.
  EXPECT_EQ(response.text, nullptr);
  EXPECT_TRUE(Sim().Requests().empty());
}

// Needs no simulator, hence a plain TEST. Callers can thus free a response on every path, also
// when no exchange took place.
TEST(HttpsResponseFree, AcceptsAllZeroAndNull) {
  _tag_HTTPS_RESPONSE_ response;
  memset(&response, 0, sizeof(response));
  ZENTDDNSZENTHttpsResponseFree(&response);
  ZENTDDNSZENTHttpsResponseFree(&response);  // twice: still all zero
  ZENTDDNSZENTHttpsResponseFree(nullptr);
  EXPECT_EQ(response.text, nullptr);
  EXPECT_EQ(response.code, 0);
}

}  // namespace
