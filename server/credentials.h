// Credentials: the server's secrets made and checked with libsodium.
// Passwords are kept only as Argon2id hashes (crypto_pwhash_str with the
// interactive limits) and checked in constant time; tokens and issued
// passwords are random bytes written as hex; a token is stored under its
// digest, so the database never holds a token that would open a session.
//
//   InitCredentials()              // once, before any other call (false: no randomness)
//   HashPassword(pass)             // "$argon2id$..." or empty when hashing failed
//   VerifyPassword(hash, pass)     // constant-time check of a pass against its hash
//   RandomHex(bytes)               // 2 * bytes hex digits from the system's randomness
//   NewToken()                     // 128 random bits as 32 hex digits
//   NewPassword()                  // an issued password: 64 random bits as 16 hex digits
//   TokenDigest(token)             // the token's BLAKE2b digest in hex (how it is stored)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gomoku::server {

bool InitCredentials();
std::string HashPassword(std::string_view pass);
bool VerifyPassword(const std::string& hash, std::string_view pass);
std::string RandomHex(std::size_t bytes);
std::string NewToken();
std::string NewPassword();
std::string TokenDigest(std::string_view token);

}  // namespace gomoku::server
