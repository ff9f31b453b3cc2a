/*
 * Hashes and checks passwords with libsodium and offers both to pages as a component object.
 * Verify takes one of a fixed number of places, runs a hash check whether or not the given hash is
 * usable, and holds back a negative answer. hash_password and password_matches start the library
 * themselves, so their callers have no setup call to make.
 */
#include "host/password_hash.h"

#include <sodium.h>

#include <memory>
#include <mutex>
#include <thread>

#include "automation/error.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "component/binder.h"

namespace host {

namespace {

void start_sodium() {
    // sodium_init gives 0 at first, 1 when already started and -1 on failure. The static keeps the
    // outcome, so after a failure each later call raises again without another try.
    static const bool started = sodium_init() >= 0;
    if (!started) automation::raise(automation::err::InvalidCall, u"the password library could not start");
}

// A hash of no one's password, checked when an account is unknown so that the answer takes as long.
const std::string& stand_in_hash() {
    static const std::string hash = [] {
        unsigned char random[32];
        randombytes_buf(random, sizeof random);
        // Made by hash_password, so it carries the same cost limits as the hashes made here; those
        // limits decide how long a check takes.
        return hash_password(std::string(reinterpret_cast<const char*>(random), sizeof random));
    }();
    return hash;
}

CheckPlaces& sign_in_places() {
    static CheckPlaces places(kSignInChecksAtOnce);
    return places;
}

class PasswordHash {
public:
    std::u16string Hash(const std::u16string& password) {
        if (password.empty())
            automation::raise(automation::err::InvalidCall, u"PasswordHash.Hash: the password is empty");
        return automation::from_utf8(hash_password(automation::to_utf8(password)));
    }

    bool Verify(const std::u16string& hash, const std::u16string& password) {
        if (!sign_in_places().take())
            automation::raise(automation::err::InvalidCall, u"PasswordHash.Verify: busy, too many sign-ins at once");
        // Declared after take() succeeded, so a refused call gives nothing back. The destructor
        // runs after the sleep below, and also when a conversion or check throws.
        struct GiveBack {
            ~GiveBack() { sign_in_places().give_back(); }
        } give_back;
        auto started = std::chrono::steady_clock::now();
        const std::string stored = automation::to_utf8(hash);
        bool known = stored.rfind("$argon2", 0) == 0;
        // password_matches stands first on purpose: were known or the empty test before it, &&
        // would skip the hashing and the answer would come sooner.
        bool matches = password_matches(known ? stored : stand_in_hash(), automation::to_utf8(password)) && known &&
                       !password.empty();
        // Measured from the start of the call, so a check that took 100 ms sleeps about 900 ms
        // more, and one that took over a second does not sleep.
        if (!matches) std::this_thread::sleep_until(started + kFailedSignInDelay);
        return matches;
    }
};

component::ClassBuilder<PasswordHash> describe_password_hash() {
    return std::move(component::ClassBuilder<PasswordHash>(u"PasswordHash")
                         .method(u"Hash", &PasswordHash::Hash, {u"password"})
                         .method(u"Verify", &PasswordHash::Verify, {u"hash", u"password"}));
}

TAMBERLO257_BIND(PasswordHash, describe_password_hash);

}  // namespace

std::string hash_password(const std::string& password) {
    start_sodium();
    char out[crypto_pwhash_STRBYTES];
    // The text written to out is zero-terminated and holds the salt and the limits, so verifying
    // needs nothing else stored.
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        automation::raise(automation::err::InvalidCall, u"PasswordHash: out of memory while hashing");
    return out;
}

bool password_matches(const std::string& hash, const std::string& password) {
    start_sodium();
    // crypto_pwhash_STRBYTES counts the terminating zero, so a text of that length or more cannot
    // be one of these hashes.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool CheckPlaces::take() {
    // A failed exchange reloads free, so the loop tests the current count again. With one place
    // left and two callers, one changes 1 to 0 and the other then sees 0 and returns false; the
    // count never drops below zero here.
    int free = free_.load();
    while (free > 0)
        if (free_.compare_exchange_weak(free, free - 1)) return true;
    return false;
}

void CheckPlaces::give_back() {
    free_.fetch_add(1);
}

void register_password_hash_class() {
    static std::once_flag once;
    std::call_once(once, [] {
        automation::Factory::instance().add(u"Host.PasswordHash",
                                            [] { return component::wrap(std::make_shared<PasswordHash>()); });
    });
}

}  // namespace host
