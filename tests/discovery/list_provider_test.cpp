/*
 * Runs DDNSHandler::listProvider against the fake platform and checks which providers are listed,
 * in what order and with which fields. A test fills the fake's provider list, scripts read
 * failures where needed and makes one call; Providers then checks the answer and the release of
 * the section list before handing out the array for comparison. The state behind fake::W() is
 * shared, so the tables reset it for each case before adding providers.
 */
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "fake_platform.h"

namespace {

class ListProviderTest : public fake::Test {};

// The website is built by the same pattern as in Object, so the two must be changed together.
// registrable is an int because the tests also need values such as 2 and -1.
void AddProvider(const char* name, int registrable) {
  fake::W().providers.push_back(fake::Provider{
      name, std::string("https://www.") + name + ".example", "https://query.example", registrable});
}

Json::Value Object(const char* name, bool registrable) {
  Json::Value object(Json::objectValue);
  object["id"] = name;
  object["provider"] = name;
  object["registrable"] = registrable;
  object["website"] = std::string("https://www.") + name + ".example";
  return object;
}

// The answer of the one call, and the list was released after it.
const Json::Value& Providers(const fake::Call& call) {
  // Static because a reference to it is returned. It is a null value, which differs from an empty
  // array, so a failed answer cannot pass where an empty list is expected.
  static const Json::Value kNone;
  EXPECT_EQ(call.answers().size(), 1u);
  if (call.answers().empty() || !call.answers()[0].success) return kNone;
  EXPECT_EQ(call.answers()[0].data.size(), 1u);
  // The list must be released after the answer has been given, exactly once and with no node left
  // over.
  EXPECT_GT(fake::Find("ZENTDDNSEnumSectionFree()"), fake::Find("answer ", true));
  EXPECT_EQ(fake::W().listsReleased, 1);
  EXPECT_EQ(fake::W().liveListNodes, 0);
  return call.answers()[0].data["providers"];
}

TEST_F(ListProviderTest, ListsReadableProvidersInFileOrder) {
  struct Case {
    const char* name;
    std::vector<const char*> unreadable;  // providers whose configuration read fails
    std::vector<const char*> listed;
  };
  const Case kCases[] = {
      {"all readable", {}, {"Alpha", "Beta", "Gamma"}},
      {"second unreadable", {"Beta"}, {"Alpha", "Gamma"}},
      {"first and last unreadable", {"Alpha", "Gamma"}, {"Beta"}},
      {"none readable", {"Alpha", "Beta", "Gamma"}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    AddProvider("Alpha", 1);
    AddProvider("Beta", 1);
    AddProvider("Gamma", 1);
    // Anything but exactly 1 leaves a provider out: absent, unreadable file, or odd.
    constexpr int kNotRead[] = {0, -1, 2};
    for (size_t i = 0; i < c.unreadable.size(); ++i) {
      // Failures are scripted by provider name and take turns through the three results: with none
      // readable, Alpha gets 0, Beta -1 and Gamma 2.
      fake::Script("ZENTDDNSProviderConfigGet", kNotRead[i % 3], c.unreadable[i]);
    }
    fake::Call call;
    DDNSHandler::listProvider(&call.response);

    Json::Value expected(Json::arrayValue);
    for (const char* name : c.listed) expected.append(Object(name, true));
    EXPECT_EQ(Providers(call), expected);
    // A provider that is left out must not be asked whether it is registrable.
    EXPECT_EQ(fake::Count("ZENTDDNSIsRegistrable", true), static_cast<int>(c.listed.size()));
    EXPECT_TRUE(fake::W().logs.empty());
  }
}

TEST_F(ListProviderTest, RegistrableOnlyForExactlyOne) {
  struct Case {
    int registrable;
    bool expected;
  };
  // Values such as 2 and -1 would count as true in a plain test for nonzero; the answer must be
  // false for them.
  constexpr Case kCases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.registrable);
    fake::Reset();
    AddProvider("Zentrova", c.registrable);
    fake::Call call;
    DDNSHandler::listProvider(&call.response);
    Json::Value expected(Json::arrayValue);
    expected.append(Object("Zentrova", c.expected));
    EXPECT_EQ(Providers(call), expected);
  }
}

TEST_F(ListProviderTest, FileWithoutSectionsListsNothing) {
  fake::Call call;
  DDNSHandler::listProvider(&call.response);
  // No providers is a success with an empty array, not an error and not null.
  EXPECT_EQ(Providers(call), Json::Value(Json::arrayValue));
}

TEST_F(ListProviderTest, FileThatCannotBeEnumeratedAnswers1400) {
  // A provider is present, so the error can only come from the scripted result and not from an
  // empty file.
  AddProvider("Alpha", 1);
  fake::Script("ZENTDDNSEnumSection", -2, "/etc.defaults/ddns_provider.conf");
  fake::Call call;
  DDNSHandler::listProvider(&call.response);
  ASSERT_EQ(call.answers().size(), 1u);
  EXPECT_FALSE(call.answers()[0].success);
  EXPECT_EQ(call.answers()[0].code, 1400);
  EXPECT_EQ(call.answers()[0].data, "ERR_LIST_PROVIDER_FAILED");
  EXPECT_EQ(fake::Messages(), std::vector<std::string>{"Failed to enum DDNS provider: total = -2"});
  // The handler must stop at the failed enumeration, without reading a single provider.
  EXPECT_EQ(fake::Count("ZENTDDNSProviderConfigGet", true), 0);
  EXPECT_EQ(fake::W().liveListNodes, 0);
}

}  // namespace
