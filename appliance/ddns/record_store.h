// The record store "/etc/ddns.conf": one section per record, named by the section
// name it was stored under (a record id, or "test_record" for a trial), in the
// order the sections were first stored; replacing a section keeps its place.
//
//   [DynProvider]
//   enable="true"
//   id="DynProvider"
//   hostname="home.example.net"
//   username="me"
//   net="wan"
//   ip="203.0.113.7"
//   heartbeat="no"
//   ipv6=""
//   passwd="sb1:..."        sealed, see password_seal.h; never the clear text
//
// Values are escaped as section_file.h says, so every text of a record round-trips
// byte for byte. The status and last-update texts are not stored: they live in the
// daemon's status files, keyed by the record's id field.
//
// Every change is a read-modify-write under the exclusive lock "/etc/ddns.conf.lock"
// that replaces the file atomically with mode 0600 (also when something else
// recreated it with another mode), never through a symlink planted at the path.
// Readers take the shared lock. A file holding only line feeds, or no file, is an
// empty store.
//
// ZENTDDNSConfigGet: 1 and the record (every other byte cleared, the 16 unused
//   bytes after id included; status and lastupdated from the status files under the
//   id field, empty when absent); a password that does not open (the key file was
//   lost or replaced, the value was changed) reads as empty, so that the record
//   still lists and its password can be entered again. 0 for no such section or a
//   name that cannot be one; negative errno when the store cannot be read.
// ZENTDDNSConfigSet: 0 when the section was put in place; -EINVAL for a refused
//   name (section_name.h) or no record, other negative errno when the password
//   could not be sealed or the store not written. On failure nothing is written.
// ZENTDDNSConfigDel: 0 when no section of that name is left, an absent one (and a
//   name that cannot be one) included, without rewriting the store; negative errno
//   when the store could not be read or written, and then it is unchanged.
#ifndef ZENT_APPLIANCE_DDNS_RECORD_STORE_H_
#define ZENT_APPLIANCE_DDNS_RECORD_STORE_H_

#include <sys/types.h>

#include <string>

#include "section_file.h"

namespace zentddns {

constexpr char kStoreFile[] = "/etc/ddns.conf";
constexpr mode_t kStoreMode = 0600;
constexpr char kStatusFile[] = "/tmp/ddns.status";
constexpr char kLastUpdatedFile[] = "/tmp/ddns.lastupdated";

// Reads the stored section called name. 1: *section holds it. 0: no such section
// (or no store). Negative errno: the store cannot be read.
int ReadStoredSection(const std::string& name, Section* section);

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_DDNS_RECORD_STORE_H_
