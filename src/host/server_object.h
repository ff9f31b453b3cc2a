// The page's Server object:
//   Server.CreateObject(name)   a library class ("tamberlo257.FormValidator") or a platform class
//                               ("Scripting.Dictionary"); an object with OnStartPage gets the
//                               page's scripting context through it
//   Server.HTMLEncode(text)     "&", "<", ">" and '"' as entities
//   Server.URLEncode(text)      UTF-8 bytes, letters and digits kept, blanks as "+"
//   Server.MapPath(path)        the file of a site path ("/x" from the root, "x" from the page's folder)
//   Server.ConnectionString     the connection string the host serves with, for the components that
//                               take one of their own (a page must never write it out)
//   Server.TempFile(".docx")    a path of the request's own in the data folder, for a file a component
//                               writes and the page sends; removed when the request ends
//   Server.ScriptTimeout        seconds the page may run (default 90, or serve's --script-timeout);
//                               a page may set it, counted from the start of the page
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "automation/variant.h"
#include "host/request_files.h"

namespace host {

class ScriptingContext;

// Registers the host's own creatable classes with the factory (once).
void register_platform_classes();

std::u16string html_encode(std::u16string_view text);
std::u16string url_encode(std::u16string_view text);

class Server {
public:
    // page_url: the URL path of the running page.
    Server(std::filesystem::path root, std::string page_url, std::weak_ptr<ScriptingContext> context);

    automation::Object CreateObject(const std::u16string& name);
    // Null, Empty and undefined encode as no text.
    std::u16string HTMLEncode(const automation::Variant& text) const;
    std::u16string URLEncode(const automation::Variant& text) const;
    std::u16string MapPath(const std::u16string& path) const;
    // The thread's shared connection string, for pages that open their own connections.
    std::u16string ConnectionString() const;
    std::u16string TempFile(const std::u16string& extension);
    int32_t ScriptTimeout() const;
    // 1 second or more; error 5 otherwise.
    void SetScriptTimeout(int32_t seconds);

private:
    std::filesystem::path root_;
    std::string page_url_;
    std::weak_ptr<ScriptingContext> context_;  // the context holds this object
    RequestFiles files_;
};

}  // namespace host
