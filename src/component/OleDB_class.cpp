// tamberlo257.OleDB
#include "component/binder.h"
#include "utilities/oledb.h"

namespace {

using utilities::OleDB;

// None of the five arguments of fAssembleString is wrapped in optional, so bEncrypt has no default
// here and belongs in the call like the four before it.
component::ClassBuilder<OleDB> describe() {
    return std::move(component::ClassBuilder<OleDB>(u"OleDB")
                         .class_id(u"{28107C1C-660E-44DB-A129-43AD5C2E8521}")
                         .method(u"fAssembleString", &OleDB::fAssembleString,
                                 {u"sServerName", u"sUserID", u"sPassword", u"sDatabase", u"bEncrypt"}));
}

TAMBERLO257_REGISTER(OleDB, describe);

}  // namespace
