#pragma once
// The service's prompt texts and the modem's failure texts, in search order.
#include <array>
#include <string_view>

namespace kestrune::session {

enum class Prompt : int {
  Login = 0,
  Password = 1,
  ReturnToContinue = 2,
  MainMenu = 3,
  Locality = 4,
  EnquiryType = 5,
  Name = 6,
  BuildingNumber = 7,
  Street = 8,
  Postcode = 9,
  Selection = 10,
  SecondarySearch = 11,
  BusinessName = 12,
  SessionEnded = 13,
  NoCarrier = 14,
  LocationNotFound = 15,
  Connect = 16,
  NameNotFound = 17,
  BuildingNumberRejected = 18,
  PostcodeRejected = 19,
  LoginIncorrect = 20,
};

inline constexpr std::array<std::string_view, 21> PromptTable = {
    "LSDB login:",
    "Password:",
    "Return to continue.",
    "Type selection and press Return:",
    "Enter LOCALITY []",
    "Search RESIDENTIAL (r) or BUSINESS (b) []",
    "Enter NAME (SURNAME, FIRSTNAME MIDDLENAME) []",
    "Enter BUILDING NUMBER []",
    "Enter STREET/BUILDING NAME []",
    "Enter POSTAL CODE []",
    "Enter SELECTION []",
    "Enter SECONDARY SEARCH COMMAND []",
    "Enter BUSINESS NAME []",
    "Session ended",
    "NO CARRIER",
    "B202",
    "CONNECT",
    "B203",
    "B050",
    "B051",
    "Login incorrect",
};

// Watched while dialling. "NO DIALTONE" is ours: without it a line with no dial
// tone would leave the call "Dialling" for ever.
inline constexpr std::array<std::string_view, 6> ModemFailureTable = {
    "NO CARRIER", "BLACKLISTED", "BUSY", "ERROR", "NO ANSWER", "NO DIALTONE",
};

}  // namespace kestrune::session
