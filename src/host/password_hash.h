// Password hashes of the site's sign-in, as the host's own page class "Host.PasswordHash":
//   Hash(password)          an Argon2id hash in libsodium's text form ("$argon2id$v=19$m=...")
//   Verify(hash, password)  true when the password is the hash's; false for a wrong password, an
//                           empty or unreadable hash (an unknown account: the same work is done, so the
//                           answer takes as long) after a delay of at least one second from the call.
//                           At most kSignInChecksAtOnce checks run at a time (each holds a worker and
//                           64 MiB for the hash): one more is error 5 "busy" at once, for the page to
//                           answer 503 instead of waiting
// Only hashes are ever stored; the password itself is not kept or written anywhere.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace host {

// The hash of a password (libsodium's crypto_pwhash_str, interactive limits).
std::string hash_password(const std::string& password);
// Whether password is the one of hash; a hash libsodium cannot read is no match.
bool password_matches(const std::string& hash, const std::string& password);

// How long a failed check takes at least.
inline constexpr std::chrono::milliseconds kFailedSignInDelay{1000};

// Places for checks running at once; a place is taken for a check's whole time, delay included.
inline constexpr int kSignInChecksAtOnce = 4;  // half the default worker threads
class CheckPlaces {
public:
    explicit CheckPlaces(int places) : free_(places) {}
    bool take();
    void give_back();

private:
    std::atomic<int> free_;
};

// Registers "Host.PasswordHash" with the factory (once).
void register_password_hash_class();

}  // namespace host
