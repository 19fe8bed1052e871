/*
 * Encrypts texts with libsodium's secretbox under a key file in the user's state folder, and
 * decrypts them again. Sealing makes the key when the file is absent or has the wrong length;
 * opening only reads it, so without a key of the right length there is no secret. Both directions
 * call sodium_init first and share one layout, which travels as Base64.
 */
#include "platform/secrets.h"

#include <cstdlib>

#include <sodium.h>

#include "config/app.h"
#include "platform/files.h"

namespace kivo {
namespace {

constexpr std::size_t key_size = crypto_secretbox_KEYBYTES;
/// A sealed secret is its nonce, its authentication tag and then the ciphertext.
constexpr std::size_t nonce_size = crypto_secretbox_NONCEBYTES;
constexpr std::size_t overhead = nonce_size + crypto_secretbox_MACBYTES;
constexpr int base64_variant = sodium_base64_VARIANT_ORIGINAL;

unsigned char* writable_bytes(std::string& text) {
  return reinterpret_cast<unsigned char*>(text.data());
}

const unsigned char* bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

std::string random_bytes(std::size_t count) {
  std::string random(count, '\0');
  randombytes_buf(random.data(), count);
  return random;
}

std::string to_base64(std::string_view data) {
  std::string text(sodium_base64_encoded_len(data.size(), base64_variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes(data), data.size(), base64_variant);
  text.pop_back();  // The length counts a closing NUL.
  return text;
}

std::optional<std::string> from_base64(std::string_view text) {
  // Base64 never decodes to more bytes than it has characters, so this buffer is large enough and
  // is cut to the real size afterwards.
  std::string data(text.size(), '\0');
  std::size_t size = 0;
  if (sodium_base642bin(writable_bytes(data), data.size(), text.data(), text.size(), nullptr, &size,
                        nullptr, base64_variant) != 0) {
    return std::nullopt;
  }
  data.resize(size);
  return data;
}

// An empty variable counts as unset. With only HOME=/home/u, the key's folder lies below
// /home/u/.local/state.
Result<fs::path> key_path() {
  for (const auto& [variable, below] :
       {std::pair{"XDG_STATE_HOME", ""}, std::pair{"HOME", ".local/state"}}) {
    const char* base = std::getenv(variable);
    if (base != nullptr && *base != '\0') {
      return fs::path(base) / below / config::package_name / "secret.key";
    }
  }
  return fail("the user has no home folder for the key");
}

Result<std::string> read_or_create_key() {
  const auto path = key_path();
  if (!path) return fail(path.error());
  if (path_exists(*path)) {
    // A key that is cut short opens nothing any more, so a new one loses nothing.
    auto key = read_file(*path);
    // A read error is passed on, because replacing a key that merely could not be read would lose
    // every secret sealed under it.
    if (!key || key->size() == key_size) return key;
  }
  std::string key = random_bytes(key_size);
  if (const auto created = create_folders(path->parent_path()); !created) {
    return fail(created.error());
  }
  if (const auto written = replace_file(*path, key, owner_only); !written) {
    return fail(written.error());
  }
  return key;
}

}  // namespace

Result<std::string> protect_secret(std::string_view secret) {
  if (sodium_init() < 0) return fail("encryption is not available");
  const auto key = read_or_create_key();
  if (!key) return fail(key.error());
  // A fresh nonce for each call, which the resize keeps at the front. A 10-byte secret gives 24 +
  // 16 + 10 = 50 bytes, or 68 Base64 characters.
  std::string sealed = random_bytes(nonce_size);
  sealed.resize(overhead + secret.size());
  crypto_secretbox_easy(writable_bytes(sealed) + nonce_size, bytes(secret), secret.size(),
                        bytes(sealed), bytes(*key));
  return to_base64(sealed);
}

std::optional<std::string> unprotect_secret(std::string_view protected_text) {
  if (sodium_init() < 0) return std::nullopt;
  const auto sealed = from_base64(protected_text);
  // Anything shorter would make the size subtractions below wrap around. Exactly this length is an
  // empty secret.
  if (!sealed || sealed->size() < overhead) return std::nullopt;
  const auto key = key_path().and_then(read_file);
  if (!key || key->size() != key_size) return std::nullopt;
  std::string secret(sealed->size() - overhead, '\0');
  if (crypto_secretbox_open_easy(writable_bytes(secret), bytes(*sealed) + nonce_size,
                                 sealed->size() - nonce_size, bytes(*sealed), bytes(*key)) != 0) {
    return std::nullopt;
  }
  return secret;
}

}  // namespace kivo
