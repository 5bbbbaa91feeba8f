/*
 * Turns a password into authenticated, encrypted text for storage and back again. Sealing pads,
 * encrypts, encodes and prefixes; opening undoes these steps in reverse order and stops at the
 * first that fails. Both directions get the key through LoadKey, which reads the key file anew on
 * each call, and only sealing may create that file.
 */
#include "password_seal.h"

#include <errno.h>
#include <fcntl.h>
#include <sodium.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace zentddns {
namespace {

// Must stay below kPaddedLength, since padding adds at least one byte: 128 bytes become 144.
// Raising kPaddedLength would make sodium_unpad refuse values already stored with 144.
constexpr size_t kMaxPassword = 128;
// Every password pads to this many bytes: at least one byte of padding is added.
constexpr size_t kPaddedLength = 144;
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

// Call it before close, unlink or anything else that may change errno.
int Fail() { return errno > 0 ? -errno : -EIO; }

// Holds the key and wipes it when it goes.
struct Key {
  unsigned char bytes[crypto_secretbox_KEYBYTES];
  Key() { sodium_memzero(bytes, sizeof(bytes)); }
  ~Key() { sodium_memzero(bytes, sizeof(bytes)); }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
};

int ReadKey(Key* key) {
  int fd = open(kKeyFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Fail();
  struct stat st;
  int result = 0;
  if (fstat(fd, &st) != 0) {
    result = Fail();
  } else if (!S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(sizeof(key->bytes))) {
    // A key file of the wrong size is an error and is not replaced: a new key could not open what
    // the old one sealed.
    result = -EINVAL;
  } else {
    ssize_t n = read(fd, key->bytes, sizeof(key->bytes));
    if (n != static_cast<ssize_t>(sizeof(key->bytes))) result = n < 0 ? Fail() : -EIO;
  }
  close(fd);
  return result;
}

// Writes a new key to a private temporary file and links it into place: link
// refuses to replace an existing key, so of two racing first uses one key wins and
// both use it.
int CreateKey() {
  Key key;
  randombytes_buf(key.bytes, sizeof(key.bytes));
  // The temporary name lies beside the key file because link cannot cross file systems.
  std::string temp = std::string(kKeyFile) + ".XXXXXX";
  int fd = mkostemp(&temp[0], O_CLOEXEC);  // mode 0600
  if (fd < 0) return Fail();
  int result = 0;
  if (write(fd, key.bytes, sizeof(key.bytes)) != static_cast<ssize_t>(sizeof(key.bytes)) ||
      fsync(fd) != 0) {
    result = Fail();
  }
  close(fd);
  // EEXIST counts as success: another caller's key is already in place, and this one is dropped
  // with the temporary file.
  if (result == 0 && link(temp.c_str(), kKeyFile) != 0 && errno != EEXIST) result = Fail();
  unlink(temp.c_str());
  return result;
}

int LoadKey(Key* key, bool create) {
  if (sodium_init() < 0) return -EIO;
  int result = ReadKey(key);
  if (result != -ENOENT || !create) return result;
  result = CreateKey();
  if (result < 0) return result;
  // Reads the file again, as the key that won may not be the one CreateKey made here.
  return ReadKey(key);
}

}  // namespace

int SealPassword(const std::string& clear, std::string* sealed) {
  // The output is emptied before the input is read, so both must not be the same string: the
  // password would be lost and 0 returned.
  sealed->clear();
  if (clear.empty()) return 0;
  if (clear.size() > kMaxPassword) return -EINVAL;
  Key key;
  int result = LoadKey(&key, true);
  if (result < 0) return result;

  std::vector<unsigned char> plain(kPaddedLength, 0);
  memcpy(plain.data(), clear.data(), clear.size());
  size_t paddedLength = 0;
  if (sodium_pad(&paddedLength, plain.data(), clear.size(), kPaddedLength, plain.size()) != 0) {
    sodium_memzero(plain.data(), plain.size());
    return -EINVAL;
  }
  // Nonce 24, MAC 16 and padded text 144 bytes give 184, which base64 turns into 248 characters.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 paddedLength);
  randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, plain.data(), paddedLength,
                        box.data(), key.bytes);
  sodium_memzero(plain.data(), plain.size());

  std::string text(sodium_base64_ENCODED_LEN(box.size(), kBase64Variant), '\0');
  sodium_bin2base64(&text[0], text.size(), box.data(), box.size(), kBase64Variant);
  // The encoded length counts a closing NUL, which is cut off here.
  text.resize(strlen(text.c_str()));
  *sealed = kSealPrefix + text;
  return 0;
}

int OpenPassword(const std::string& sealed, std::string* clear) {
  clear->clear();
  if (sealed.empty()) return 0;
  size_t prefixLength = strlen(kSealPrefix);
  if (sealed.compare(0, prefixLength, kSealPrefix) != 0) return -EINVAL;
  std::string text = sealed.substr(prefixLength);
  // Needed here already, because decoding comes before LoadKey.
  if (sodium_init() < 0) return -EIO;

  std::vector<unsigned char> box(text.size());
  size_t boxLength = 0;
  if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &boxLength,
                        nullptr, kBase64Variant) != 0 ||
      boxLength < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return -EINVAL;
  }
  Key key;
  int result = LoadKey(&key, false);
  if (result < 0) return result;

  size_t plainLength = boxLength - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
  // The extra byte keeps the buffer non-empty when the box holds no text; sodium_unpad then
  // refuses the zero length.
  std::vector<unsigned char> plain(plainLength + 1, 0);
  if (crypto_secretbox_open_easy(plain.data(), box.data() + crypto_secretbox_NONCEBYTES,
                                 boxLength - crypto_secretbox_NONCEBYTES, box.data(),
                                 key.bytes) != 0) {
    return -EBADMSG;
  }
  size_t clearLength = 0;
  if (sodium_unpad(&clearLength, plain.data(), plainLength, kPaddedLength) != 0 ||
      clearLength > kMaxPassword) {
    sodium_memzero(plain.data(), plain.size());
    return -EBADMSG;
  }
  clear->assign(reinterpret_cast<const char*>(plain.data()), clearLength);
  sodium_memzero(plain.data(), plain.size());
  return 0;
}

}  // namespace zentddns
