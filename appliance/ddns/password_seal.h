// Passwords of the record store are kept sealed at rest.
//
// A password is encrypted and authenticated with libsodium's secretbox
// (XSalsa20-Poly1305) under a random 32-byte key, with a fresh random nonce for
// every seal, after padding to a fixed length so that the sealed text does not
// show the password's length. The key lives in a file of its own, kKeyFile, mode
// 0600 (root-only on the appliance), created on first use. Stored form:
//   "sb1:" base64(nonce | sealed box)
//
// What this protects: a copy of "/etc/ddns.conf" (a backup, a support bundle, a
// file shown to a user) reveals no password, and a sealed value that was changed
// does not open. What it does not protect: anyone who can read the key file, that
// is root on the running appliance, or a backup that holds the key file beside the
// store, can open every password.
#ifndef ZENT_APPLIANCE_DDNS_PASSWORD_SEAL_H_
#define ZENT_APPLIANCE_DDNS_PASSWORD_SEAL_H_

#include <string>

namespace zentddns {

constexpr char kKeyFile[] = "/etc/ddns.key";
constexpr char kSealPrefix[] = "sb1:";

// Seals clear (at most 128 bytes of password text, like the record's field).
// An empty password is stored empty. 0: *sealed holds the stored form. Negative
// errno: nothing sealed (no key could be read or created, text too long);
// *sealed is empty. Creates kKeyFile (0600, atomically, once even under races)
// when it is missing.
int SealPassword(const std::string& clear, std::string* sealed);

// Opens a stored form. 0: *clear holds the password (empty for an empty stored
// form). Negative errno: not opened (no key file, another key, a changed or
// foreign value); *clear is empty. Never creates the key file.
int OpenPassword(const std::string& sealed, std::string* clear);

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_DDNS_PASSWORD_SEAL_H_
