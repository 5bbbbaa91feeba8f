// ZENTDDNSIpGet (platform/zentddns.h): the appliance's external address of one
// family, "IPv4" or "IPv6".
//
// The check-address services of the settings (service_settings.h) are asked in
// order, each over that family with a short timeout (kCheckTimeoutSeconds); the
// first whose answer is exactly one address of the family (blanks around it
// allowed) gives it, in canonical form. When none does, the first global address
// of an interface that is up gives it (loopback, link-local, unspecified and
// multicast addresses are not global). An address longer than size - 1 characters
// is passed over, never cut.
//
// Results: 1 and the address in the buffer; 0 and "" when there is none; -1 and ""
// (where the buffer can hold it) for an unknown family, a null buffer or a size
// below 1.
#ifndef ZENT_APPLIANCE_EXTERNAL_ADDRESS_H_
#define ZENT_APPLIANCE_EXTERNAL_ADDRESS_H_

namespace zentddns {

constexpr long kCheckTimeoutSeconds = 3;
// An address with a line break or two fits easily; a longer body is no address.
constexpr long kCheckMaxBytes = 256;

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_EXTERNAL_ADDRESS_H_
