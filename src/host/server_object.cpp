/*
 * Implements the Server object a page uses to create components, encode text, map site paths and
 * adjust its time limit. Constructing a Server registers the platform classes, so CreateObject can
 * rely on them being in the factory. CreateObject also hands the page's context to objects that
 * ask for it, through a weak pointer that must still be alive at that moment. The encoders are
 * free functions that the bound methods wrap, adding only the handling of absent values.
 */
#include "host/server_object.h"

#include <mutex>

#include "automation/argument_error.h"
#include "automation/convert.h"
#include "automation/dictionary.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "base/html_escape.h"
#include "component/binder.h"
#include "host/page_database.h"
#include "host/page_limits.h"
#include "host/password_hash.h"
#include "host/scripting_context.h"
#include "host/site_paths.h"
#include "shared/module_state.h"

namespace host {

using automation::CallKind;
using automation::Variant;

void register_platform_classes() {
    static std::once_flag once;
    // Each Server constructor comes through here, possibly on several threads; call_once keeps the
    // two factory entries from being added again.
    std::call_once(once, [] {
        automation::Factory::instance().add(u"Scripting.Dictionary",
                                            [] { return std::make_shared<automation::Dictionary>(); });
        automation::Factory::instance().add(u"ADODB.Connection", [] { return new_page_connection(); });
    });
    register_password_hash_class();
}

// The page's encoder escapes only the markup characters: pages are UTF-8, so other characters are
// sent as they are. The library's HTMLEncode differs on purpose (single-byte numeric references,
// its length limit), as the components' output depends on it; both share the scanning core.
std::u16string html_encode(std::u16string_view text) {
    return base::escape_runs(text, base::EscapeSet::Markup,
                             [](std::u16string_view s, size_t at, base::EscapeWriter& out) -> size_t {
                                 switch (s[at]) {
                                     case u'&': out.append(u"&amp;"); break;
                                     case u'<': out.append(u"&lt;"); break;
                                     case u'>': out.append(u"&gt;"); break;
                                     // The scan stops only at characters of the Markup set, so
                                     // what is left after the three cases is the quotation mark.
                                     default: out.append(u"&quot;");
                                 }
                                 return 1;
                             });
}

std::u16string url_encode(std::u16string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::u16string out;
    // Works on UTF-8 bytes, so one character may give several escapes: "é" becomes "%C3%A9", and
    // "a/b c" becomes "a%2Fb+c". The byte must be unsigned, or the shift below could yield a
    // negative index for bytes above 127.
    for (unsigned char b : automation::to_utf8(text)) {
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '_' ||
            b == '.' || b == '~') {
            out += static_cast<char16_t>(b);
        } else if (b == ' ') {
            out += u'+';
        } else {
            out += u'%';
            out += static_cast<char16_t>(hex[b >> 4]);
            out += static_cast<char16_t>(hex[b & 15]);
        }
    }
    return out;
}

Server::Server(std::filesystem::path root, std::string page_url, std::weak_ptr<ScriptingContext> context)
    : root_(std::move(root)), page_url_(std::move(page_url)), context_(std::move(context)) {
    register_platform_classes();
}

automation::Object Server::CreateObject(const std::u16string& name) {
    automation::Object object = automation::Factory::instance().create(name);
    // Objects without OnStartPage skip the context entirely, so they can be created even when the
    // page has none.
    if (object->Member(u"OnStartPage").exists()) {
        std::shared_ptr<ScriptingContext> context = context_.lock();
        // lock gives null when the context was never set or has already been destroyed.
        if (!context)
            automation::raise(automation::err::ObjectRequired, u"the page has no scripting context", u"Server");
        Variant args[] = {Variant(component::wrap(context))};
        // The call happens before the object is returned, so the page never holds one that has not
        // had its context; an error raised in OnStartPage leaves CreateObject without a result.
        object->Invoke(u"OnStartPage", CallKind::Method, args);
    }
    return object;
}

std::u16string Server::MapPath(const std::u16string& path) const {
    std::string wanted = automation::to_utf8(path);
    // A path without a leading slash is taken from the running page's folder: on "/shop/list.asp",
    // "a.txt" becomes "/shop/a.txt". An empty path gives the folder itself.
    if (wanted.empty() || wanted.front() != '/') wanted = std::string(url_folder(page_url_)) + wanted;
    auto file = resolve_site_path(root_, wanted);
    if (!file) automation::raise_for(0, automation::err::InvalidCall, u"'" + path + u"' is outside the site");
    // Normalising folds "." and ".." in the text alone, without looking at the disk, so the file
    // need not exist.
    return automation::from_utf8(file->lexically_normal().string());
}

std::u16string Server::HTMLEncode(const Variant& text) const {
    // Absent values are caught before CStr, so they give empty text without being converted at
    // all.
    return text.is_absent() ? std::u16string() : html_encode(automation::CStr(text));
}

std::u16string Server::URLEncode(const Variant& text) const {
    return text.is_absent() ? std::u16string() : url_encode(automation::CStr(text));
}

std::u16string Server::ConnectionString() const {
    return shared::GetConnectionString();
}

std::u16string Server::TempFile(const std::u16string& extension) {
    return automation::from_utf8(files_.make(extension).string());
}

int32_t Server::ScriptTimeout() const {
    // The limit is not stored in this object: both accessors go through the page limit functions,
    // which count in seconds.
    return static_cast<int32_t>(page_script_timeout().count());
}

void Server::SetScriptTimeout(int32_t seconds) {
    // Zero and negative values are refused before the limit is touched, so the previous one stays
    // in force.
    if (seconds < 1)
        automation::raise_for(0, automation::err::InvalidCall,
                              u"ScriptTimeout takes 1 second or more, not " + automation::decimal(seconds));
    set_page_script_timeout(std::chrono::seconds(seconds));
}

namespace {

component::ClassBuilder<Server> describe_server() {
    return std::move(component::ClassBuilder<Server>(u"Server")
                         .method(u"CreateObject", &Server::CreateObject, {u"name"})
                         .method(u"HTMLEncode", &Server::HTMLEncode, {u"text"})
                         .method(u"URLEncode", &Server::URLEncode, {u"text"})
                         .method(u"MapPath", &Server::MapPath, {u"path"})
                         .get(u"ConnectionString", &Server::ConnectionString)
                         .get(u"ScriptTimeout", &Server::ScriptTimeout)
                         .let(u"ScriptTimeout", &Server::SetScriptTimeout, {u"seconds"})
                         .method(u"TempFile", &Server::TempFile, {u"extension"}));
}

TAMBERLO257_BIND(Server, describe_server);

}  // namespace

}  // namespace host
