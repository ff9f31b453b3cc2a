// The page's Session: values kept for one visitor from request to request, in the session table.
//
//   Session("k"), Session.Contents("k")    a value (undefined when not set)
//   Session.Contents.k = v                  sets one (strings, numbers, booleans, dates, null);
//                                           undefined removes it
//   Session.SessionID                       the id the session cookie carries
//   Session.Timeout                         minutes without a request before it ends (default 20)
//   Session.Abandon()                       ends it when the page ends (this page still reads it)
//   Session.RenewID()                       the same values under a new id from now on (sign-in)
//
// Nothing is read before the page first uses Session. The cookie "tamberlo257_session" is sent
// HttpOnly, SameSite=Lax, Path=/ and, on a request that came over TLS, Secure. A cookie with an
// unknown or expired id starts a new session with a new id. At the end of the page the session is
// written only when it changed; an unchanged one has its expiry moved on at most once a minute.
#pragma once

#include <memory>
#include <string>

#include "automation/variant.h"
#include "host/request.h"
#include "host/stored_values.h"

namespace host {

class Response;

inline constexpr char16_t kSessionCookie[] = u"tamberlo257_session";
inline constexpr int32_t kDefaultSessionTimeout = 20;

class SessionObject : public std::enable_shared_from_this<SessionObject> {
public:
    // The id the request's cookie names, if any, and whether the request came over TLS.
    explicit SessionObject(const RequestData& data);

    Variant Item(const std::u16string& name);
    automation::Object Contents();
    std::u16string SessionID();
    int32_t Timeout();
    // 1 to 525600 minutes (a year); error 5 otherwise.
    void SetTimeout(int32_t minutes);
    void Abandon();
    void RenewID();

    // The end of a page that finished: writes what changed and sets the cookie on the response.
    void finish(Response& response);

    // For the Contents collection.
    NamedValues& values();
    void changed() { changed_ = true; }

private:
    void load();
    // The session's id; a new session gets its random id when something first needs it (most
    // pages only read a value, which a new session does not have).
    const std::u16string& id();
    void send_cookie(Response& response, bool expire) const;

    std::u16string cookie_id_;  // as the request brought it (checked in form)
    bool secure_ = false;
    bool loaded_ = false, stored_ = false, changed_ = false, abandoned_ = false;
    std::u16string id_, replaced_id_;  // replaced_id_: the stored id RenewID replaced
    NamedValues values_;
    int32_t timeout_ = kDefaultSessionTimeout;
    int64_t expires_at_ = 0;  // as stored
};

}  // namespace host
