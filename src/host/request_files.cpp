/*
 * Hands out unique paths in a tmp folder under the settings folder and removes those files when
 * the object is destroyed. make records a path before its file exists, so a file left half written
 * by a failing page is removed too.
 */
#include "host/request_files.h"

#include <system_error>

#include "automation/error.h"
#include "automation/strings.h"
#include "shared/identifiers.h"
#include "shared/library_settings.h"

namespace host {

namespace {

bool plain_extension(const std::u16string& extension) {
    // ".docx" passes, while "." alone or a dot with nine letters does not. Allowing just ASCII
    // letters and digits after the dot keeps path separators out of the file name.
    if (extension.size() < 2 || extension.size() > 9 || extension[0] != u'.') return false;
    for (size_t i = 1; i < extension.size(); ++i) {
        char16_t c = extension[i];
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path RequestFiles::folder() {
    return shared::installation_path(u"SettingsFolder", "var") / "tmp";
}

std::filesystem::path RequestFiles::make(const std::u16string& extension) {
    if (!plain_extension(extension))
        automation::raise(automation::err::InvalidCall,
                          u"Server.TempFile: '" + extension + u"' is not an extension such as \".docx\"");
    std::filesystem::path dir = folder();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) automation::raise(automation::err::InvalidCall, u"Server.TempFile: the data folder cannot be written");
    // A random identifier: no two requests, of this process or another, get one name.
    std::filesystem::path file = dir / automation::to_utf8(u"request-" + shared::NewGuidString(u"{}") + extension);
    made_.push_back(file);
    return file;
}

RequestFiles::~RequestFiles() {
    for (const auto& file : made_) {
        // The error_code form does not throw for a file that cannot be removed, so the destructor
        // goes on to the next path; a file that was never written is no error.
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}

}  // namespace host
