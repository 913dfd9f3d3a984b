#pragma once
// The dialogs the engine opens during a call (Select Locality, Select Name(s)
// From List, Enquiry Not Found, Change Enquiry Details) and the printout of a
// call's results.
#include <string_view>

#include "kestrune/session/engine_host.h"

namespace kestrune::windows {

class Program;

session::LocalityChoice runLocalityDialog(Program& program, const session::LocalityList& list);
session::NamesChoice runNamesDialog(Program& program, const session::NamesList& list);
session::NotFoundChoice runNotFoundDialog(Program& program, const session::NotFoundDialog& dialog);
bool runEditEnquiryDialog(Program& program, session::EnquiryFields& fields);
void printCaptureFile(Program& program, std::string_view capturePath);

}  // namespace kestrune::windows
