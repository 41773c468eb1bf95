/*
 * Hashes and checks passwords and makes random secrets through libsodium. Tokens and issued
 * passwords both come from RandomHex, and TokenDigest shares its hex step. HashPassword reports
 * failure as an empty string, which callers must test for before storing it.
 */
#include "server/credentials.h"

#include <sodium.h>

#include <vector>

namespace gomoku::server {

namespace {

constexpr std::size_t kTokenBytes = 16;    // 128 bits
constexpr std::size_t kPasswordBytes = 8;  // 64 bits
constexpr std::size_t kMaxPasswordBytes = 256;

std::string Hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a terminating NUL, so the buffer is one longer and loses it again
  // below: 16 bytes take 33 chars and give 32 digits.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

// sodium_init returns 1 when the library is already set up, so a repeated call still succeeds.
bool InitCredentials() { return sodium_init() >= 0; }

std::string HashPassword(std::string_view pass) {
  if (pass.size() > kMaxPasswordBytes) return {};
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, pass.data(), pass.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return hash;
}

bool VerifyPassword(const std::string& hash, std::string_view pass) {
  // The same bound as in HashPassword; an empty hash matches no password.
  if (hash.empty() || pass.size() > kMaxPasswordBytes) return false;
  return crypto_pwhash_str_verify(hash.c_str(), pass.data(), pass.size()) == 0;
}

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  return Hex(buffer.data(), buffer.size());
}

std::string NewToken() { return RandomHex(kTokenBytes); }
std::string NewPassword() { return RandomHex(kPasswordBytes); }

std::string TokenDigest(std::string_view token) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return Hex(digest, sizeof digest);
}

}  // namespace gomoku::server
