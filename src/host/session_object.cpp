/*
 * Holds one visitor's values in memory for the length of a page and settles them with the store at
 * the end. Script-facing members reach the state through load(), which reads the stored session on
 * first use. Writes only change memory and set flags, and finish() turns those flags into at most
 * one outcome: delete, rewrite, move the expiry on, or nothing. SessionValues gives the Contents
 * collection the same values, so both routes share one set of flags.
 */
#include "host/session_object.h"

#include "automation/argument_error.h"
#include "automation/strings.h"
#include "component/binder.h"
#include "host/cookies.h"
#include "host/response.h"
#include "host/session_store.h"

namespace host {

namespace {

// An unchanged session's expiry is written again once it is this much behind.
constexpr int64_t kTouchAfterSeconds = 60;

// Owns a share of the session, so a Contents object a script still holds keeps the session alive.
class SessionValues final : public ValueStore {
public:
    explicit SessionValues(std::shared_ptr<SessionObject> session) : session_(std::move(session)) {}
    Variant get(std::u16string_view name) override { return session_->values().get(name); }
    void set(std::u16string_view name, const Variant& value) override {
        session_->values().set(name, value, u"Session value '" + std::u16string(name) + u"'");
        // Set after the value is stored, so a set that throws marks nothing. Storing an equal
        // value still counts as a change.
        session_->changed();
    }
    void remove(std::u16string_view name) override {
        if (session_->values().remove(name)) session_->changed();
    }
    void clear() override {
        // Tested before the clear, since afterwards the values are empty either way. Clearing an
        // empty session causes no write.
        if (!session_->values().empty()) session_->changed();
        session_->values().clear();
    }
    std::vector<std::u16string> names() override {
        NamedValues& v = session_->values();
        std::vector<std::u16string> out;
        for (size_t i = 0; i < v.size(); ++i) out.push_back(v.name_at(i));
        return out;
    }

private:
    std::shared_ptr<SessionObject> session_;
};

std::u16string cookie_id_of(const RequestData& data) {
    auto cookies = data.server_variables.find(u"HTTP_COOKIE");
    if (cookies == data.server_variables.end()) return {};
    // The first cookie of the right name decides: if its value is malformed the result is empty,
    // even when a later one is well formed.
    for (const auto& [name, value] : parse_cookie_header(automation::to_utf8(cookies->second)))
        if (name == kSessionCookie) return is_session_id(value) ? value : std::u16string();
    return {};
}

}  // namespace

SessionObject::SessionObject(const RequestData& data) : cookie_id_(cookie_id_of(data)), secure_(data.secure) {}

// loaded_ is set last, so a read that throws is tried again on the next use. When no session is
// found id_ stays empty: the cookie's unknown id is not adopted.
void SessionObject::load() {
    if (loaded_) return;
    if (!cookie_id_.empty()) {
        if (std::optional<StoredSession> stored = load_session(cookie_id_)) {
            id_ = cookie_id_;
            values_ = std::move(stored->values);
            timeout_ = stored->timeout_minutes;
            expires_at_ = stored->expires_at;
            stored_ = true;
        }
    }
    loaded_ = true;
}

// Call load() first. Before it id_ is empty even for a stored session, and a fresh id would be
// made.
const std::u16string& SessionObject::id() {
    if (id_.empty()) id_ = new_session_id();
    return id_;
}

NamedValues& SessionObject::values() {
    load();
    return values_;
}

Variant SessionObject::Item(const std::u16string& name) {
    return values().get(name);
}

automation::Object SessionObject::Contents() {
    // shared_from_this() needs the session to be owned by a shared_ptr already.
    return new_contents(std::make_shared<SessionValues>(shared_from_this()), u"Session");
}

std::u16string SessionObject::SessionID() {
    load();
    return id();
}

int32_t SessionObject::Timeout() {
    load();
    return timeout_;
}

void SessionObject::SetTimeout(int32_t minutes) {
    // Checked before load(), so a refused value costs no database read. The upper limit is 365 *
    // 24 * 60.
    if (minutes < 1 || minutes > 525600)
        automation::raise_for(0, automation::err::InvalidCall,
                              u"Timeout takes 1 to 525600 minutes, not " + automation::decimal(minutes));
    load();
    if (timeout_ != minutes) changed_ = true;
    timeout_ = minutes;
}

void SessionObject::Abandon() {
    // Needed even though nothing is read here: finish() returns at once for a session that was not
    // loaded, and the row would stay.
    load();
    abandoned_ = true;
}

void SessionObject::RenewID() {
    load();
    // Only the first renewal records the old id. With A stored, renewing to B and then C keeps A
    // here, because B never had a row.
    if (stored_ && replaced_id_.empty()) replaced_id_ = id_;
    id_ = new_session_id();
    changed_ = true;
}

void SessionObject::send_cookie(Response& response, bool expire) const {
    std::shared_ptr<ResponseCookie> cookie = response.cookies().get(kSessionCookie);
    if (expire) {
        cookie->expire_now();
    } else {
        cookie->SetItem(Variant(id_));
    }
    // Set for an expiring cookie too: a browser drops a cookie only when the path matches the one
    // it was stored with.
    cookie->SetPath(u"/");
    cookie->SetHttpOnly(true);
    cookie->SetSameSite(u"Lax");
    cookie->SetSecure(secure_);
}

void SessionObject::finish(Response& response) {
    if (!loaded_) return;
    // The id the row still has in the table, which after RenewID is not id_.
    const std::u16string& stored_id = replaced_id_.empty() ? id_ : replaced_id_;
    if (abandoned_) {
        if (stored_) delete_session(stored_id);
        if (!cookie_id_.empty()) send_cookie(response, true);
        return;
    }
    const int64_t expires_at = seconds_now() + int64_t{timeout_} * 60;
    if (changed_) {
        // Done before the empty check, so the old id stops working whether or not there are values
        // to save.
        if (!replaced_id_.empty()) delete_session(replaced_id_);
        if (values_.empty()) {
            // Nothing to keep: no row, and the browser forgets the id.
            if (stored_ && replaced_id_.empty()) delete_session(id_);
            if (!cookie_id_.empty()) send_cookie(response, true);
            return;
        }
        // id() rather than id_, because a new session may get its id only here.
        save_session(id(), {values_, timeout_, expires_at});
        // Sends the cookie for a new or renewed id; a browser that already holds this id is sent
        // nothing.
        if (id_ != cookie_id_) send_cookie(response, false);
        return;
    }
    // With a 20 minute timeout, a request 45 seconds after the last write finds the expiry 45
    // behind and writes nothing; at 75 seconds it is moved on.
    if (stored_ && expires_at - expires_at_ >= kTouchAfterSeconds) touch_session(id_, expires_at);
}

namespace {

component::ClassBuilder<SessionObject> describe_session() {
    return std::move(component::ClassBuilder<SessionObject>(u"Session")
                         .get(u"Item", &SessionObject::Item, {u"name"})
                         .get(u"Contents", &SessionObject::Contents)
                         .get(u"SessionID", &SessionObject::SessionID)
                         .get(u"Timeout", &SessionObject::Timeout)
                         .let(u"Timeout", &SessionObject::SetTimeout, {u"minutes"})
                         .method(u"Abandon", &SessionObject::Abandon)
                         .method(u"RenewID", &SessionObject::RenewID)
                         .default_member(u"Item"));
}

TAMBERLO257_BIND(SessionObject, describe_session);

}  // namespace

}  // namespace host
