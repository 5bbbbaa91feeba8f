// The provider file "/etc.defaults/ddns_provider.conf": one section per provider,
// in the sectioned format of section_file.h, read-only for the library.
//
//   [ProviderName]
//   website="https://provider.example"       the provider's web site
//   registrable="yes"                        host names can be registered there
//   protocol="dyndns2"                       how the daemon updates: "dyndns2",
//                                            "url" or "zentrova"
//   update_url="https://.../nic/update"      update address; for "url" a template
//   URLQuery="https://..."                   query address of the maker's service
//
// Every key may be missing (read as empty, registrable as "no"). For "dyndns2" the
// daemon sends hostname and myip to update_url with the record's user name and
// password (HTTP basic authentication). For "url" it fetches update_url after
// replacing "%h" with the host name, "%u" the user name, "%p" the password, "%i"
// the IPv4 and "%6" the IPv6 address, each escaped for a URL.
#ifndef ZENT_APPLIANCE_DDNS_PROVIDER_FILE_H_
#define ZENT_APPLIANCE_DDNS_PROVIDER_FILE_H_

namespace zentddns {

constexpr char kProviderFile[] = "/etc.defaults/ddns_provider.conf";

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_DDNS_PROVIDER_FILE_H_
