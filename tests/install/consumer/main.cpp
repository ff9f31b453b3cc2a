// A program embedding the installed library: creates tamberlo257.cMD5 through the class factory and
// prints the digest of its argument.
#include <automation/dispatch.h>
#include <automation/factory.h>
#include <automation/strings.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    automation::Object md5 = automation::Factory::instance().create(u"tamberlo257.cMD5");
    std::vector<automation::Variant> args{automation::Variant(automation::from_utf8(argc > 1 ? argv[1] : ""))};
    automation::Variant digest = md5->Invoke(u"md5", automation::CallKind::Method, args);
    std::puts(automation::to_utf8(digest.as_string()).c_str());
    return 0;
}
