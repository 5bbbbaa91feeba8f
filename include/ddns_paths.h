// The appliance paths, keys and fixed texts that the module works with.
#ifndef ZENT_DDNS_PATHS_H_
#define ZENT_DDNS_PATHS_H_

constexpr char kDDNSConfFile[] = "/etc/ddns.conf";
constexpr char kProviderFile[] = "/etc.defaults/ddns_provider.conf";
constexpr char kStatusFile[] = "/tmp/ddns.status";
constexpr char kLastUpdatedFile[] = "/tmp/ddns.lastupdated";
constexpr char kInfoFile[] = "/tmp/ddns.info";
constexpr char kSettingsFile[] = "/etc/zentinfo.conf";
constexpr char kDdnsdProgram[] = "/usr/zent/sbin/ddnsd";
constexpr char kRelaydProgram[] = "/usr/zent/sbin/zentrelayd";
// Takes key and value in that order: "a" and "b" give a="b" and a line feed. The format escapes
// nothing, so a quote in the value would end it early.
constexpr char kKeyValueFormat[] = "%s=\"%s\"\n";
constexpr char kZentrova[] = "Zentrova";
constexpr char kTestSection[] = "test_record";

// System log message ids.
constexpr unsigned int kEventDaemonDone = 0x13100003;
constexpr unsigned int kEventDaemonFailed = 0x13100004;
constexpr unsigned int kEventPasswordChanged = 0x13100005;
constexpr unsigned int kEventFieldChanged = 0x13100013;
// The ids are hexadecimal: 0x13100030 below is 7 above this one, not 1, and the values between
// them are not used here.
constexpr unsigned int kEventRecordDone = 0x13100029;
constexpr unsigned int kEventRecordFailed = 0x13100030;

#endif  // ZENT_DDNS_PATHS_H_
